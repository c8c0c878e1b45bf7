#pragma once

#include <QList>
#include <QString>
#include <optional>

// Enumerations stored as text: each enumeration E provides
//   template <> const QList<E>& allCases<E>();   its cases in declaration order
//   QString rawValue(E);                          its stored text
// and gets fromRawValue<E>(text), which accepts exactly those texts.
template <typename E>
const QList<E>& allCases();

template <typename E>
std::optional<E> fromRawValue(QStringView text)
{
    for (E value : allCases<E>()) {
        if (rawValue(value) == text)
            return value;
    }
    return std::nullopt;
}
