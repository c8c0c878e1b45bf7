#include "OneLine.h"

#include "Support/UnseenText.h"

namespace OneLine {

bool holds(QStringView text)
{
    const QString whole = text.toString();
    return UnseenText::asOneLine(whole).constData() == whole.constData();
}

QString of(QStringView text, int* caret)
{
    return UnseenText::asOneLine(text.toString(), UnseenText::Kind::text, caret);
}

QString asOneValue(QStringView text)
{
    return of(text).trimmed();
}

Validator::Validator(QObject* parent, std::function<bool()> showing)
    : QValidator(parent)
    , m_showing(std::move(showing))
{
}

QValidator::State Validator::validate(QString& input, int& caret) const
{
    // A joiner typed last stays while the person goes on typing after it.
    if (!m_showing())
        input = UnseenText::asOneLine(input, UnseenText::Kind::text, &caret);
    return Acceptable;
}

} // namespace OneLine
