#pragma once

#include "Views/Stacks.h"

// The width of the label column of the editor's cards.
inline constexpr int kEditorLabelWidth = 110;
