#pragma once

#include <QString>

// Qt's private interface, which the program reaches in two places: the hook where the desktop's
// events come in (DesktopEventHook) and Qt's map of shortcuts (KeyText). Its functions, data and
// events are laid out as the exact Qt the program was built with has them, and may differ in any
// other, where reading them would misread every key or fail to start. So the program names none of it
// to the system's loader, and looks each part up by name as it runs, only on the Qt it was built
// with. On another Qt nothing is found, what needed it goes on as Qt does without it, and the
// program's log says so once.
namespace PrivateQt {

// Why nothing of Qt's private interface is reached on a Qt that reports `running` by a program built
// with `built`, in words for the program's log; nothing when they are the same Qt.
QString unavailable(const char* built, const char* running);
// The same for the Qt the program runs on.
QString unavailable();

// Why the part of Qt's private interface of that name is not found, in words for the program's log.
QString missing(const char* name);

// The part of Qt's private interface of the name the compiler gives it (a function, or data), on the
// Qt the program was built with; null on another, or where that Qt lacks it. The first time a part
// is not found, the program's log says why.
void* find(const char* name);

} // namespace PrivateQt
