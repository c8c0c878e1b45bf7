/*
 * Presents a date field to assistive technology as one editable text, answering most text requests
 * from the line edit directly inside the field. Without that line edit, reads give empty or zero
 * answers (-1 for a point) and edits do nothing. Deleting and inserting are both turned into a
 * replacement, which builds the complete new text before handing it over once. The children are
 * the field's visible pop-up windows, looked up anew at each request.
 */
#include "AccessibleDateEdit.h"

#include "BusEdits.h"

#include <QDateTimeEdit>
#include <QLineEdit>

AccessibleDateEdit::AccessibleDateEdit(QDateTimeEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QLineEdit* AccessibleDateEdit::box() const
{
    // Only direct children are searched, so a line edit deeper down, such as one inside a pop-up,
    // is not taken for the field's own. The result may be null, and callers have to test it.
    return widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<QWidget*> AccessibleDateEdit::popUps() const
{
    QList<QWidget*> shown;
    for (QWidget* child : widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A pop-up is a child of the field and yet a window of its own, which sets it apart from
        // the parts drawn inside the field, such as the line edit.
        if (child->isWindow() && child->isVisible())
            shown.append(child);
    }
    return shown;
}

int AccessibleDateEdit::childCount() const
{
    return int(popUps().size());
}

QAccessibleInterface* AccessibleDateEdit::child(int index) const
{
    const QList<QWidget*> shown = popUps();
    // The list is made anew by each call, so an index holds only until a pop-up opens or closes.
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int AccessibleDateEdit::indexOfChild(const QAccessibleInterface* child) const
{
    // An interface without a widget behind it casts to null, which the list never holds, so it
    // gives -1.
    return child ? int(popUps().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

void* AccessibleDateEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleDateEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString AccessibleDateEdit::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return static_cast<QDateTimeEdit*>(widget())->text();
    return QAccessibleWidget::text(t);
}

void AccessibleDateEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    QLineEdit* edit = box();
    // Both offsets are already 0 here, so a request for a selection that does not exist still
    // leaves the caller with defined values.
    if (selectionIndex != 0 || !edit || !edit->hasSelectedText())
        return;
    *startOffset = edit->selectionStart();
    *endOffset = edit->selectionEnd();
}

int AccessibleDateEdit::selectionCount() const
{
    return box() && box()->hasSelectedText() ? 1 : 0;
}

void AccessibleDateEdit::addSelection(int startOffset, int endOffset)
{
    // A line edit holds one selection at most, so adding one replaces the one there.
    setSelection(0, startOffset, endOffset);
}

void AccessibleDateEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0 && box())
        box()->deselect();
}

void AccessibleDateEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The line edit takes a start and a length, not an end: offsets 3 to 6 become start 3, length
    // 3.
    if (selectionIndex == 0 && box())
        box()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleDateEdit::cursorPosition() const
{
    return box() ? box()->cursorPosition() : 0;
}

void AccessibleDateEdit::setCursorPosition(int position)
{
    if (box())
        box()->setCursorPosition(position);
}

QString AccessibleDateEdit::text(int startOffset, int endOffset) const
{
    const QString shown = box() ? box()->text() : QString();
    // A negative end reads to the end of the text, and the end is settled before the start is
    // clamped to it.
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = int(shown.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int AccessibleDateEdit::characterCount() const
{
    return box() ? int(box()->text().size()) : 0;
}

QRect AccessibleDateEdit::characterRect(int) const
{
    return {};
}

int AccessibleDateEdit::offsetAtPoint(const QPoint& point) const
{
    // The point comes in screen coordinates, while the line edit expects its own.
    return box() ? box()->cursorPositionAt(box()->mapFromGlobal(point)) : -1;
}

void AccessibleDateEdit::scrollToSubstring(int, int) { }

QString AccessibleDateEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

void AccessibleDateEdit::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleDateEdit::insertText(int offset, const QString& text)
{
    // An empty range replaces nothing, so the text goes in at the offset.
    replaceText(offset, offset, text);
}

void AccessibleDateEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    QLineEdit* edit = box();
    if (!edit)
        return;
    // Put in the box as one text, which the field reads whole (a day, or a text it refuses).
    QString shown = edit->text();
    // Unlike in reading, a negative end here becomes 0 and not the end of the text. Replacing 3 to
    // 6 of "15 Jun 2025" with "Jul" gives "15 Jul 2025".
    endOffset = std::clamp(endOffset, 0, int(shown.size()));
    startOffset = std::clamp(startOffset, 0, endOffset);
    shown.replace(startOffset, endOffset - startOffset, text);
    // A field that reads a text whole takes it itself; the date edit would read it as it reads keys.
    QObject* field = widget();
    // The line edit is set directly only if handText returns false, so the text is not put in
    // twice.
    if (!BusEdits::handText(field, shown))
        edit->setText(shown);
}
