#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The screens' services, looked up by interface type. Each interface has
// one instance per process: given at start-up, or created on the first
// look-up and then kept. Nothing is ever removed.
class ServiceRegistry {
public:
    template <typename Interface>
    void registerInstance(Interface &instance, const QString &name)
    {
        Entry &entry = add<Interface>(name);
        entry.instance = &instance;
    }

    template <typename Interface>
    void registerLazy(std::function<std::unique_ptr<Interface>()> factory, const QString &name)
    {
        Entry &entry = add<Interface>(name);
        entry.create = [this, factory = std::move(factory), key = std::type_index(typeid(Interface))]() {
            std::shared_ptr<Interface> created = factory();
            m_entries.at(key).owned = created;
            return static_cast<void *>(created.get());
        };
    }

    // The instance of an interface, or null when none is registered.
    template <typename Interface>
    Interface *get()
    {
        const auto it = m_entries.find(std::type_index(typeid(Interface)));
        if (it == m_entries.end()) {
            return nullptr;
        }
        if (!it->second.instance && it->second.create) {
            it->second.instance = it->second.create();
        }
        return static_cast<Interface *>(it->second.instance);
    }

    // Whether a lazily created service exists yet.
    template <typename Interface>
    bool isCreated() const
    {
        const auto it = m_entries.find(std::type_index(typeid(Interface)));
        return it != m_entries.end() && it->second.instance;
    }

    // The registered interfaces' names, in registration order.
    const QStringList &names() const { return m_names; }

private:
    struct Entry {
        void *instance = nullptr;
        std::function<void *()> create;
        std::shared_ptr<void> owned;
    };

    template <typename Interface>
    Entry &add(const QString &name)
    {
        m_names.append(name);
        return m_entries[std::type_index(typeid(Interface))];
    }

    std::unordered_map<std::type_index, Entry> m_entries;
    QStringList m_names;
};
