#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// A customer of the business: the party documents are made out to.
struct Client {
    QUuid id = QUuid::createUuid();
    QString name;
    QString contact;
    QString email;
    QString phone;
    QString address;
    std::optional<QString> stateCode; // two-digit GST state code
    QString country = QStringLiteral("IN"); // a code or a name
    QString taxID; // a GSTIN, or a foreign tax number
    bool sez = false;
    QString currency = QStringLiteral("INR"); // empty means the home currency
    std::optional<qint64> dueDays; // absent: the business's default terms
    QString notes;
    bool archived = false;

    Client() = default;
    explicit Client(QString clientName)
        : name(std::move(clientName))
    {
    }

    // A client outside the home country; an empty country counts as home.
    bool isForeign() const;
    // The same of a country as a client or a bill-to copy holds it.
    static bool isForeignCountry(const QString& country);
    // A client with a tax identifier (anything but horizontal white space).
    bool isRegistered() const;

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Client&) const;
};

// A named piece of work that expenses are tagged with, of one client or of none.
struct Project {
    QUuid id = QUuid::createUuid();
    QString name;
    std::optional<QUuid> clientID;
    bool archived = false;

    Project() = default;
    explicit Project(QString projectName, std::optional<QUuid> client = std::nullopt)
        : name(std::move(projectName))
        , clientID(client)
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const Project&) const;
};

size_t qHash(const Client& client, size_t seed = 0) noexcept;
size_t qHash(const Project& project, size_t seed = 0) noexcept;
