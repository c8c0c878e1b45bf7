#include "OneLine.h"

#include "Support/UnseenText.h"

namespace OneLine {

bool holds(QStringView text)
{
    const QString whole = text.toString();
    return UnseenText::asOneLine(whole).constData() == whole.constData();
}

QString of(QStringView text, int* caret, UnseenText::Kind kind)
{
    return UnseenText::asOneLine(text.toString(), kind, caret);
}

QString asOneValue(QStringView text)
{
    return of(text, nullptr, UnseenText::Kind::code).trimmed();
}

Validator::Validator(QObject* parent, std::function<bool()> showing, std::function<UnseenText::Kind()> kind)
    : QValidator(parent)
    , m_showing(std::move(showing))
    , m_kind(std::move(kind))
{
}

QValidator::State Validator::validate(QString& input, int& caret) const
{
    // A joiner typed last into a text stays while the person goes on typing after it.
    if (!m_showing())
        input = UnseenText::asOneLine(input, m_kind(), &caret);
    return Acceptable;
}

} // namespace OneLine
