#pragma once

#include "AppModel.h"

// What the expense and receipt actions keep between calls.
struct ExpenseState { };
