/*
 * Walks PDF text from a byte position and gives each value's text as a view into the caller's
 * bytes, so those bytes must outlive the results. The public readings call helpers ending in Here,
 * which move m_at within the window m_text, and then finish with settle(), which charges the
 * budget and sets the window for the next reading. valueHere() and entriesHere() call one another
 * for nested dictionaries, and an inner reading that fails is dealt with by the container around
 * it. everyReference() works in two passes: the value's extent is found first, then its tokens are
 * walked.
 */
#include "PDFReader.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

#include <algorithm>

// The values of a PDF's text, read one after another as the PDF library reads them, within a budget.

namespace PDFObjects {

namespace {

using PDFCharacters::isRegular;
using PDFCharacters::isWhite;
using PDFCharacters::wholeNumber;

// The outermost value has depth 0, so depth 64 is still read and depth 65 is refused, which bounds
// the recursion of valueHere().
constexpr int kDeepestValue = 64; // lists and dictionaries inside one another

// The words that end an object: never a value, and a dictionary or list ends before them.
bool endsObject(QByteArrayView word)
{
    return word == "endobj" || word == "stream" || word == "endstream";
}

} // namespace

ReadingBudget::ReadingBudget(qint64 bytes, BoundedPDF::CheckWork& work)
    : m_left(bytes)
    , m_work(work)
{
}

void ReadingBudget::charge(qint64 bytes)
{
    m_charged += bytes;
    m_left -= bytes;
    // A balance of exactly zero does not set the flag, though room() then gives 0. Nothing clears
    // the flag once it is set, not even add().
    if (m_left < 0)
        m_spent = true;
    if (!m_work.spend(bytes + 1))
        m_spent = true;
}

Reader::Reader(QByteArrayView text, qsizetype at, ReadingBudget* budget)
    : m_whole(text)
    , m_text(text)
    , m_at(at)
    , m_budget(budget)
    , m_charged(at)
{
    // Charges no bytes, as m_charged starts at `at`, but sets the window before the first reading.
    // `at` must not lie past the end of `text`, because takeHere() slices from it.
    settle();
}

void Reader::settle()
{
    if (!m_budget)
        return;
    // Neither position moves back from one reading to the next, so the difference charged below is
    // not negative and bytes already charged for are not charged again.
    const qsizetype reached = std::max(m_at, m_looked);
    // Read as far as it was let, short of the text's end: it may have had further to go.
    if (reached >= m_text.size() && m_text.size() < m_whole.size())
        m_budget->spend();
    m_budget->charge(reached - m_charged);
    m_charged = reached;
    // With 100 bytes, 40 allowed and a first value ending at 10, the charge leaves 30 and the
    // window still ends at 10 + 30 = 40. It moves when the budget changes in another way, such as
    // add() or another reader's charge.
    m_text = m_whole.first(qsizetype(std::min<qint64>(m_whole.size(), m_charged + m_budget->room())));
}

bool Reader::take(QByteArrayView token)
{
    const bool taken = takeHere(token);
    settle();
    return taken;
}

QByteArrayView Reader::word()
{
    const QByteArrayView found = wordHere();
    settle();
    return found;
}

std::optional<Value> Reader::value()
{
    std::optional<Value> found = valueHere(0);
    settle();
    return found;
}

std::optional<Value> Reader::value(QList<std::pair<QByteArrayView, QByteArrayView>>& entries)
{
    m_entries = &entries;
    std::optional<Value> found = valueHere(0);
    // Cleared so that a later value() does not append to this caller's list. Entries gathered
    // before a dictionary turned out to be cut off stay in the list, so the returned value tells
    // whether they are complete.
    m_entries = nullptr;
    settle();
    return found;
}

template <typename Entry>
bool Reader::entriesHere(int depth, Entry&& entry)
{
    // Each round returns or moves on by at least one byte: a key takes its slash, and anything
    // else goes through skipWordHere().
    while (true) {
        skipWhite();
        if (m_at >= m_text.size())
            return false;
        if (takeHere(">>"))
            return true;
        if (m_text[m_at] != '/') {
            const qsizetype before = m_at;
            if (endsObject(wordHere())) {
                // The word is left in place so that the containers around this one meet it too: in
                // "<< /A << /B 1 endobj" the one word ends both dictionaries.
                m_at = before;
                return true;
            }
            m_at = before;
            skipWordHere();
            continue;
        }
        const qsizetype keyAt = m_at + 1;
        skipName();
        const QByteArrayView key = m_text.sliced(keyAt, m_at - keyAt);
        skipWhite();
        const qsizetype valueAt = m_at;
        if (valueHere(depth + 1)) {
            // Only the outermost dictionary's entries are gathered; one inside it, or inside a
            // list, is read at depth 1 or more.
            if (depth == 0 && m_entries)
                m_entries->append({ key, m_text.sliced(valueAt, m_at - valueAt) });
            entry(key, valueAt);
            continue;
        }
        // In "<< /A >>" the ">>" is no value, so /A is dropped, the reader goes back to the ">>"
        // and the next round ends the dictionary there.
        if (m_at >= m_text.size())
            return false;
        // What is no value is read again where a key would stand.
        m_at = valueAt;
    }
}

template <typename Told>
bool Reader::tokensHere(Told&& told)
{
    skipWhite();
    const qsizetype from = m_at;
    if (!valueHere(0))
        return false;
    tokensIn(from, m_at, told);
    return true;
}

template <typename Told>
void Reader::tokensIn(qsizetype from, qsizetype to, Told&& told)
{
    for (qsizetype at = from; at < to;) {
        const char c = m_text[at];
        if (isWhite(c)) {
            ++at;
            continue;
        }
        if (c == '%') {
            while (at < to && m_text[at] != '\r' && m_text[at] != '\n')
                ++at;
            continue;
        }
        // A delimiter with no branch of its own is told as one byte, so ">>" comes as two tokens
        // while "<<" comes as one.
        Token token = Token::other;
        qsizetype end = at + 1;
        if (c == '(') {
            // skipString() works on m_at, so the reader's own position is borrowed here and put at
            // `to` once the walk is over.
            m_at = at + 1;
            skipString();
            end = std::min(m_at, to);
        } else if (c == '<' && at + 1 < to && m_text[at + 1] == '<') {
            end = at + 2;
        } else if (c == '<') {
            // A hexadecimal string, to its ">".
            const qsizetype closed = m_text.first(to).indexOf('>', at);
            end = closed < 0 ? to : closed + 1;
        } else if (c == '/' || isRegular(c)) {
            token = c == '/' ? Token::name : Token::word;
            while (end < to && isRegular(m_text[end]))
                ++end;
        }
        told(token, at, end);
        at = end;
    }
    m_at = to;
}

QList<qint64> Reader::everyReference()
{
    QList<qint64> found;
    // The two words before, as the PDF library reads a reference: two whole numbers and "R", with
    // nothing but white space and comments between them.
    QByteArrayView older;
    QByteArrayView newer;
    // In "[12 0 R 7 0 R]" the first "R" finds older "12" and newer "0" and adds 12, the second
    // adds 7. A token that is no word enters the pair as an empty view, and an object referred to
    // twice is listed twice.
    tokensHere([this, &found, &older, &newer](Token token, qsizetype from, qsizetype to) {
        const QByteArrayView word = token == Token::word ? m_text.sliced(from, to - from) : QByteArrayView();
        const std::optional<qint64> number = wholeNumber(older);
        if (word == "R" && number && wholeNumber(newer))
            found.append(*number);
        older = newer;
        newer = word;
    });
    settle();
    return found;
}

bool Reader::takeHere(QByteArrayView token)
{
    skipWhite();
    if (!m_text.sliced(m_at).startsWith(token))
        return false;
    m_at += token.size();
    return true;
}

QByteArrayView Reader::wordHere()
{
    skipWhite();
    const qsizetype from = m_at;
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
    return m_text.sliced(from, m_at - from);
}

std::optional<QByteArray> Reader::nameHere()
{
    if (!takeHere("/"))
        return std::nullopt;
    const qsizetype from = m_at;
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
    return PDFCharacters::decodedName(m_text.sliced(from, m_at - from));
}

void Reader::skipName()
{
    ++m_at; // the slash
    while (m_at < m_text.size() && isRegular(m_text[m_at]))
        ++m_at;
}

void Reader::skipWordHere()
{
    skipWhite();
    if (m_at >= m_text.size())
        return;
    const char c = m_text[m_at];
    if (isRegular(c)) {
        while (m_at < m_text.size() && isRegular(m_text[m_at]))
            ++m_at;
    } else if ((c == '<' || c == '>') && m_at + 1 < m_text.size() && m_text[m_at + 1] == c) {
        m_at += 2;
    } else {
        ++m_at;
    }
}

std::optional<Value> Reader::valueHere(int depth)
{
    if (depth > kDeepestValue)
        return std::nullopt;
    skipWhite();
    if (m_at >= m_text.size())
        return std::nullopt;
    const qsizetype from = m_at;
    // Takes the text up to wherever m_at stands when it is called, so the value has to be passed
    // over first.
    const auto valueOf = [&](Value::Kind kind) { return Value { kind, m_text.sliced(from, m_at - from), -1, {} }; };
    switch (m_text[m_at]) {
    case '<':
        if (takeHere("<<")) {
            // The callback has nothing to do, as entries wanted by value(entries) are gathered
            // inside entriesHere().
            if (!entriesHere(depth, [](QByteArrayView, qsizetype) {}))
                return std::nullopt;
            return valueOf(Value::Kind::dictionary);
        } else {
            const qsizetype end = m_text.indexOf('>', m_at);
            m_at = end < 0 ? m_text.size() : end + 1; // looked through to the end when it has none
            if (end < 0)
                return std::nullopt;
            return valueOf(Value::Kind::other);
        }
    case '[':
        ++m_at;
        // A list ends at its "]", or as the PDF library ends one, at what is no value.
        while (!takeHere("]")) {
            const qsizetype before = m_at;
            if (valueHere(depth + 1))
                continue;
            if (m_at >= m_text.size())
                return std::nullopt;
            // In "[1 2 >> 3]" the ">>" is passed over, the list ends with the text "[1 2 >>" and
            // "3]" is left for the next reading. A word that ends the object is not passed over,
            // so that the containers around the list end there too.
            m_at = before;
            const qsizetype word = m_at;
            if (endsObject(wordHere()))
                m_at = word;
            else
                skipWordHere();
            break;
        }
        return valueOf(Value::Kind::list);
    case '(':
        ++m_at;
        if (!skipString())
            return std::nullopt;
        return valueOf(Value::Kind::other);
    case '/': {
        // Made before the name is read, so its text is still empty and is set below. nameHere()
        // meets the slash the switch saw, so its result is present.
        Value named = valueOf(Value::Kind::name);
        std::optional<QByteArray> text = nameHere();
        named.text = m_text.sliced(from, m_at - from);
        named.name = std::move(*text);
        return named;
    }
    default:
        break;
    }
    const QByteArrayView first = wordHere();
    if (first.isEmpty() || endsObject(first)) {
        m_at = from;
        return std::nullopt; // a stray delimiter, or the end of the object
    }
    // A whole number may begin a reference, which takes two more words to tell. "12 0 R" becomes
    // one reference with number 12; for "12 0 5" the reader returns to just after the 12 and gives
    // it alone.
    if (const std::optional<qint64> number = wholeNumber(first)) {
        const qsizetype after = m_at;
        if (wholeNumber(wordHere()) && wordHere() == "R") {
            Value reference = valueOf(Value::Kind::reference);
            reference.number = *number;
            return reference;
        }
        // Remembers how far the look ahead went, so that settle() charges for it although m_at
        // goes back.
        m_looked = std::max(m_looked, m_at);
        m_at = after;
    }
    return valueOf(Value::Kind::other);
}

void Reader::skipWhite()
{
    while (m_at < m_text.size()) {
        if (isWhite(m_text[m_at])) {
            ++m_at;
        } else if (m_text[m_at] == '%') {
            while (m_at < m_text.size() && m_text[m_at] != '\r' && m_text[m_at] != '\n')
                ++m_at;
        } else {
            break;
        }
    }
}

bool Reader::skipString()
{
    int open = 1;
    for (; m_at < m_text.size(); ++m_at) {
        const char c = m_text[m_at];
        if (c == '\\') {
            ++m_at; // the byte escaped
        } else if (c == '(') {
            ++open;
        } else if (c == ')' && --open == 0) {
            ++m_at;
            return true;
        }
    }
    // A backslash as the last byte carries m_at one past the end, so it is set to the end here.
    m_at = m_text.size();
    return false;
}

Value valueOf(QByteArrayView text)
{
    // Told by the first bytes alone, so whether the value is closed is not checked.
    if (text.startsWith("<<"))
        return { Value::Kind::dictionary, text, -1, {} };
    if (text.startsWith('['))
        return { Value::Kind::list, text, -1, {} };
    std::optional<Value> value = Reader(text).value();
    return value ? std::move(*value) : Value { Value::Kind::other, text, -1, {} };
}

bool isName(QByteArrayView written, QByteArrayView name)
{
    // Decoding is needed only when an escape is present: "A#42" is the name "AB".
    if (!written.contains('#'))
        return written == name;
    return PDFCharacters::decodedName(written) == name;
}

QList<Value> elements(const Value& list)
{
    QList<Value> found;
    // Starts at 1, past the "[" the list's text has to begin with. Reading stops at the "]" or at
    // the first thing that is no value, as valueHere() does.
    Reader reader(list.text, 1);
    while (!reader.take("]")) {
        std::optional<Value> value = reader.value();
        if (!value)
            break;
        found.append(std::move(*value));
    }
    return found;
}

} // namespace PDFObjects
