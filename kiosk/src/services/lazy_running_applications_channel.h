#pragma once

#include "services/running_applications_channel.h"

#include <functional>
#include <stdexcept>

// Forwards to a channel that is looked up at the first call, so the host
// channel is created only when a listing is first asked for.
class LazyRunningApplicationsChannel : public RunningApplicationsChannel {
public:
    explicit LazyRunningApplicationsChannel(std::function<RunningApplicationsChannel *()> lookUp)
        : m_lookUp(std::move(lookUp))
    {
    }

    QCoro::Task<QVariantList> listRunningApplications() override { return channel().listRunningApplications(); }
    QCoro::Task<QByteArray> getApplicationIcon(QString iconId) override
    {
        return channel().getApplicationIcon(std::move(iconId));
    }
    QCoro::Task<> quitApplication(int pid) override { return channel().quitApplication(pid); }

private:
    RunningApplicationsChannel &channel()
    {
        if (!m_channel) {
            m_channel = m_lookUp ? m_lookUp() : nullptr;
            if (!m_channel) {
                throw std::runtime_error("no running-applications channel");
            }
        }
        return *m_channel;
    }

    std::function<RunningApplicationsChannel *()> m_lookUp;
    RunningApplicationsChannel *m_channel = nullptr;
};
