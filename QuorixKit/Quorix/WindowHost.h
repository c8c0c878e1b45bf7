#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Free-standing windows by identifier, one per identifier: the update window is one. A window
// floats above the application's windows, is closable but neither resizable nor minimisable, takes
// the width given and the height its content asks for, and is kept (hidden) when closed.
namespace WindowHost {

// Brings the window `id` to the front; makes it first, centred on the screen, when there is none or
// it was closed. A window already open keeps its title and content.
void show(const QString& id, const QString& title, QSize size, const std::function<QWidget*()>& content);

// Closes the window `id`, if there is one.
void close(const QString& id);

// The window `id`, open or closed, or none.
QWidget* window(const QString& id);

} // namespace WindowHost
