#include "TextFieldDropGuard.h"

#include "Views/DraggedFiles.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// The text field a drag event is for: a line edit, or a text editor (or its viewport).
bool isTextField(QObject* object)
{
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object) || qobject_cast<QPlainTextEdit*>(object))
        return true;
    auto* widget = qobject_cast<QWidget*>(object);
    auto* area = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget
        && (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area));
}
} // namespace

TextFieldDropGuard::TextFieldDropGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

TextFieldDropGuard::~TextFieldDropGuard()
{
    qApp->removeEventFilter(this);
}

bool TextFieldDropGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A drag is offered to the widget under the pointer, then to each parent that takes drops,
    // until one accepts it; the one that does receives the rest of the drag. A text field that
    // declines a drag of files leaves it to the window's drop target above it (a window without
    // one refuses the drag).
    if (event->type() != QEvent::DragEnter || !isTextField(watched))
        return false;
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (!DraggedFiles::hasFiles(drag->mimeData()))
        return false;
    drag->ignore();
    return true;
}
