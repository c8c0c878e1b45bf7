#pragma once

#include <utility>

// Sets a field of a state object and sends its change signal, only when the value differs.
template <typename Owner, typename T, typename Signal>
void assignAndNotify(Owner* owner, T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(owner->*changed)();
}
