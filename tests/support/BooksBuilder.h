#pragma once

#include "Models/Library.h"

#include <QString>
#include <optional>

// A client for BooksBuilder::client; what is not given keeps the value of a new client.
struct ClientSpec {
    QString name;
    std::optional<QString> stateCode;
    QString email;
    QString address;
    std::optional<QString> country;
    std::optional<QString> currency;
    std::optional<qint64> dueDays;
};

// Small books for tests, made a step at a time from those of "Kaveri Studio", a business in
// Karnataka (GST state 29) keeping its books in rupees, with no clients and nothing recorded:
//     const Library books = BooksBuilder()
//                               .email(u"hello@kaveri.example"_s)
//                               .client({ .name = u"Nandi Foods"_s, .stateCode = u"29"_s })
//                               .build();
// Each test adds what it relies on and records the rest itself.
class BooksBuilder {
public:
    BooksBuilder();

    BooksBuilder& address(const QString& address);
    BooksBuilder& email(const QString& email);
    BooksBuilder& taxID(const QString& taxID);
    BooksBuilder& lutReference(const QString& reference);
    // Appends a client, after those added before.
    BooksBuilder& client(const ClientSpec& spec);

    const Library& build() const { return m_library; }

private:
    Library m_library;
};
