#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// A string-mapped enumeration: wire strings and their values, in table order.
template <typename E>
using EnumTable = std::vector<std::pair<QString, E>>;

// The first key, in table order, whose value equals `value`.
template <typename E>
std::optional<QString> mapKeyOfValue(const EnumTable<E> &table, E value)
{
    for (const auto &[key, entry] : table) {
        if (entry == value) {
            return key;
        }
    }
    return std::nullopt;
}

// The table's value for `key` (exact, case-sensitive), or none.
template <typename E>
std::optional<E> mapLookup(const EnumTable<E> &table, QStringView key)
{
    for (const auto &[entryKey, value] : table) {
        if (entryKey == key) {
            return value;
        }
    }
    return std::nullopt;
}

// The table's value for `key`, or `fallback` when the key is absent.
template <typename E>
E mapGetOrDefault(const EnumTable<E> &table, QStringView key, E fallback)
{
    return mapLookup(table, key).value_or(fallback);
}
