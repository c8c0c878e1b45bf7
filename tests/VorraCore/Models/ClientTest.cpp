/*
 * Covers the records that describe who is billed and for what: clients, projects, catalog items
 * and lines. New records get an ID of their own and usable defaults, so a name is enough to start
 * with. isForeign() and isRegistered() are worked out from the country and tax ID as typed,
 * without a check that either is well formed. Equality takes in the ID and optional links, not
 * just the visible fields.
 */
#include "Models/Client.h"
#include "Models/Line.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Client, NewClientHoldsItsDefaults)
{
    const Client client(u"Nimbus"_s);
    EXPECT_FALSE(client.id.isNull());
    EXPECT_EQ(client.name, u"Nimbus"_s);
    EXPECT_EQ(client.country, u"IN"_s);
    EXPECT_EQ(client.currency, u"INR"_s);
    EXPECT_EQ(client.stateCode, std::nullopt);
    EXPECT_EQ(client.dueDays, std::nullopt);
    EXPECT_FALSE(client.sez);
    EXPECT_FALSE(client.archived);
    EXPECT_TRUE(client.contact.isEmpty() && client.email.isEmpty() && client.taxID.isEmpty());
    // Two clients of the same name are two clients, because each gets a fresh ID.
    EXPECT_NE(Client(u"Nimbus"_s), Client(u"Nimbus"_s));
}

TEST(Client, ForeignUnlessTheCountryIsEmptyOrIndia)
{
    // "IN" and "India" match in any mix of capitals, and an empty country counts as home. Nothing
    // is trimmed, so " IN" with its space is foreign.
    const std::pair<QString, bool> rows[] = {
        { QString(), false },
        { u"IN"_s, false },
        { u"in"_s, false },
        { u"iN"_s, false },
        { u"India"_s, false },
        { u"INDIA"_s, false },
        { u"india"_s, false },
        { u"US"_s, true },
        { u"Germany"_s, true },
        { u" IN"_s, true },
        { u"IN "_s, true },
    };
    for (const auto& [country, foreign] : rows) {
        Client client;
        client.country = country;
        EXPECT_EQ(client.isForeign(), foreign) << country.toStdString();
    }
}

TEST(Client, RegisteredWithAnyTaxIDButHorizontalSpace)
{
    // Space, tab, no-break space and em space count as blank, but a line break does not, so "\n"
    // alone makes a client registered. The text need not be a GSTIN either.
    const std::pair<QString, bool> rows[] = {
        { QString(), false },
        { u" \t \u00a0\u2003"_s, false },
        { u"not a GSTIN"_s, true },
        { u"\n"_s, true },
        { u" 29AAAAA0000A1ZY "_s, true },
    };
    for (const auto& [taxID, registered] : rows) {
        Client client;
        client.taxID = taxID;
        EXPECT_EQ(client.isRegistered(), registered) << taxID.toStdString();
    }
}

TEST(Project, NewProjectOfOneClientOrNone)
{
    const QUuid client = QUuid::createUuid();
    const Project project(u"Website"_s, client);
    EXPECT_EQ(project.name, u"Website"_s);
    EXPECT_EQ(project.clientID, client);
    EXPECT_FALSE(project.archived);
    EXPECT_EQ(Project(u"Internal"_s).clientID, std::nullopt);
    EXPECT_NE(project.id, Project(u"Website"_s, client).id);
}

TEST(CatalogItemAndLine, Defaults)
{
    const CatalogItem item(u"Design"_s);
    EXPECT_EQ(item.name, u"Design"_s);
    EXPECT_TRUE(item.detail.isEmpty() && item.hsn.isEmpty());
    EXPECT_EQ(item.unit, u"nos"_s);
    EXPECT_EQ(item.priceMinor, 0);
    EXPECT_EQ(item.taxBP, 1800);

    // The three numbers are quantity, price and tax, in that order. They are plain integers the
    // compiler would let anyone swap, so the test gives each a different value.
    const Line line(u"Design"_s, 2500, 10000, 500);
    EXPECT_EQ(line.qtyMilli, 2500);
    EXPECT_EQ(line.priceMinor, 10000);
    EXPECT_EQ(line.taxBP, 500);
    EXPECT_EQ(line.discountBP, 0);
    EXPECT_EQ(line.unit, u"nos"_s);
    EXPECT_TRUE(line.detail.isEmpty() && line.hsn.isEmpty());
    EXPECT_EQ(line.expenseID, std::nullopt);

    // A blank line has a quantity of 1000, not 0, and the same tax and unit as a new catalog item.
    const Line blank;
    EXPECT_EQ(blank.qtyMilli, 1000);
    EXPECT_EQ(blank.taxBP, 1800);
    EXPECT_EQ(blank.unit, u"nos"_s);
}

TEST(CatalogItemAndLine, EqualityCoversIDAndExpense)
{
    Line a(u"Design"_s, 1000, 100, 1800);
    // Copying keeps the ID, which is why the two start out equal; each later change begins from a
    // fresh copy to test one field at a time.
    Line b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
    b = a;
    b.expenseID = QUuid::createUuid();
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}
