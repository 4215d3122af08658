#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// The incoming side of the host channel "kiosk2/native": one handler for all
// methods, to which services add their methods. Unknown methods do nothing;
// every call answers null.
class NativeChannel {
public:
    using Method = std::function<void(const QVariant &argument)>;

    void setMethod(const QString &name, Method method) { m_methods.insert(name, std::move(method)); }

    QVariant handle(const QString &method, const QVariant &argument = {}) const
    {
        const auto it = m_methods.constFind(method);
        if (it != m_methods.constEnd()) {
            (*it)(argument);
        }
        return {};
    }

private:
    QHash<QString, Method> m_methods;
};
