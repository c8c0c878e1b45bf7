/*
 * Splits a drawing's bytes into tokens with a state machine and counts the names its operators
 * draw. feed() passes bytes to step(), which gathers a token in m_token and hands it whole to
 * token(); that settles what the coming operator is given, then asks m_nesting whether the token
 * stands where an inline picture's dictionary would read it. What is half read lies in members, so
 * a piece may end anywhere, even inside a word. finish() comes after the last piece and before the
 * results are asked for, or a word still open goes uncounted.
 */
#include "DrawCounter.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

using ValueKind = InlinePicture::Value::Kind;

// White space that keeps a line going.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\0';
}

// The classes of character, looked up for each byte.
constexpr std::array<quint8, 256> kClasses = [] {
    std::array<quint8, 256> classes {};
    // White space is asked about first and gets 1, regular characters get 2, and 0 is left for
    // whatever is neither.
    for (int c = 0; c < 256; ++c)
        classes[size_t(c)] = PDFCharacters::isWhite(char(c)) ? 1 : PDFCharacters::isRegular(char(c)) ? 2 : 0;
    return classes;
}();

bool isWhite(char c)
{
    return kClasses[uchar(c)] == 1;
}

bool isRegular(char c)
{
    return kClasses[uchar(c)] == 2;
}

// Whether a word is the one written, its length told first.
template <size_t N>
bool is(QByteArrayView word, const char (&written)[N])
{
    // N counts the closing zero, so "Do" has N = 3 and two bytes are compared; the size test
    // before it keeps memcmp inside the word.
    return word.size() == qsizetype(N - 1) && std::memcmp(word.data(), written, N - 1) == 0;
}

bool isNumber(QByteArrayView word)
{
    // Looks at the characters alone, so "-" or "1.2.3" passes for a number and is given to an
    // operator rather than taken for one. The empty word is ruled out apart, since all_of is true
    // of an empty range.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](char c) {
        return PDFCharacters::isDigit(c) || c == '.' || c == '-' || c == '+';
    });
}

} // namespace

DrawCounter::DrawCounter(qsizetype mostNames, Reading reading)
    : m_mostNames(mostNames)
    , m_state(reading == Reading::wordsAlone ? State::pictureWords : State::between)
{
}

bool DrawCounter::endsClean() const
{
    // Reading as words alone never leaves State::pictureWords, so it never ends clean. Nor does a
    // reading cut off in a comment or a string, whose state finish() leaves as it is.
    return m_state == State::between && !m_nesting.inside() && m_picture == Picture::none;
}

std::optional<QByteArray> DrawCounter::nameGivenAtEnd() const
{
    // Absent both when nothing is given and when what is given cannot be named; givesAtEnd() tells
    // the two apart.
    if (m_given != Given::word || m_last->tooLong)
        return std::nullopt;
    return m_last->said();
}

QByteArray DrawCounter::Word::said() const
{
    return name ? PDFCharacters::decodedName(written()) : written().toByteArray();
}

void DrawCounter::Word::add(char c)
{
    // The 128th byte is not kept and only marks the word. Reading still goes on to the word's real
    // end, so its rest is not taken for another word.
    if (size < kLongest)
        chars[size_t(size++)] = c;
    else
        tooLong = true;
}

void DrawCounter::Word::clear()
{
    size = 0;
    name = false;
    tooLong = false;
}

void DrawCounter::feed(QByteArrayView piece)
{
    const char* at = piece.data();
    const char* const end = at + piece.size();
    while (at < end) {
        // The bytes met most, a word's and the white space between words, taken a run at a time.
        if (m_state == State::word) {
            while (at < end && isRegular(*at))
                m_token->add(*at++);
            if (at == end)
                return;
        } else if (m_state == State::between && isWhite(*at)) {
            ++at;
            continue;
        }
        step(*at++);
    }
}

void DrawCounter::finish()
{
    // Only words are closed by the end of the bytes; anything else unfinished stays in m_state for
    // endsClean() to see.
    if (m_state == State::word)
        endWord();
    else if (m_state == State::pictureWords)
        pictureWord();
}

void DrawCounter::step(char c)
{
    switch (m_state) {
    case State::between:
        betweenWords(c);
        return;
    case State::word:
        if (isRegular(c)) {
            m_token->add(c);
            return;
        }
        endWord();
        // The byte that ends a word is read again in the state endWord() leaves, which is
        // pictureStart rather than between after the «ID» of a picture.
        step(c);
        return;
    case State::comment:
        if (c == '\n' || c == '\r')
            m_state = State::between;
        return;
    case State::string:
        // An escaped byte is kept as it stands and leaves the depth alone: «(a\)b)» gives "a)b".
        // Plain brackets nest: in «(a(b)c)» the depth goes 1, 2, 1, 0 and the string is "a(b)c".
        if (m_escaped) {
            m_escaped = false;
            m_token->add(c);
        } else if (c == '\\') {
            m_escaped = true;
        } else if (c == '(') {
            ++m_stringDepth;
            m_token->add(c);
        } else if (c == ')' && --m_stringDepth == 0) {
            // Set before token() is called, here and in the other branches, because token() may
            // move the state on to pictureStart; set afterwards, it would lose the start of a
            // picture's data.
            m_state = State::between;
            token(Token::string);
        } else {
            m_token->add(c);
        }
        return;
    case State::hexString:
        if (c == '>') {
            m_state = State::between;
            token(Token::string);
        } else if (const int digit = hexDigitValue(c); digit >= 0) {
            if (m_hexDigit < 0) {
                m_hexDigit = digit;
            } else {
                // «4» then «A» give 4 << 4 | 10 = 74, the byte "J". What is no digit is passed
                // over without parting a pair.
                m_token->add(char(m_hexDigit << 4 | digit));
                m_hexDigit = -1;
            }
        }
        return;
    case State::afterLess:
        m_state = State::between;
        if (c == '<') {
            token(Token::dictionaryOpen);
        } else if (m_nesting.wordNext()) {
            token(Token::delimiter);
            step(c);
        } else {
            m_state = State::hexString;
            m_hexDigit = -1;
            // This byte is already the string's first, so «<>» ends here at once as an empty
            // string.
            step(c);
        }
        return;
    case State::afterGreater:
        m_state = State::between;
        if (c == '>') {
            token(Token::dictionaryClose);
        } else {
            token(Token::delimiter);
            step(c);
        }
        return;
    case State::pictureStart:
        // The library passes over one white space after the dictionary, and no more.
        beginData();
        if (!isWhite(c))
            step(c);
        return;
    case State::pictureBytes:
        // The count is above zero on entry, as beginData() sees to: from 3 it goes 2, 1, 0, and
        // the third byte is the last of the data.
        if (--m_dataLeft == 0)
            m_state = State::between;
        return;
    case State::pictureHex:
        if (c == '>')
            m_state = State::between;
        return;
    case State::pictureBase85:
        if ((c >= '!' && c <= 'u') || c == 'z' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            m_base85 = true;
            return;
        }
        // The first byte that is none ends the data, itself taken with it after any digit.
        m_state = State::between;
        if (!m_base85)
            step(c);
        return;
    case State::pictureWords:
        if (isRegular(c)) {
            m_token->add(c);
            return;
        }
        // In «/P1 scn» the space ends P1, which becomes m_last with m_nameOnLine set, and a space
        // leaves that standing, so «scn» draws P1. A line end between them clears it, and the
        // pattern is counted without a name.
        pictureWord();
        if (c == '/')
            m_token->name = true;
        else if (!isSpace(c))
            m_nameOnLine = false;
        return;
    }
}

void DrawCounter::betweenWords(char c)
{
    if (isWhite(c))
        return;
    if (isRegular(c)) {
        m_state = State::word;
        m_token->add(c);
        return;
    }
    switch (c) {
    case '/':
        m_state = State::word;
        m_token->name = true;
        return;
    case '%':
        m_state = State::comment;
        return;
    case '(':
        if (m_nesting.wordNext()) {
            token(Token::delimiter);
        } else {
            m_state = State::string;
            m_stringDepth = 1;
        }
        return;
    case '<':
        m_state = State::afterLess;
        return;
    case '>':
        m_state = State::afterGreater;
        return;
    case '[':
        token(Token::listOpen);
        return;
    case ']':
        token(Token::listClose);
        return;
    default:
        token(Token::delimiter);
        return;
    }
}

void DrawCounter::endWord()
{
    m_state = State::between;
    token(m_token->name ? Token::name : Token::word);
}

void DrawCounter::token(Token token)
{
    // What the operator to come is given, wherever it stands: an operator's word inside a list or a
    // dictionary counts as well. And what part of the instructions the token is, for where it stands
    // among the dictionaries and lists being read.
    ValueKind kind = ValueKind::other;
    bool keyword = false;
    ValueNesting::Part part = ValueNesting::Part::delimiter;
    switch (token) {
    case Token::name:
        operand(Given::word);
        kind = ValueKind::name;
        part = ValueNesting::Part::name;
        break;
    case Token::string:
        operand(Given::word);
        kind = ValueKind::string;
        part = ValueNesting::Part::value;
        break;
    case Token::word: {
        const QByteArrayView word = m_token->written();
        const bool number = isNumber(word);
        // Ruling out what is no operator comes first: a word too long to be kept whole is given to
        // the next operator, never compared as one.
        if (number || m_token->tooLong || is(word, "true") || is(word, "false") || is(word, "null")) {
            operand(Given::word);
            kind = number && !m_token->tooLong ? ValueKind::number : ValueKind::other;
            part = ValueNesting::Part::value;
            break;
        }
        // An operator: it draws what it was given last, and ends what it was given; between a
        // picture's data and its «EI», the library passes over every word.
        const bool form = is(word, "Do");
        const bool pattern = is(word, "scn") || is(word, "SCN");
        if (m_beginning == Beginning::nothing)
            m_beginning = form ? Beginning::form : pattern ? Beginning::pattern : Beginning::otherOperator;
        const bool draws = m_picture != Picture::toEnd;
        if (draws && form)
            count(Kind::form);
        else if (draws && pattern)
            count(Kind::pattern);
        // Cleared only after count() has read it. In «/Fm1 Do Do» the first «Do» counts Fm1, and
        // the second, given nothing, counts nothing.
        m_given = Given::nothing;
        keyword = true;
        part = ValueNesting::Part::keyword;
        break;
    }
    case Token::dictionaryClose:
        operand(Given::other);
        part = ValueNesting::Part::dictionaryClose;
        break;
    case Token::listClose:
        operand(Given::other);
        part = ValueNesting::Part::listClose;
        break;
    case Token::delimiter:
        operand(Given::other);
        break;
    case Token::dictionaryOpen:
        part = ValueNesting::Part::dictionaryOpen;
        break;
    case Token::listOpen:
        part = ValueNesting::Part::listOpen;
        break;
    }
    // Instructions that begin with anything but an operator begin with what it is given.
    if (m_beginning == Beginning::nothing)
        m_beginning = Beginning::given;

    // Where it stands among the dictionaries and lists being read.
    if (token == Token::listOpen && !m_nesting.inside() && m_picture == Picture::value)
        m_value = { ValueKind::list, {}, {}, 0 };
    const ValueNesting::Taken taken = m_nesting.take(part);
    // The token's own kind holds only when the token is itself the part read. When it closed a
    // list or dictionary, the part is that whole, and a dictionary is noted as other.
    const ValueKind read = taken.itself ? kind : taken.list ? ValueKind::list : ValueKind::other;
    if (taken.inOutermostList && m_picture == Picture::value)
        listElement(read, taken.itself);
    switch (taken.outside) {
    case ValueNesting::Taken::Outside::nothing:
        break;
    case ValueNesting::Taken::Outside::read:
        // A list or dictionary read whole is passed on as a delimiter, so that m_token, which
        // holds only what closed it, is not read as its text.
        instructionPart(taken.itself ? token : Token::delimiter, keyword ? ValueKind::other : read);
        break;
    case ValueNesting::Taken::Outside::none:
        instructionPart(Token::delimiter, ValueKind::other);
        break;
    }
    // What the operator to come is given is kept as it stands, the two words trading places.
    if (m_keepToken)
        std::swap(m_token, m_last);
    // The trade comes this late because listElement() and instructionPart() still read m_token. It
    // swaps two pointers and copies no characters; the word then cleared is the one given before.
    m_keepToken = false;
    m_token->clear();
}

void DrawCounter::listElement(ValueKind kind, bool itself)
{
    // Counted before the early return, so a list of six has a count of 6 though only its first
    // four elements are kept. A nested list keeps its kind but no text.
    ++m_value.count;
    if (m_value.first.size() >= 4)
        return;
    const bool text = itself && kind != ValueKind::other && !m_token->tooLong;
    m_value.first.append({ itself && !text ? ValueKind::other : kind, text ? m_token->said() : QByteArray() });
}

void DrawCounter::instructionPart(Token token, ValueKind kind)
{
    if (m_picture == Picture::key || m_picture == Picture::value) {
        pictureKey(token, kind);
        return;
    }
    // A name never gets past here, so «/BI» begins no picture and «/EI» ends none.
    if (token != Token::word)
        return;
    const QByteArrayView word = m_token->written();
    if (m_picture == Picture::none && is(word, "BI")) {
        m_picture = Picture::key;
        m_inline = InlinePicture();
    } else if (m_picture == Picture::toEnd && is(word, "EI")) {
        m_picture = Picture::none;
    }
}

void DrawCounter::pictureKey(Token token, ValueKind kind)
{
    // ValueKind::other covers operators as well as true, false and null, so the word itself is
    // looked at again to tell them apart.
    const bool keyword = token == Token::word && kind == ValueKind::other && !isNumber(m_token->written())
        && !is(m_token->written(), "true") && !is(m_token->written(), "false") && !is(m_token->written(), "null");
    if (m_picture == Picture::key) {
        if (kind == ValueKind::name && token == Token::name) {
            m_key = m_token->tooLong ? QByteArray() : PDFCharacters::decodedName(m_token->written());
            m_picture = Picture::value;
        } else if (keyword && !is(m_token->written(), "ID")) {
            // No picture's dictionary: the library reads it again as instructions, as it was counted.
            m_picture = Picture::none;
        } else {
            // «ID», or any other part where a key should stand, and the data begins after it.
            m_picture = Picture::toEnd;
            // Only marks that data comes next: step() calls beginData() at the following byte,
            // when the dictionary is complete.
            m_state = State::pictureStart;
        }
        return;
    }
    m_picture = Picture::key;
    if (keyword) {
        // An operator's word where a value should stand takes the key away and the dictionary goes
        // on. That holds for «ID» too, which begins the data only where a key is due.
        m_inline.remove(m_key);
        return;
    }
    if (kind == ValueKind::list) {
        m_inline.note(m_key, m_value);
        return;
    }
    const bool text = kind != ValueKind::other && token != Token::delimiter && !m_token->tooLong;
    m_inline.note(m_key, { text ? kind : ValueKind::other, text ? m_token->said() : QByteArray(), {}, 0 });
}

void DrawCounter::beginData()
{
    const InlinePicture::End end = m_inline.end();
    switch (end.kind) {
    case InlinePicture::End::Kind::after:
        m_dataLeft = end.bytes;
        // Zero bytes must skip pictureBytes, which counts down before it compares and would
        // swallow an instruction's byte. m_picture is already toEnd, so words up to «EI» draw
        // nothing.
        m_state = end.bytes > 0 ? State::pictureBytes : State::between;
        return;
    case InlinePicture::End::Kind::atGreater:
        m_state = State::pictureHex;
        return;
    case InlinePicture::End::Kind::afterBase85:
        m_state = State::pictureBase85;
        m_base85 = false;
        return;
    case InlinePicture::End::Kind::unknown:
        m_state = State::pictureWords;
        m_picture = Picture::none;
        m_nameOnLine = false;
        return;
    }
}

void DrawCounter::pictureWord()
{
    // Called at each byte that is not regular, so there is often no word to end. A lone «/» goes
    // on, as a name with nothing in it.
    if (m_token->size == 0 && !m_token->name)
        return;
    const QByteArrayView word = m_token->written();
    if (m_token->name) {
        std::swap(m_token, m_last);
        m_nameOnLine = true;
    } else {
        if (is(word, "Do") || is(word, "scn") || is(word, "SCN")) {
            // Set before count(), which reads it: Given::other sends the drawing to the unnamed
            // ones, whatever older name m_last still holds.
            m_given = m_nameOnLine ? Given::word : Given::other;
            count(is(word, "Do") ? Kind::form : Kind::pattern);
        }
        m_nameOnLine = false;
    }
    m_token->clear();
}

void DrawCounter::operand(Given given)
{
    m_given = given;
    m_keepToken = given == Given::word;
}

void DrawCounter::count(Kind kind)
{
    if (m_given == Given::nothing)
        return;
    QHash<QByteArray, qint64>& byName = m_byName[size_t(kind)];
    if (m_given == Given::other || m_last->tooLong) {
        ++m_unnamed[size_t(kind)];
        return;
    }
    const QByteArray name = m_last->said();
    // A known name is counted on even when no room is left; the bound is on forms and patterns
    // together. With room for one, «/A Do /B Do /A Do» gives A twice and one unnamed.
    if (const auto known = byName.find(name); known != byName.end())
        ++*known;
    else if (m_byName[0].size() + m_byName[1].size() < m_mostNames)
        byName.insert(name, 1);
    else
        ++m_unnamed[size_t(kind)];
}
