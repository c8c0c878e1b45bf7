#include "SampleBooks.h"
#include "SampleBuilder.h"
#include "SampleReceipts.h"

#include "Books/Expenses.h"
#include "Tax/GSTIN.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures::SampleBuilder {

namespace {

// Days from the day a sample receipt is dated to today, or 0 when the receipt's day is not before
// today: the expense then falls on today.
qint64 daysSince(const Day& receiptDay, const Day& today)
{
    return std::max<qint64>(0, receiptDay.daysUntil(today));
}

QList<ExpenseArgs> monthlyBills(qint64 n)
{
    return {
        { .daysAgo = n - 6,
            .vendor = u"Deskwarren Coworking"_s,
            .amount = 1'416'000,
            .tax = 216'000,
            .category = u"Rent & utilities"_s,
            .method = PaymentMethod::bank,
            .gstin = deskwarrenGSTIN() },
        { .daysAgo = n - 3,
            .vendor = u"Artivex"_s,
            .amount = 6495,
            .category = u"Software & subscriptions"_s,
            .method = PaymentMethod::card,
            .currency = u"USD"_s,
            .rate = 83'900'000,
            .notes = u"Artivex Suite"_s },
        { .daysAgo = n,
            .vendor = u"Linkora Broadband"_s,
            .amount = 117'900,
            .tax = 17'985,
            .category = u"Internet & phone"_s,
            .gstin = GSTIN::make(u"27", u"AABCB1111H", u'1') },
    };
}

QList<ExpenseArgs> oneOffExpenses(const Library& library, const Day& today)
{
    const QUuid monsoon = library.clients.at(0).id;
    const QUuid saffron = library.clients.at(1).id;
    std::optional<QUuid> firstProject;
    if (!library.projects.isEmpty())
        firstProject = library.projects.first().id;
    return {
        { .daysAgo = 3,
            .vendor = u"Wirefold"_s,
            .amount = 1800,
            .category = u"Software & subscriptions"_s,
            .method = PaymentMethod::card,
            .currency = u"USD"_s,
            .rate = 84'120'000 },
        { .daysAgo = 4, .vendor = u"Cabvio"_s, .amount = 48'600, .category = u"Local transport"_s },
        { .daysAgo = daysSince(Day(2026, 10, 14), today),
            .vendor = u"Kettlewick Lower Parel"_s,
            .amount = 64'000,
            .tax = 3048,
            .category = u"Meals"_s,
            .gstin = vendorGSTIN() },
        { .daysAgo = 9,
            .vendor = airlineVendor.toString(),
            .amount = 718'200,
            .tax = 34'200,
            .category = u"Travel"_s,
            .method = PaymentMethod::card,
            .gstin = GSTIN::make(u"07", u"AAKCA9345T", u'1'),
            .billTo = saffron,
            .notes = u"BOM–BLR client workshop"_s },
        { .daysAgo = 9,
            .vendor = u"Tamarind Crest Hotel, Bengaluru"_s,
            .amount = 560'000,
            .tax = 60'000,
            .category = u"Travel"_s,
            .method = PaymentMethod::card,
            .gstin = GSTIN::make(u"29", u"AAECL2222J", u'1'),
            .billTo = saffron },
        { .daysAgo = daysSince(Day(2026, 10, 3), today),
            .vendor = u"Voltmart"_s,
            .amount = 1'239'000,
            .tax = 189'000,
            .category = u"Equipment"_s,
            .method = PaymentMethod::card,
            .gstin = vendorOtherStateGSTIN(),
            .notes = u"Drawing tablet"_s },
        { .daysAgo = 22,
            .vendor = u"Nibwell Stationery"_s,
            .amount = 118'000,
            .tax = 18'000,
            .category = u"Office & supplies"_s,
            .gstin = GSTIN::make(u"27", u"AAHFN7123R", u'1') },
        { .daysAgo = 27,
            .vendor = u"Promyx Ads"_s,
            .amount = 590'000,
            .tax = 90'000,
            .category = u"Marketing"_s,
            .method = PaymentMethod::card,
            .gstin = GSTIN::make(u"29", u"AACCG3333K", u'1') },
        { .daysAgo = 33, .vendor = u"Bykko"_s, .amount = 21'200, .category = u"Local transport"_s },
        { .daysAgo = 48,
            .vendor = u"Ledgerwise & Associates"_s,
            .amount = 1'180'000,
            .tax = 180'000,
            .category = u"Professional fees"_s,
            .method = PaymentMethod::bank,
            .gstin = GSTIN::make(u"27", u"AAFFM4444L", u'1') },
        { .daysAgo = 61,
            .vendor = u"Gigabay Store, BKC"_s,
            .amount = 18'990'000,
            .tax = 2'896'780,
            .category = u"Equipment"_s,
            .method = PaymentMethod::card,
            .gstin = GSTIN::make(u"27", u"AAACA5555M", u'1'),
            .notes = u"Corvex 14 laptop"_s },
        { .daysAgo = 66, .vendor = u"Dabbago"_s, .amount = 84'500, .tax = 4024, .category = u"Meals"_s },
        { .daysAgo = 84,
            .vendor = u"Presspot"_s,
            .amount = 354'000,
            .tax = 54'000,
            .category = u"Marketing"_s,
            .gstin = GSTIN::make(u"27", u"AAJCP8234S", u'1'),
            .billTo = monsoon,
            .notes = u"Packaging proofs"_s,
            .project = firstProject },
        { .daysAgo = 101,
            .vendor = u"Bank charges"_s,
            .amount = 59'000,
            .tax = 9000,
            .category = u"Bank & payment fees"_s,
            .method = PaymentMethod::bank },
    };
}

// An 84 km drive to a client, billable to it, at the business's rate.
Expense mileageTrip(const Library& library, const Day& today)
{
    Expense trip(today.addingDays(-16));
    trip.kind = ExpenseKind::mileage;
    trip.vendor = u"Drive to Monsoon Tea factory"_s;
    trip.distanceMilli = 84'000;
    trip.mileageRateMinor = library.business.mileageRateMinor;
    trip.amount = mileageAmount(trip.distanceMilli, trip.mileageRateMinor);
    trip.categoryID = categoryID(library, u"Mileage"_s);
    trip.method = PaymentMethod::cash;
    trip.claimTax = false;
    trip.billable = true;
    trip.clientID = library.clients.at(0).id;
    return trip;
}

} // namespace

QString deskwarrenGSTIN()
{
    return GSTIN::make(u"27", u"AAGCD6012Q", u'1');
}

std::optional<QUuid> categoryID(const Library& library, const QString& name)
{
    for (const Category& category : library.categories) {
        if (category.name == name)
            return category.id;
    }
    return std::nullopt;
}

Expense expense(const Library& library, const Day& today, const ExpenseArgs& args)
{
    Expense e(today.addingDays(-args.daysAgo));
    e.vendor = args.vendor;
    e.amount = args.amount;
    e.tax = args.tax;
    e.categoryID = categoryID(library, args.category);
    e.method = args.method;
    e.vendorTaxID = args.gstin;
    e.currency = args.currency;
    e.rateMicros = args.rate;
    e.notes = args.notes;
    const std::optional<Category> category = library.category(e.categoryID);
    e.claimTax = e.tax > 0 && (!category || category->claimsTax);
    if (args.billTo) {
        e.billable = true;
        e.clientID = args.billTo;
    }
    e.projectID = args.project;
    splitTax(library, e);
    return e;
}

void addExpenses(Library& library, const Day& today, const QUuid& rebilledOn)
{
    QList<Expense> made;
    for (qint64 n = 11; n <= 191; n += 30) {
        for (const ExpenseArgs& bill : monthlyBills(n))
            made.append(expense(library, today, bill));
    }
    for (const ExpenseArgs& oneOff : oneOffExpenses(library, today))
        made.append(expense(library, today, oneOff));
    made.append(mileageTrip(library, today));

    RecordList<Expense> stored;
    for (const Expense& e : made) {
        if (e.date <= today)
            stored.append(e);
    }
    for (Expense& e : stored) {
        if (e.vendor == u"Presspot") {
            e.rebilledInvoiceID = rebilledOn;
            break;
        }
    }
    library.expenses = stored;
}

} // namespace Fixtures::SampleBuilder
