/*
 * Turns text arriving by paste, middle button, drop or typing into what a box may hold, and
 * decides whether it changes the box at all. The static functions do the judging by building the
 * text with and without the newcomer and comparing how both read. Pastes and drops into a box of
 * one value go through takeWhole, which judges and then lands the text or replaces the box's;
 * other pastes go straight to insert. The validator applies the same comparison to changes already
 * made, rewriting the input and never rejecting it.
 */
#include "BroughtText.h"

#include "OneLine.h"

#include "Support/UnseenText.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace {

// Where two texts differ: the part [from, to) of the first that the second has `inserted` in place of.
struct TextChange {
    qsizetype from = 0;
    qsizetype to = 0;
    QStringView inserted;
};

// The common start is matched first, then the common end. From "abc" to "aXc" gives from 1, to 2
// and "X" inserted. `inserted` is a view into `after`, which must outlive the result.
TextChange changeOf(QStringView before, QStringView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head: from "aa" to "aaa" the head is 2, so the tail stays 0
    // and one "a" is inserted at 2. Without the bound, `to` would fall before `from`.
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return { head, before.size() - tail, after.mid(head, after.size() - tail - head) };
}

} // namespace

QString BroughtText::reading(QStringView text, Kind kind)
{
    switch (kind) {
    case Kind::text:
        return OneLine::of(text);
    case Kind::value:
        return OneLine::asOneValue(text);
    case Kind::code:
        return UnseenText::asCode(text.toString());
    }
    return OneLine::of(text);
}

QString BroughtText::kept(QStringView text, Kind kind, int* caret, bool typing)
{
    switch (kind) {
    case Kind::text:
        return OneLine::of(text, caret, UnseenText::Kind::text, typing);
    case Kind::value:
        return OneLine::of(text, caret, UnseenText::Kind::code, typing);
    case Kind::code:
        return UnseenText::asCode(text.toString(), caret);
    }
    return OneLine::of(text, caret, UnseenText::Kind::text, typing);
}

// The comparison is with the text once the part is cut out, not with `before`: an unseen character
// over the "b" of "abc" reads "ac" both ways, so the caller leaves "abc" alone.
bool BroughtText::addsNothing(QStringView before, qsizetype from, qsizetype to, QStringView brought, Kind kind)
{
    QString without;
    without.append(before.left(from)).append(before.mid(to));
    QString with;
    with.append(before.left(from)).append(brought).append(before.mid(to));
    return reading(with, kind) == reading(without, kind);
}

bool BroughtText::changesNothingSeen(QStringView before, QStringView after, int caret, Kind kind)
{
    const TextChange change = changeOf(before, after);
    if (change.inserted.isEmpty())
        return false;
    QString without;
    without.append(before.left(change.from)).append(before.mid(change.to));
    // `caret` is this function's own copy, so the caller's caret does not move here.
    return kept(after, kind, caret >= 0 ? &caret : nullptr) == kept(without, kind);
}

// A non-empty `takes` is what makes the box one value's. `refused` is called unchecked, so it must
// be set wherever a text is judged.
void BroughtText::setTakesWhole(std::function<bool(const QString&)> takes, std::function<void(const QString&)> refused)
{
    m_takes = std::move(takes);
    m_refused = std::move(refused);
}

void BroughtText::paste()
{
    if (m_box->isReadOnly())
        return;
    const QString pasted = QApplication::clipboard()->text();
    if (isOneValue())
        takeWhole(pasted, m_judgesPastes);
    else
        insert(pasted);
}

void BroughtText::pasteSelection()
{
    if (m_box->isReadOnly())
        return;
    const QString pasted = QApplication::clipboard()->text(QClipboard::Selection);
    if (isOneValue()) {
        takeWhole(pasted, true);
        return;
    }
    // Where the click put the caret, as the desktop pastes a selection: never over a selection.
    m_box->deselect();
    insert(pasted);
}

BroughtText::Take BroughtText::takeOf(const QDropEvent* event) const
{
    if (m_box->isReadOnly() || !event->mimeData()->hasText())
        return Take::refused;
    const QString text = reading(event->mimeData()->text(), kind());
    if (text.isEmpty())
        return Take::refused;
    // This comes before m_takes is called, since a box of text has none and calling an empty
    // std::function throws.
    if (!isOneValue())
        return Take::asText;
    // A value's text is not rearranged by dragging inside it.
    if (event->source() == m_box)
        return Take::refused;
    return m_takes(text) ? Take::whole : Take::refused;
}

void BroughtText::drag(QDropEvent* event, const std::function<void()>& asText)
{
    switch (takeOf(event)) {
    case Take::refused:
        event->ignore();
        return;
    case Take::whole:
        // Enter and move events only answer that the text would be taken. The drop passes no
        // judging on, as takeOf has just asked m_takes about the same reading.
        if (event->type() == QEvent::Drop)
            takeWhole(event->mimeData()->text(), false);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    case Take::asText:
        asText();
        // Checked after the box's handler has run, because that handler decides whether the event
        // is accepted.
        if (event->isAccepted() && event->source() != m_box)
            event->setDropAction(Qt::CopyAction);
        return;
    }
}

void BroughtText::takeWhole(const QString& brought, bool judged)
{
    const QString text = reading(brought, Kind::value);
    if (text.isEmpty())
        return;
    if (judged && !m_takes(text)) {
        m_refused(text);
        return;
    }
    m_box->setFocus(Qt::OtherFocusReason);
    if (m_lands)
        m_lands(text);
    else
        replaceWhole(text);
}

void BroughtText::replaceWhole(const QString& text)
{
    m_box->selectAll();
    insert(text);
}

void BroughtText::insert(const QString& brought)
{
    // A value's text comes here read already, and is put in as a text.
    const Kind as = kind() == Kind::code ? Kind::code : Kind::text;
    const bool over = m_box->hasSelectedText();
    const int from = over ? m_box->selectionStart() : m_box->cursorPosition();
    const int to = over ? m_box->selectionEnd() : from;
    if (addsNothing(m_box->text(), from, to, brought, as))
        return;
    // The first call closes the typing before the insertion, the second closes the insertion
    // itself.
    endStep();
    m_box->insert(reading(brought, as));
    endStep();
}

void BroughtText::endStep()
{
    // The box's history begins a step of its own where its caret moves, where the box empties itself
    // and where a selection is replaced; the step in hand ends there.
    if (m_box->hasSelectedText())
        return;
    if (m_box->text().isEmpty()) {
        m_box->clear();
        return;
    }
    const int at = m_box->cursorPosition();
    // From 3 the caret goes to 2 and back; from 0 it goes to 1, which exists because the text is
    // not empty here.
    m_box->setCursorPosition(at > 0 ? at - 1 : at + 1);
    m_box->setCursorPosition(at);
}

// The callbacks in `box` are called unchecked, so all four must be set.
BroughtText::Validator::Validator(QObject* parent, Box box)
    : QValidator(parent)
    , m_box(std::move(box))
{
}

QValidator::State BroughtText::Validator::validate(QString& input, int& caret) const
{
    if (m_box.showing())
        return Acceptable;
    const Kind kind = m_box.kind();
    const bool typing = m_box.typing();
    if (const QString before = m_box.before(); changesNothingSeen(before, input, typing ? caret : -1, kind)) {
        // The caret is worked out before `input` is overwritten: an unseen character after the "a"
        // of "abc" puts it back at 1, whereas two equal texts would give 3.
        caret = int(changeOf(before, input).from);
        input = before;
        return Acceptable;
    }
    input = kept(input, kind, &caret, typing);
    return Acceptable;
}
