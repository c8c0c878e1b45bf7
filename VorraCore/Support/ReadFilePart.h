#pragma once

#include <QtGlobal>

#include <functional>

// Puts `size` bytes of a file, from `offset` on, at `into`; throws when they cannot all be read.
using ReadFilePart = std::function<void(char* into, qsizetype size, qsizetype offset)>;
