#include "KTextArea.h"

#include "EditingSpan.h"
#include "TypedText.h"

#include "Presses/KeyText.h"
#include "Presses/PointerPress.h"
#include "Presses/PressWatch.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include "Support/UnseenText.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

// The box's editor: a text pasted (the keys, the menu, the middle button), dropped, typed or committed
// by an input method that adds nothing a person can see (its line breaks and tabs are seen) changes
// nothing, a selection it would replace included; dropped, it is refused.
class LinesEdit : public QPlainTextEdit {
public:
    // Whether the change in hand is being typed (keys, an input method), not brought whole.
    bool isTyping() const { return m_typing; }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        if (source->hasText() && addsNothing(source->text(), false))
            return false;
        return QPlainTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText() && addsNothing(source->text(), false))
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // A key of text is judged as an input method's text is.
        if (addsNothing(KeyText::of(*event), true)) {
            event->accept();
            return;
        }
        const bool was = std::exchange(m_typing, !KeyText::isCommand(*event) && !event->matches(QKeySequence::Paste));
        QPlainTextEdit::keyPressEvent(event);
        m_typing = was;
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const bool composing = std::exchange(m_composing, !event->preeditString().isEmpty());
        if (addsNothing(TypedText::committed(*event, composing), true)) {
            event->accept();
            return;
        }
        const bool was = std::exchange(m_typing, true);
        QPlainTextEdit::inputMethodEvent(event);
        m_typing = was;
    }

private:
    // Whether `brought`, put over the selection, leaves the text the box keeps as it would be without
    // the selection. Typed, a joiner typed last waits for the letter typed next.
    bool addsNothing(const QString& brought, bool typed) const
    {
        if (brought.isEmpty())
            return false;
        const QTextCursor cursor = textCursor();
        const QString before = toPlainText();
        const int from = cursor.selectionStart();
        const int to = cursor.selectionEnd();
        const QString without = before.left(from) + before.mid(to);
        int caret = from + int(brought.size());
        return UnseenText::printable(before.left(from) + brought + before.mid(to), typed ? &caret : nullptr)
            == UnseenText::printable(without);
    }

    bool m_composing = false;
    bool m_typing = false;
};

} // namespace

KTextArea::KTextArea(const QString& placeholder, int height, QWidget* parent)
    : QWidget(parent)
    , m_editor(new LinesEdit)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(Theme::Typo::body());
    m_editor->setPlaceholderText(placeholder);
    m_editor->setTabChangesFocus(true);
    QPalette clear;
    clear.setBrush(QPalette::Base, Qt::transparent);
    m_editor->setPalette(clear);
    m_editor->viewport()->setAutoFillBackground(false);
    setFocusProxy(m_editor);
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    // Left, the box keeps what it shows; a press of the pointer that acts commits it as leaving does.
    connect(new EditingSpan(m_editor), &EditingSpan::editingChanged, this, [this](bool editing) {
        if (!editing)
            commit();
    });
    PressWatch::watch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_editor);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        // A joiner typed last waits for the letter typed next; one a text brought whole ends with does not.
        keepWhatIsSeen(static_cast<const LinesEdit*>(m_editor)->isTyping());
        emit textEdited(m_editor->toPlainText());
    });
}

void KTextArea::commit()
{
    // A joiner typed last waited for a letter that never came: the box keeps what shows.
    if (!m_editor->isReadOnly() && keepWhatIsSeen(false))
        emit textEdited(m_editor->toPlainText());
}

bool KTextArea::keepWhatIsSeen(bool typing)
{
    const QString text = m_editor->toPlainText();
    int caret = m_editor->textCursor().position();
    const QString kept = UnseenText::printable(text, &caret, typing);
    if (kept.constData() == text.constData() || kept == text)
        return false;
    // Only the part between what the two texts start and end with changes.
    qsizetype head = 0;
    while (head < kept.size() && kept[head] == text[head])
        ++head;
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < kept.size() - head && kept[kept.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    QTextCursor cursor(m_editor->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(text.size() - tail), QTextCursor::KeepAnchor);
    m_settingText = true;
    cursor.insertText(kept.sliced(head, kept.size() - head - tail));
    m_settingText = false;
    cursor.endEditBlock();
    QTextCursor at = m_editor->textCursor();
    at.setPosition(caret);
    m_editor->setTextCursor(at);
    return true;
}

QString KTextArea::text() const
{
    return m_editor->toPlainText();
}

void KTextArea::setText(const QString& text)
{
    // The books keep a joiner typed last, which waits for the next letter, as they keep a text
    // left so: without it. Echoed back so, the text is still the box's own.
    const QString own = m_editor->toPlainText();
    if (own == text || UnseenText::printable(own) == text)
        return;
    m_settingText = true;
    m_editor->setPlainText(text);
    m_settingText = false;
}

bool KTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        const bool pressActs
            = event->type() == Press::PressComing::eventType() && static_cast<Press::PressComing*>(event)->acts();
        if (pressActs)
            commit();
        return QWidget::eventFilter(watched, event);
    }
    const bool drag
        = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop;
    if (!drag || m_forwarding || watched != m_editor->viewport())
        return QWidget::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->source() || drop->source() == m_editor || drop->source() == m_editor->viewport())
        return false;
    // From another box: the box takes it as it takes any drag, then as a copy.
    m_forwarding = true;
    QApplication::sendEvent(watched, event);
    m_forwarding = false;
    if (event->isAccepted())
        drop->setDropAction(Qt::CopyAction);
    return true;
}

void KTextArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Theme::Appearance a = Theme::appearance(this);
    Shapes::fillRounded(p, QRectF(rect()), Theme::Radius::control, Theme::color(Theme::panel, a));
    Shapes::strokeInside(p, QRectF(rect()), Theme::Radius::control, Theme::color(Theme::ruleStrong, a), 1);
}
