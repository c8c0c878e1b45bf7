#include "SampleBooks.h"

#include "Books/Expenses.h"
#include "Models/TextRules.h"
#include "SampleBuilder.h"
#include "Tax/GSTIN.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

Client client(const QString& name, const QString& contact, const QString& email, const QString& address,
    std::optional<QString> stateCode, const QString& country, const QString& taxID, const QString& currency)
{
    Client c(name);
    c.contact = contact;
    c.email = email;
    c.address = address;
    c.stateCode = std::move(stateCode);
    c.country = country;
    c.taxID = taxID;
    c.currency = currency;
    return c;
}

CatalogItem item(const QString& name, const QString& hsn, const QString& unit, qint64 priceMinor)
{
    CatalogItem i(name);
    i.hsn = hsn;
    i.unit = unit;
    i.priceMinor = priceMinor;
    i.taxBP = 1800;
    return i;
}

} // namespace

// Function statics: each is made once, on first use, and safely when two threads ask at once.
const QString& businessGSTIN()
{
    static const QString value = GSTIN::make(u"27", u"AAAPL1234C", u'1');
    return value;
}

const QString& monsoonGSTIN()
{
    static const QString value = GSTIN::make(u"27", u"AABCM5678D", u'1');
    return value;
}

const QString& saffronGSTIN()
{
    static const QString value = GSTIN::make(u"29", u"AACCS9012E", u'1');
    return value;
}

const QString& vendorGSTIN()
{
    static const QString value = GSTIN::make(u"27", u"AADCW3456F", u'1');
    return value;
}

const QString& vendorOtherStateGSTIN()
{
    static const QString value = GSTIN::make(u"07", u"AAECA7890G", u'1');
    return value;
}

Business business()
{
    Business b;
    b.name = u"Lotus & Line Studio"_s;
    b.address = u"4th floor, Old Mill Compound Lane\nLower Parel, Mumbai 400013"_s;
    b.stateCode = u"27"_s;
    b.country = u"IN"_s;
    b.email = u"hello@lotusandline.example"_s;
    b.phone = u"+91 98200 00000"_s;
    b.website = u"lotusandline.example"_s;
    b.regime = TaxRegime::gstIndia;
    b.taxID = businessGSTIN();
    b.taxName = u"GST"_s;
    b.taxIDLabel = u"GSTIN"_s;
    b.pan = u"AAAPL1234C"_s;
    b.lutReference = u"AD270926000123X"_s;
    b.homeCurrency = u"INR"_s;
    b.fyStartMonth = 4;
    b.defaultTaxBP = 1800;
    b.defaultDueDays = 15;
    b.bank = BankDetails { b.name, u"000123456789"_s, u"Example Bank, Lower Parel"_s, u"EXMP0000123"_s, u"EXMPINBB"_s,
        QString() };
    b.upiID = u"lotusandline@exmpbank"_s;
    b.showUPIQR = true;
    b.logoFile.reset();
    b.signatory = u"Authorised signatory"_s;
    b.terms = u"Payment within 15 days. Late payments may attract interest at 1.5% a month."_s;
    b.footer = u"Thank you for working with us."_s;
    b.roundTotals = true;
    b.accentHex = u"1E4A66"_s;
    b.receiptDateOrder = DateOrder::dmy;
    b.mileageRateMinor = 1000;
    b.distanceUnit = u"km"_s;
    return b;
}

Library demoLibrary(const Day& today)
{
    Library library; // the default categories, series and bank account stay
    library.business = business();
    library.onboarded = true;

    setRate(library, u"USD"_s, 84'120'000, today.addingDays(-3));
    setRate(library, u"EUR"_s, 91'450'000, today.addingDays(-3));
    setRate(library, u"GBP"_s, 108'300'000, today.addingDays(-10));

    library.clients = {
        client(u"Monsoon Tea Co."_s, u"Tara Menon"_s, u"accounts@monsoontea.example"_s,
            u"12 Ballard Estate\nFort, Mumbai 400001"_s, u"27"_s, u"IN"_s, monsoonGSTIN(), u"INR"_s),
        client(u"Saffron Labs Pvt Ltd"_s, u"Arjun Nair"_s, u"finance@saffronlabs.example"_s,
            u"88 Indiranagar 100 Ft Road\nBengaluru 560038"_s, u"29"_s, u"IN"_s, saffronGSTIN(), u"INR"_s),
        client(u"Harbor & Pine LLC"_s, u"Jordan Blake"_s, u"ap@harborandpine.example"_s,
            u"220 Pier Street, Suite 4\nPortland, OR 97209"_s, std::nullopt, u"US"_s, QString(), u"USD"_s),
        client(u"Kavya Shetty"_s, QString(), u"kavya.shetty@mail.example"_s, u"Baner, Pune 411045"_s, u"27"_s, u"IN"_s,
            QString(), u"INR"_s),
        client(u"Kestrel Studio GmbH"_s, u"Greta Lindner"_s, u"office@kestrelstudio.example"_s,
            u"Torstraße 140\n10119 Berlin"_s, std::nullopt, u"DE"_s, u"DE123456789"_s, u"EUR"_s),
    };
    library.items = {
        item(u"Brand identity system"_s, u"998391"_s, u"nos"_s, 12'000'000),
        item(u"Product UI design"_s, u"998314"_s, u"hrs"_s, 250'000),
        item(u"Editorial illustration"_s, u"998391"_s, u"nos"_s, 1'800'000),
        item(u"Design retainer (monthly)"_s, u"998391"_s, u"nos"_s, 7'500'000),
    };
    library.projects = {
        Project(u"Monsoon packaging refresh"_s, library.clients[0].id),
        Project(u"Saffron app v2"_s, library.clients[1].id),
    };

    const QUuid rebilledOn = SampleBuilder::addDocuments(library, today);
    SampleBuilder::addExpenses(library, today, rebilledOn);
    SampleBuilder::addRecurringRulesAndBankLines(library, today);
    TextRules::keep(library);
    return library;
}

} // namespace Fixtures
