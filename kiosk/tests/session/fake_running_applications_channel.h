/*
 * Answers requests for running programs from members the test fills in, and records each request
 * before deciding whether it fails, so failed attempts are counted as well.
 */
#pragma once

#include "services/running_applications_channel.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

// A window host's running-programs channel with a set list, icons and
// failures; every call is counted.
class FakeRunningApplicationsChannel : public RunningApplicationsChannel {
public:
    QVariantList entries;
    bool listFails = false;
    QHash<QString, QByteArray> icons;
    QSet<QString> failingIcons;
    QSet<int> failingQuits;

    int listCalls = 0;
    QStringList iconRequests;
    QList<int> quitRequests;

    static QVariantMap entry(int pid, const QString &name, const QString &iconId = {})
    {
        QVariantMap map{{QStringLiteral("pid"), pid}, {QStringLiteral("name"), name}};
        // The key is left out when there is no icon, so a reader meets a missing entry and not an
        // empty string.
        if (!iconId.isEmpty()) {
            map.insert(QStringLiteral("iconId"), iconId);
        }
        return map;
    }

    QCoro::Task<QVariantList> listRunningApplications() override
    {
        ++listCalls;
        if (listFails) {
            // Thrown inside a coroutine, so the caller gets it when awaiting the task, not from
            // the call itself.
            throw std::runtime_error("host gone");
        }
        co_return QVariantList(entries); // a copy: GCC 12 moves members named in co_return
    }
    QCoro::Task<QByteArray> getApplicationIcon(QString iconId) override
    {
        iconRequests.append(iconId);
        if (failingIcons.contains(iconId)) {
            throw std::runtime_error("no icon");
        }
        // An id without an icon gives an empty array; only ids in failingIcons throw.
        co_return icons.value(iconId);
    }
    QCoro::Task<> quitApplication(int pid) override
    {
        quitRequests.append(pid);
        if (failingQuits.contains(pid)) {
            throw std::runtime_error("refused");
        }
        co_return;
    }
};
