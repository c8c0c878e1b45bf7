// A text brought into a date field whole: pasted, dropped, pasted with the middle button, or set
// by a screen reader.

#include "DayPicker.h"

#include "FieldRefusal.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

void DayPicker::takeWholeTexts()
{
    // A text brought whole (a paste, a drop, the middle button) is read as every box reads one; a
    // whole real day is chosen at once, and anything else is refused whole, with the day kept said.
    m_brought.setTakesWhole([this](const QString& text) { return wholeDay(text).has_value(); },
        [this](const QString& text) {
            QString reason;
            wholeDay(text, &reason);
            m_refusal->kept(reason, shown(date()));
        });
    m_brought.setLands([this](const QString& text) { choose(*wholeDay(text)); });
    m_brought.setJudgesPastes(true);
}

void DayPicker::takeText(const QString& text)
{
    // Nothing a person can see put in: nothing changes.
    if (BroughtText::changesNothingSeen(lineEdit()->text(), text))
        return;
    const QString read = BroughtText::reading(text, BroughtText::Kind::value);
    if (const std::optional<QDate> day = wholeDay(read)) {
        choose(*day);
        return;
    }
    // In the box as set, refused, the day the field had held under it.
    if (!isTyping())
        m_typing.over = date();
    m_typing.from = DayText::dayPart;
    m_typing.whole = true;
    showTyping(read);
}

bool DayPicker::takesWhole(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (m_brought.takeOf(drag) == BroughtText::Take::whole) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (m_brought.takeOf(drop) == BroughtText::Take::whole)
            m_brought.dropWhole(drop);
        else
            drop->ignore();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton
            || !QApplication::clipboard()->supportsSelection())
            return false;
        m_brought.pasteSelection();
        return true;
    default:
        return false;
    }
}

void DayPicker::paste()
{
    m_brought.paste();
}

void DayPicker::copy()
{
    lineEdit()->copy();
}

void DayPicker::contextMenuEvent(QContextMenuEvent* event)
{
    // Copy, a paste read whole, and Select All: the field's text is one day.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copying = menu->addAction(u"&Copy"_s, this, &DayPicker::copy);
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(lineEdit()->hasSelectedText());
    QAction* pasting = menu->addAction(u"&Paste"_s, this, &DayPicker::paste);
    pasting->setShortcut(QKeySequence::Paste);
    pasting->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    QAction* all = menu->addAction(u"Select All"_s, lineEdit(), &QLineEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(QPoint(width() / 2, height() / 2));
    menu->popup(at);
    event->accept();
}
