/*
 * Works out what a payment settles and the number text a document shows.
 */
#include "Document.h"

#include "Money/MoneyMath.h"

using namespace Qt::Literals::StringLiterals;

qint64 Payment::settles() const
{
    return MoneyMath::saturatingAdd(amount, tds);
}

QString Document::displayNumber() const
{
    return number.value_or(u"Draft"_s);
}
