#include "DrawCounter.h"
#include "PDFCharacters.h"

#include <algorithm>

DrawCounter::DrawCounter(qsizetype mostNames)
    : m_mostNames(mostNames)
{
}

void DrawCounter::feed(QByteArrayView piece)
{
    for (const char c : piece) {
        if (PDFCharacters::isRegular(c)) {
            m_inToken = true;
            if (m_token.size < Word::kLongest)
                m_token.chars[size_t(m_token.size++)] = c;
            else
                m_token.tooLong = true;
            continue;
        }
        if (m_inToken)
            endToken();
        if (c == '/') {
            m_inToken = true;
            m_token.name = true;
        }
    }
}

void DrawCounter::finish()
{
    if (m_inToken)
        endToken();
}

void DrawCounter::endToken()
{
    const bool draws = !m_token.name && !m_token.tooLong && m_token.written() == "Do";
    if (draws) {
        const QByteArray previous = !m_hasPrevious ? QByteArray()
            : m_previous.name                      ? PDFCharacters::decodedName(m_previous.written())
                                                   : m_previous.written().toByteArray();
        if (!m_hasPrevious) {
            ++m_unnamed;
        } else if (const auto known = m_byName.find(previous); known != m_byName.end()) {
            ++*known;
        } else if (m_byName.size() < m_mostNames) {
            m_byName.insert(previous, 1);
        } else {
            ++m_unnamed;
        }
        m_hasPrevious = false;
    } else {
        m_hasPrevious = !m_token.tooLong;
        if (m_hasPrevious) {
            std::copy_n(m_token.chars.begin(), m_token.size, m_previous.chars.begin());
            m_previous.size = m_token.size;
            m_previous.name = m_token.name;
        }
    }
    m_token.size = 0;
    m_token.name = false;
    m_token.tooLong = false;
    m_inToken = false;
}
