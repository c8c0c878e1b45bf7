#include "DrawCounter.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

namespace {

// Longer than any name the PDF library keeps a resource under.
constexpr qsizetype kLongestName = 127;

QByteArray decodedName(const QByteArray& written)
{
    if (!written.contains('#'))
        return written;
    QByteArray name;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == '#' && i + 2 < written.size() && hexDigitValue(written[i + 1]) >= 0
            && hexDigitValue(written[i + 2]) >= 0) {
            name += char(hexDigitValue(written[i + 1]) << 4 | hexDigitValue(written[i + 2]));
            i += 2;
        } else {
            name += written[i];
        }
    }
    return name;
}

} // namespace

DrawCounter::DrawCounter(qsizetype mostNames)
    : m_mostNames(mostNames)
{
}

void DrawCounter::feed(QByteArrayView piece)
{
    for (const char c : piece) {
        if (PDFCharacters::isRegular(c)) {
            if (!m_inToken) {
                m_inToken = true;
                m_isName = false;
            }
            if (m_token.size() < kLongestName)
                m_token += c;
            else
                m_tooLong = true;
            continue;
        }
        if (m_inToken)
            endToken();
        if (c == '/') {
            m_inToken = true;
            m_isName = true;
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
    const bool draws = !m_isName && !m_tooLong && m_token == "Do";
    if (draws) {
        if (!m_hasPrevious) {
            ++m_unnamed;
        } else if (const auto known = m_byName.find(m_previous); known != m_byName.end()) {
            ++*known;
        } else if (m_byName.size() < m_mostNames) {
            m_byName.insert(m_previous, 1);
        } else {
            ++m_unnamed;
        }
        m_hasPrevious = false;
    } else {
        m_hasPrevious = !m_tooLong;
        m_previous = m_isName ? decodedName(m_token) : m_token;
    }
    m_token.clear();
    m_inToken = false;
    m_isName = false;
    m_tooLong = false;
}
