#pragma once

#include "Models/RecordList.h"

#include <QList>

#include <optional>
#include <type_traits>

// What the tables of a record's fields ask of a member's type: whether it is optional or a list of
// records, and the record and value of a pointer to a member.
namespace MemberTypes {

template <typename T>
struct IsOptional : std::false_type {
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
};

template <typename T>
struct IsQList : std::false_type {
};
template <typename T>
struct IsQList<QList<T>> : std::true_type {
};

template <typename T>
struct IsRecordList : std::false_type {
};
template <typename T>
struct IsRecordList<RecordList<T>> : std::true_type {
};

template <typename T>
struct IsList : std::bool_constant<IsQList<T>::value || IsRecordList<T>::value> {
};

template <typename Member>
struct MemberOf;
template <typename R, typename T>
struct MemberOf<T R::*> {
    using RecordType = R;
    using Value = T;
};

} // namespace MemberTypes
