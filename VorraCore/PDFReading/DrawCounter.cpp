#include "DrawCounter.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

#include <algorithm>

DrawCounter::DrawCounter(qsizetype mostNames)
    : m_mostNames(mostNames)
{
}

void DrawCounter::Word::add(char c)
{
    if (size < kLongest)
        chars[size_t(size++)] = c;
    else
        tooLong = true;
}

void DrawCounter::feed(QByteArrayView piece)
{
    for (const char c : piece) {
        const char before = m_before;
        m_before = c;
        switch (m_state) {
        case State::comment:
            if (c == '\n' || c == '\r')
                m_state = State::between;
            continue;
        case State::string:
            if (m_escaped) {
                m_escaped = false;
                m_token.add(c);
            } else if (c == '\\') {
                m_escaped = true;
            } else if (c == '(') {
                ++m_stringDepth;
                m_token.add(c);
            } else if (c == ')' && --m_stringDepth == 0) {
                m_state = State::between;
                operand(Given::word);
            } else {
                m_token.add(c);
            }
            continue;
        case State::hexString:
            if (c == '<' && before == '<' && m_token.size == 0 && m_hexDigit < 0) {
                // A second «<» at once: a dictionary begins, not a hexadecimal string.
                m_state = State::between;
            } else if (c == '>') {
                m_state = State::between;
                operand(Given::word);
            } else if (const int digit = hexDigitValue(c); digit >= 0) {
                if (m_hexDigit < 0) {
                    m_hexDigit = digit;
                } else {
                    m_token.add(char(m_hexDigit << 4 | digit));
                    m_hexDigit = -1;
                }
            }
            continue;
        case State::picture:
            if (PDFCharacters::isRegular(c)) {
                m_token.add(c);
            } else {
                pictureWord();
            }
            continue;
        case State::word:
            if (PDFCharacters::isRegular(c)) {
                m_token.add(c);
                continue;
            }
            endWord();
            if (m_state == State::picture)
                continue;
            break;
        case State::between:
            break;
        }
        // Between words: what this byte begins.
        if (PDFCharacters::isRegular(c)) {
            m_state = State::word;
            m_token.add(c);
        } else if (c == '/') {
            m_state = State::word;
            m_token.name = true;
        } else if (c == '%') {
            m_state = State::comment;
        } else if (c == '(') {
            m_state = State::string;
            m_stringDepth = 1;
        } else if (c == '<') {
            m_state = State::hexString;
            m_hexDigit = -1;
        } else if (c == ']' || c == '>') {
            operand(Given::other);
        }
    }
}

void DrawCounter::finish()
{
    if (m_state == State::word)
        endWord();
    else if (m_state == State::picture)
        pictureWord();
}

void DrawCounter::endWord()
{
    m_state = State::between;
    if (m_token.name) {
        operand(Given::word);
        return;
    }
    const QByteArrayView word = m_token.written();
    const bool number = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](char c) {
        return PDFCharacters::isDigit(c) || c == '.' || c == '-' || c == '+';
    });
    if (number || m_token.tooLong) {
        operand(Given::word);
        return;
    }
    // An operator: it draws what it was given last, and ends what it was given.
    if (word == "Do")
        count(Kind::form);
    else if (word == "scn" || word == "SCN")
        count(Kind::pattern);
    else if (word == "true" || word == "false" || word == "null") {
        operand(Given::word);
        return;
    }
    const bool picture = word == "ID";
    m_given = Given::nothing;
    m_token = Word();
    if (picture)
        m_state = State::picture;
}

void DrawCounter::operand(Given given)
{
    m_given = given;
    if (given == Given::word)
        m_last = m_token;
    m_token = Word();
}

void DrawCounter::count(Kind kind)
{
    if (m_given == Given::nothing)
        return;
    QHash<QByteArray, qint64>& byName = m_byName[size_t(kind)];
    if (m_given == Given::other || m_last.tooLong) {
        ++m_unnamed[size_t(kind)];
        return;
    }
    const QByteArray name = m_last.name ? PDFCharacters::decodedName(m_last.written()) : m_last.written().toByteArray();
    if (const auto known = byName.find(name); known != byName.end())
        ++*known;
    else if (m_byName[0].size() + m_byName[1].size() < m_mostNames)
        byName.insert(name, 1);
    else
        ++m_unnamed[size_t(kind)];
}

void DrawCounter::pictureWord()
{
    if (m_token.size == 0)
        return;
    const QByteArrayView word = m_token.written();
    if (word == "EI" && !m_token.tooLong) {
        m_state = State::between;
        m_given = Given::nothing;
    } else if (word == "Do" && m_pictureWord.size > 0) {
        m_last = m_pictureWord;
        m_given = Given::word;
        count(Kind::form);
    }
    m_pictureWord = m_token;
    m_token = Word();
}
