#include "TextBox.h"

#include "EditingSpan.h"
#include "OneLine.h"
#include "ShownText.h"
#include "Support/UnseenText.h"

#include "Theme/Refusals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a box keeps of the characters no one sees: a box of one value (a number's) none.
UnseenText::Kind keptAs(const BroughtText& brought)
{
    return brought.kind() == BroughtText::Kind::value ? UnseenText::Kind::code : UnseenText::Kind::text;
}

} // namespace

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
    , m_span(new EditingSpan(this))
    , m_clicks(this)
    , m_brought(this)
{
    // A click on a button took the keyboard from text the box refuses: the press is judged first,
    // and when it is stopped the keyboard comes straight back.
    m_span->setHeldThroughClick([this] { return Refusals::refuses(this); });
    connect(m_span, &EditingSpan::editingChanged, this, [this](bool editing) {
        if (!editing) {
            m_clicks.left();
            keepWhatIsSeen();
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
    if (this->text() == text || OneLine::of(this->text(), nullptr, keptAs(m_brought)) == text)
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

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // A key with Ctrl or Meta is a command (Cut, Undo, a word deleted), whatever text the keyboard
    // gives it.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // A key of text (not Return, Tab or Backspace) that brings only what no one sees changes
    // nothing: a selection it would type over stays selected, for the next key to replace, and the
    // history keeps its steps.
    if (!command && !isReadOnly() && !event->text().isEmpty()
        && event->text().front().category() != QChar::Other_Control && bringsNothingSeen(event->text())) {
        event->accept();
        return;
    }
    const Way was = std::exchange(m_way, command ? Way::whole : Way::keys);
    const bool typing = std::exchange(m_typing, !command);
    QLineEdit::keyPressEvent(event);
    m_typing = typing;
    m_way = was;
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A text an input method commits that brings only what no one sees changes nothing, as such a
    // key does; one that ends a composition still ends it.
    const bool composing = std::exchange(m_composing, !event->preeditString().isEmpty());
    if (!composing && !isReadOnly() && event->preeditString().isEmpty() && event->replacementLength() == 0
        && !event->commitString().isEmpty() && bringsNothingSeen(event->commitString())) {
        event->accept();
        return;
    }
    const bool typing = std::exchange(m_typing, true);
    QLineEdit::inputMethodEvent(event);
    m_typing = typing;
}

void TextBox::keepWhatIsSeen()
{
    // A joiner typed last waited for a letter that never came: left, the box keeps what shows.
    const QString kept = OneLine::of(text(), nullptr, keptAs(m_brought));
    if (kept == text() || isReadOnly())
        return;
    const Way was = std::exchange(m_way, Way::whole);
    selectAll();
    insert(kept);
    m_way = was;
}

bool TextBox::bringsNothingSeen(const QString& typed) const
{
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int to = hasSelectedText() ? selectionEnd() : from;
    const QString before = text();
    const QString after = before.left(from) + typed + before.mid(to);
    return BroughtText::changesNothingSeen(before, after, from + int(typed.size()), m_brought.kind());
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste pastes as the keys do: an item of the box's own, with the words, the keys and
    // the state of the one it takes the place of. Qt names its items only in later versions: the
    // item is known by its words too.
    for (QAction* item : menu->actions()) {
        if (item->objectName() == u"edit-paste"_s || item->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
            auto* pasting = new QAction(item->text(), menu);
            pasting->setEnabled(item->isEnabled());
            connect(pasting, &QAction::triggered, this, &TextBox::paste);
            menu->insertAction(item, pasting);
            menu->removeAction(item);
        }
    }
    menu->popup(event->globalPos());
    event->accept();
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

void TextBox::dragOver(QDragMoveEvent* event)
{
    switch (m_brought.takeOf(event)) {
    case BroughtText::Take::refused:
        event->ignore();
        return;
    case BroughtText::Take::whole:
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    case BroughtText::Take::asText:
        if (event->type() == QEvent::DragEnter)
            QLineEdit::dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        else
            QLineEdit::dragMoveEvent(event);
        if (event->isAccepted() && event->source() != this)
            event->setDropAction(Qt::CopyAction);
        return;
    }
}

void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragOver(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    dragOver(event);
}

void TextBox::dropEvent(QDropEvent* event)
{
    switch (m_brought.takeOf(event)) {
    case BroughtText::Take::refused:
        event->ignore();
        return;
    case BroughtText::Take::whole:
        m_brought.dropWhole(event);
        return;
    case BroughtText::Take::asText:
        // A drop is one step of this box's undo history, which it takes the keyboard for.
        if (event->source() != this)
            setFocus(Qt::OtherFocusReason);
        QLineEdit::dropEvent(event);
        if (event->isAccepted() && event->source() != this)
            event->setDropAction(Qt::CopyAction);
        return;
    }
}

namespace {

// QLineEdit's own room between its contents and its line of text.
constexpr int kLineMarginX = 2;

} // namespace

QRect TextBox::textLine() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents
        = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    // As tall as the text or a line of the font, centred in the contents.
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(text()).height(), metrics.height());
    return { contents.x() + kLineMarginX, contents.y() + (contents.height() - height + 1) / 2,
        contents.width() - 2 * kLineMarginX, height };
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
        shownFont(), text(), textLine().width(), m_figure ? ShownText::Kind::figure : ShownText::Kind::text);
}

QFont TextBox::shownFont() const
{
    if (isEditing())
        return font();
    return ShownText::font(
        font(), text(), textLine().width(), m_figure ? ShownText::Kind::figure : ShownText::Kind::text);
}

void TextBox::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    const QFont drawn = shownFont();
    if (shown == text() && drawn == font()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The box's panel, then the text on the line where the box draws its text: the start of it and
    // the ellipsis on the same baseline, or the whole figure in the smaller type, centred on it.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect line = textLine();
    painter.setPen(palette().text().color());
    if (drawn == font()) {
        painter.drawText(QPoint(line.left(), line.top() + fontMetrics().ascent()), shown);
        return;
    }
    painter.setFont(drawn);
    painter.drawText(line, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
}
