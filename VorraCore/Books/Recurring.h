#pragma once

#include "Models/Library.h"

// The most copies one schedule adds in one run; a schedule further behind catches up at later runs.
inline constexpr qint64 kRecurringRunLimit = 400;

// Adds a copy of every recurring expense for each occurrence due up to and including today, oldest
// first, at most kRecurringRunLimit per schedule, and moves each schedule on. Paused schedules and
// schedules past their end day add nothing. Returns the number of expenses added.
qint64 runRecurring(Library& library, const Day& today);
