#include "Client.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Spaces, tabs and the other horizontal space characters; line breaks are not among them.
bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

bool Client::isForeign() const
{
    return isForeignCountry(country);
}

bool Client::isForeignCountry(const QString& country)
{
    if (country.isEmpty())
        return false;
    return country.toUpper() != u"IN"_s && country.toLower() != u"india"_s;
}

bool Client::isRegistered() const
{
    for (QChar c : taxID) {
        if (!isHorizontalSpace(c))
            return true;
    }
    return false;
}
