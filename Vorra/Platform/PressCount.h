#pragma once

#include <QtGlobal>

// The keys and mouse buttons the person presses anywhere in the program: what the model's
// pressesSoFar hook counts. Counting begins with the first question.
namespace PressCount {

// How many presses there have been since the first question.
quint64 soFar();

} // namespace PressCount
