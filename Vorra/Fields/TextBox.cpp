#include "TextBox.h"

#include "EditingSpan.h"

#include "Theme/Refusals.h"
#include "Theme/Typo.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

bool hasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

// The text with each run of line breaks as one space, or as nothing beside a blank or at either end.
// `caret` moves with the text before it.
QString withLineBreaksAsSpaces(const QString& text, int* caret = nullptr)
{
    QString result;
    result.reserve(text.size());
    int newCaret = caret ? *caret : 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isLineBreak(text[i])) {
            result.append(text[i++]);
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isLineBreak(text[i]))
            ++i;
        const bool atEnd = start == 0 || i == text.size();
        const bool besideBlank = (start > 0 && text[start - 1].isSpace()) || (i < text.size() && text[i].isSpace());
        const QString replacement = atEnd || besideBlank ? QString() : QStringLiteral(" ");
        if (caret && *caret > start)
            newCaret -= int(std::min<qsizetype>(*caret, i) - start) - int(replacement.size());
        result.append(replacement);
    }
    if (caret)
        *caret = std::clamp(newCaret, 0, int(result.size()));
    return result;
}

// A text brought whole into a box of one value (dropped, middle-clicked): one line, without the
// blanks around it.
QString asOneValue(const QString& text)
{
    return withLineBreaksAsSpaces(text).trimmed();
}

} // namespace

// Takes in every change of the text that the program did not make, so that a line break that came
// by any way (a paste from the context menu or the selection, a drop, a screen reader) is gone
// before anyone reads the text.
class TextBoxOneLine : public QValidator {
public:
    explicit TextBoxOneLine(TextBox* box)
        : QValidator(box)
        , m_box(box)
    {
    }

    State validate(QString& input, int& caret) const override
    {
        if (!m_box->m_showing && hasLineBreak(input))
            input = withLineBreaksAsSpaces(input, &caret);
        return Acceptable;
    }

private:
    TextBox* m_box;
};

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
    , m_span(new EditingSpan(this))
{
    // A click on a button took the keyboard from text the box refuses: the press is judged first,
    // and when it is stopped the keyboard comes straight back.
    m_span->setHeldThroughClick([this] { return Refusals::refuses(this); });
    connect(m_span, &EditingSpan::editingChanged, this, &TextBox::followEditing);
    setValidator(new TextBoxOneLine(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            emit edited(text);
    });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // A paste with line breaks goes in as one line, as one step of the undo history.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        const QString pasted = QApplication::clipboard()->text();
        if (hasLineBreak(pasted)) {
            insert(withLineBreaksAsSpaces(pasted));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::showText(const QString& text)
{
    if (this->text() == text)
        return;
    m_showing = true;
    setText(text);
    m_showing = false;
}

bool TextBox::isEditing() const
{
    return m_span->isEditing();
}

void TextBox::followEditing(bool editing)
{
    if (!editing)
        m_selectedByWindow = false;
    update();
    emit editingChanged(editing);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    const bool first = !std::exchange(m_hadFocus, true);
    QLineEdit::focusInEvent(event);
    if (m_selectsAllOnClickIn && event->reason() == Qt::MouseFocusReason)
        m_clickedIn = true;
    // The keyboard that comes with a window opening on this box finds the whole text selected, as
    // Tab does, so that the keys replace what the window opened with rather than join it. Only the
    // first time: a window that comes back to the front gives the caret back where it was left.
    if (first && event->reason() == Qt::ActiveWindowFocusReason && !hasSelectedText()) {
        selectAll();
        m_selectedByWindow = !text().isEmpty();
    }
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    m_clickedIn = false;
    QLineEdit::focusOutEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // A click into a window that is not active yet: the box has the keyboard only once the window
    // comes forward, and then for another reason, but the click brought it all the same.
    if (m_selectsAllOnClickIn && !hasFocus() && event->button() == Qt::LeftButton)
        m_clickedIn = true;
    // The first click into a box whose whole text the opening window selected is the person's first
    // click there too: it selects as a click that brings the keyboard does. Once they have typed or
    // moved the caret, a click places it.
    if (m_selectsAllOnClickIn && std::exchange(m_selectedByWindow, false) && event->button() == Qt::LeftButton
        && selectedText() == text())
        m_clickedIn = true;
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the primary selection: into a box of one value, whole or not at all.
    QClipboard* clipboard = QApplication::clipboard();
    if (m_takesWhole && event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        const QString text = asOneValue(clipboard->text(QClipboard::Selection));
        if (text.isEmpty())
            ; // nothing selected anywhere: nothing to paste
        else if (m_takesWhole(text))
            replaceWhole(text);
        else
            emit refusedWhole(text);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected part of the text keeps what it selected.
    if (std::exchange(m_clickedIn, false) && event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

TextBox::Take TextBox::takeOf(const QDropEvent* event) const
{
    if (isReadOnly() || !event->mimeData()->hasText())
        return Take::refused;
    if (!m_takesWhole)
        return Take::asText;
    // A value's text is not rearranged by dragging inside it.
    if (event->source() == this)
        return Take::refused;
    const QString text = asOneValue(event->mimeData()->text());
    return !text.isEmpty() && m_takesWhole(text) ? Take::whole : Take::refused;
}

void TextBox::dragOver(QDragMoveEvent* event)
{
    switch (takeOf(event)) {
    case Take::refused:
        event->ignore();
        return;
    case Take::whole:
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    case Take::asText:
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
    switch (takeOf(event)) {
    case Take::refused:
        event->ignore();
        return;
    case Take::whole:
        replaceWhole(asOneValue(event->mimeData()->text()));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    case Take::asText:
        if (event->source() != this)
            setFocus(Qt::OtherFocusReason);
        QLineEdit::dropEvent(event);
        if (event->isAccepted() && event->source() != this)
            event->setDropAction(Qt::CopyAction);
        return;
    }
}

void TextBox::replaceWhole(const QString& text)
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    insert(text);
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
    if (isEditing() || text().isEmpty() || echoMode() != QLineEdit::Normal)
        return text();
    if (m_figure)
        return Theme::fittedText(shownFont(), text(), std::max(0, textLine().width()));
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, textLine().width()));
}

QFont TextBox::shownFont() const
{
    if (!m_figure || isEditing() || text().isEmpty())
        return font();
    return Theme::fitting(font(), text(), std::max(1, textLine().width()));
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
