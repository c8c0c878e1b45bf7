#pragma once

class QObject;

namespace Theme {

// Finds, opens and rasterises each face and size of the type the screens use, one a turn of the
// event loop behind whatever else waits, so that the first screen visited or the first key typed
// does not pay for it. Stops when `context` goes.
void warmUpType(QObject* context);

} // namespace Theme
