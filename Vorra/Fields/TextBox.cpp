#include "TextBox.h"

#include "BoxMenu.h"
#include "EditingSpan.h"
#include "ShownLine.h"
#include "ShownText.h"
#include "TypedText.h"

#include "Presses/KeyText.h"
#include "Presses/PointerPress.h"
#include "Presses/PressKeys.h"
#include "Presses/PressWatch.h"
#include "Presses/Refusals.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFrame>

#include <utility>

using namespace Qt::Literals::StringLiterals;

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
    , m_span(new EditingSpan(this))
    , m_clicks(this)
    , m_brought(this)
{
    // A click on a button took the keyboard from text the box refuses: the press is judged first,
    // and when it is stopped the keyboard comes straight back.
    m_span->setHeldThroughClick([this] { return Refusals::refuses(this); });
    // A press of the pointer that acts commits the box, as Return does.
    PressWatch::watch();
    connect(m_span, &EditingSpan::editingChanged, this, [this](bool editing) {
        if (!editing) {
            m_clicks.left();
            commit();
        }
        update();
        emit editingChanged(editing);
    });
    setValidator(new BroughtText::Validator(this,
        { [this] { return m_showing; }, [this] { return m_last; }, [this] { return m_brought.kind(); },
            [this] { return m_typing; } }));
    // Only QLineEdit::setText makes the box unmodified, and the program's own text is marked
    // modified again: a change that finds the box unmodified was set from outside.
    setModified(true);
    connect(this, &QLineEdit::textChanged, this, &TextBox::changed);
}

void TextBox::changed(const QString& text)
{
    const QString before = std::exchange(m_last, text);
    if (m_showing)
        return;
    const Way way = isModified() ? m_way : Way::outside;
    setModified(true);
    // A change the box undid, as it brought nothing a person can see, is none.
    if (text != before)
        emit edited(text, way);
}

void TextBox::showText(const QString& text)
{
    // The books keep a joiner typed last, which waits for the next letter, as they keep a text
    // left so: without it. Echoed back so, the text is still the box's own.
    if (this->text() == text || BroughtText::kept(this->text(), m_brought.kind()) == text)
        return;
    m_showing = true;
    setText(text);
    setModified(true);
    m_showing = false;
}

bool TextBox::isEditing() const
{
    return m_span->isEditing();
}

void TextBox::setTakesWhole(std::function<bool(const QString&)> takes)
{
    m_brought.setTakesWhole(std::move(takes), [this](const QString& text) { emit refusedWhole(text); });
}

void TextBox::paste()
{
    m_brought.paste();
}

void TextBox::takeText(const QString& text)
{
    const QString before = this->text();
    // setText leaves the box unmodified, so that a change is reported as set from outside.
    if (text != before)
        setText(text);
    if (this->text() != before)
        return;
    setModified(true);
    emit edited(before, Way::outside);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // A key of text that brings only what no one sees changes nothing: a selection it would type
    // over stays selected, for the next key to replace, and the history keeps its steps.
    const bool command = KeyText::isCommand(*event);
    if (const QString typed = KeyText::of(*event);
        !isReadOnly() && !typed.isEmpty() && TypedText::addsNothingSeen(*this, typed, m_brought.kind())) {
        event->accept();
        return;
    }
    // Return and Enter commit what the box shows before they act (a sheet's primary button).
    if (Press::isReturnKey(event->key()))
        commit();
    const Way was = std::exchange(m_way, command ? Way::whole : Way::keys);
    const bool typing = std::exchange(m_typing, !command);
    QLineEdit::keyPressEvent(event);
    m_typing = typing;
    m_way = was;
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A text an input method commits that brings only what no one sees changes nothing, as such a
    // key does.
    const bool composing = std::exchange(m_composing, !event->preeditString().isEmpty());
    if (const QString typed = TypedText::committed(*event, composing);
        !isReadOnly() && !typed.isEmpty() && TypedText::addsNothingSeen(*this, typed, m_brought.kind())) {
        event->accept();
        return;
    }
    const bool typing = std::exchange(m_typing, true);
    QLineEdit::inputMethodEvent(event);
    m_typing = typing;
}

void TextBox::commit()
{
    // A joiner typed last waited for a letter that never came: the box keeps what shows.
    const QString kept = BroughtText::kept(text(), m_brought.kind());
    if (kept == text() || isReadOnly())
        return;
    const Way was = std::exchange(m_way, Way::whole);
    selectAll();
    insert(kept);
    m_way = was;
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    BoxMenu::popUp(this, *event, [this] { paste(); });
    event->accept();
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == Press::PressComing::eventType() && static_cast<Press::PressComing*>(event)->acts())
        commit();
    return QLineEdit::event(event);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_clicks.focusedIn(event);
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    m_clicks.focusedOut();
    QLineEdit::focusOutEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    m_clicks.pressing(event);
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the primary selection, read as every text brought in is.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        m_brought.pasteSelection();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    m_clicks.released(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    m_brought.drag(event, [this, event] { QLineEdit::dragEnterEvent(event); });
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    m_brought.drag(event, [this, event] { QLineEdit::dragMoveEvent(event); });
}

void TextBox::dropEvent(QDropEvent* event)
{
    m_brought.drag(event, [this, event] {
        // A drop is one step of this box's undo history, which it takes the keyboard for.
        if (event->source() != this)
            setFocus(Qt::OtherFocusReason);
        QLineEdit::dropEvent(event);
    });
}

QStyleOptionFrame TextBox::panel() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return panel;
}

int TextBox::lineWidth() const
{
    return ShownLine::of(*this, panel()).width();
}

void TextBox::setFigure(bool figure)
{
    m_figure = figure;
    update();
}

QString TextBox::shownText() const
{
    if (isEditing() || echoMode() != QLineEdit::Normal)
        return text();
    return ShownText::text(
        shownFont(), text(), lineWidth(), m_figure ? ShownText::Kind::figure : ShownText::Kind::text);
}

QFont TextBox::shownFont() const
{
    if (isEditing())
        return font();
    return ShownText::font(font(), text(), lineWidth(), m_figure ? ShownText::Kind::figure : ShownText::Kind::text);
}

void TextBox::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    const QFont drawn = shownFont();
    if (shown == text() && drawn == font()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The start of the text and the ellipsis on the same baseline, or the whole figure in the
    // smaller type.
    ShownLine::draw(*this, panel(), shown, drawn);
}
