#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "zpcld/link/cancel_token.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class HomeSessionHooks;
class ServerApi;

// The purchased-app invitation check: once after the first frame, then
// every 30 seconds, each with a fresh cancel token (the previous check's is
// cancelled). A failed check is logged and told.
class InvitationCheck : public QObject {
    Q_OBJECT

public:
    explicit InvitationCheck(QObject *parent = nullptr);
    ~InvitationCheck() override;

    // Either may be null: then nothing is checked.
    void setUp(ServerApi *api, HomeSessionHooks *hooks, std::chrono::milliseconds interval);
    // The first check (shown even when hidden) and the periodic ones.
    void start();
    void check(bool showWhenHidden);

signals:
    void failed();

private:
    void checkFailed(const QString &error);

    PrefixLogger m_log;
    ServerApi *m_api = nullptr;
    HomeSessionHooks *m_hooks = nullptr;
    CancelTokenPtr m_token;
    QTimer m_timer;
};
