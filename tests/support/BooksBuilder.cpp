/*
 * Builds up one Library in place: the business setters overwrite a field, client() adds to a list,
 * and each returns the builder so that calls can be chained.
 */
#include "BooksBuilder.h"

using namespace Qt::Literals::StringLiterals;

BooksBuilder::BooksBuilder()
{
    m_library.business.name = u"Kaveri Studio"_s;
    m_library.business.stateCode = u"29"_s;
}

BooksBuilder& BooksBuilder::address(const QString& address)
{
    m_library.business.address = address;
    return *this;
}

BooksBuilder& BooksBuilder::email(const QString& email)
{
    m_library.business.email = email;
    return *this;
}

BooksBuilder& BooksBuilder::taxID(const QString& taxID)
{
    m_library.business.taxID = taxID;
    return *this;
}

BooksBuilder& BooksBuilder::lutReference(const QString& reference)
{
    m_library.business.lutReference = reference;
    return *this;
}

BooksBuilder& BooksBuilder::client(const ClientSpec& spec)
{
    Client client(spec.name);
    client.stateCode = spec.stateCode;
    client.email = spec.email;
    client.address = spec.address;
    // Country and currency are assigned only when given, to keep a new client's defaults. The
    // other fields are copied even when empty.
    if (spec.country)
        client.country = *spec.country;
    if (spec.currency)
        client.currency = *spec.currency;
    client.dueDays = spec.dueDays;
    m_library.clients.append(client);
    return *this;
}
