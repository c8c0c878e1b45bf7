/*
 * Builds the one small library that the golden JSON file describes, value for value. Ids and times
 * of creation are set to fixed values, since anything fresh would make the written bytes differ
 * from run to run. The records refer to each other by these ids, so a number that is changed here
 * has to be changed wherever it is used, and in the golden file too.
 */
#include "ModelTestSupport.h"

namespace ModelTest {

Library smallLibrary()
{
    Library library;
    library.version = 1;
    library.onboarded = true;

    Business& business = library.business;
    business.name = u"Asha Traders"_s;
    // The line break in the address, like the slashes in the logo path and website below, gives
    // the writer something to escape.
    business.address = u"12 MG Road\nPune 411001"_s;
    business.stateCode = u"27"_s;
    business.email = u"asha@example.in"_s;
    business.taxID = u"27AAAAA0000A1Z5"_s;
    business.pan = u"AAAAA0000A"_s;
    business.bank.accountName = u"Asha Traders"_s;
    business.bank.accountNumber = u"001234567890"_s;
    business.bank.ifsc = u"HDFC0000123"_s;
    business.upiID = u"asha@upi"_s;
    business.logoFile = u"Assets/logo.png"_s;
    business.website = u"https://asha.example.in/"_s;

    Client client(u"Nimbus Labs"_s);
    client.id = fixedID(1);
    client.stateCode = u"29"_s;
    client.taxID = u"29AAAAA0000A1ZY"_s;
    // Zero is a value of its own here and must be written, unlike an absent one; the second client
    // leaves the field alone.
    client.dueDays = 0;
    client.notes = u"Pays by \"NEFT\"\tonly"_s;
    Client foreign(u"Globex Inc."_s);
    foreign.id = fixedID(2);
    foreign.country = u"US"_s;
    foreign.currency = u"USD"_s;
    library.clients = { client, foreign };

    // The first project belongs to client 1 and the second to none, so the optional reference
    // occurs both present and absent.
    library.projects = { Project(u"Website"_s, fixedID(1)), Project(u"Internal"_s) };
    library.projects[0].id = fixedID(3);
    library.projects[1].id = fixedID(4);

    CatalogItem item(u"Design hour"_s);
    item.id = fixedID(5);
    item.hsn = u"998391"_s;
    item.unit = u"hrs"_s;
    item.priceMinor = 250000;
    library.items = { item };

    // Replaces the default categories that a new Library brings along.
    library.categories = { Category(u"Travel"_s, u"airplane"_s, u"C0703A"_s, true),
        Category(u"Meals"_s, u"fork.knife"_s, u"A64B3C"_s, false) };
    library.categories[0].id = fixedID(6);
    library.categories[1].id = fixedID(7);

    Expense expense(Day(2025, 4, 1));
    expense.id = fixedID(8);
    expense.vendor = u"Caf\u00e9 Mocha / Baner"_s;
    expense.vendorTaxID = u"27BBBBB1111B1Z3"_s;
    // 118.00 in minor units, of which 1800 is tax; the split below adds up to it as 900 + 900.
    expense.amount = 11800;
    expense.tax = 1800;
    expense.taxSplit = { 900, 900, 0, 0 };
    expense.categoryID = fixedID(6);
    expense.projectID = fixedID(3);
    expense.method = PaymentMethod::pettyCash;
    expense.notes = u"Team lunch \u20b9 \U0001F35B"_s;
    Attachment receipt(u"Receipts/2025-04/2025-04-01-cafe.jpg"_s, u"IMG_0001.jpg"_s);
    receipt.id = fixedID(9);
    receipt.addedAt = utc(2025, 4, 1, 9, 31, 5);
    expense.attachments = { receipt };
    expense.ocrText = u"CAFE MOCHA\nTOTAL 118.00"_s;
    expense.bankTxnID = fixedID(14);
    expense.createdAt = utc(2025, 4, 1, 9, 30, 0);
    Expense trip(Day(2025, 4, 2));
    trip.id = fixedID(10);
    trip.kind = ExpenseKind::mileage;
    trip.vendor = u"Trip to Mumbai"_s;
    // Distance times rate: 150000 thousandths are 150, and 150 * 1000 gives 150000.
    trip.amount = 150000;
    trip.claimTax = false;
    trip.distanceMilli = 150000;
    trip.mileageRateMinor = 1000;
    trip.createdAt = utc(2025, 4, 2, 18, 0, 0);
    library.expenses = { expense, trip };

    Expense templateExpense(Day(2025, 1, 31));
    templateExpense.id = fixedID(11);
    templateExpense.vendor = u"Cloud hosting"_s;
    templateExpense.amount = 99900;
    templateExpense.method = PaymentMethod::card;
    templateExpense.recurringID = fixedID(12);
    templateExpense.createdAt = utc(2025, 1, 31, 12, 0, 0);
    RecurringExpense recurring(templateExpense, Frequency::monthly, Day(2025, 1, 31));
    recurring.id = fixedID(12);
    // A month has no 31st in April, so a monthly run that began on 31 January falls on the 30th.
    recurring.nextDate = Day(2025, 4, 30);
    library.recurring = { recurring };

    Document invoice(DocKind::invoice, Day(2025, 4, 3), Day(2025, 4, 18));
    invoice.id = fixedID(13);
    invoice.state = DocState::issued;
    invoice.number = u"INV/25-26/001"_s;
    invoice.seriesID = fixedID(20);
    invoice.clientID = fixedID(1);
    // Has to come after the client's fields are filled in, since the snapshot is made from the
    // client as it is at this point.
    invoice.billTo = PartySnapshot(client);
    invoice.seller
        = PartySnapshot(business.name, business.address, business.taxID, u"27"_s, business.country, business.email);
    invoice.placeOfSupply = u"29"_s;
    invoice.supply = SupplyType::interState;
    Line design(u"Design hour"_s, 2500, 250000, 1800);
    design.id = fixedID(15);
    design.hsn = u"998391"_s;
    design.unit = u"hrs"_s;
    // Bills expense 8 on to the client at its amount before tax: 11800 - 1800 = 10000.
    Line rebilled(u"Caf\u00e9 Mocha"_s, 1000, 10000, 0);
    rebilled.id = fixedID(16);
    rebilled.expenseID = fixedID(8);
    invoice.lines = { design, rebilled };
    Payment payment(Day(2025, 4, 10), 700000, 15000, PaymentMethod::bank);
    payment.id = fixedID(17);
    payment.reference = u"UTR 123/456"_s;
    payment.bankTxnID = fixedID(14);
    invoice.payments = { payment };
    invoice.sentOn = Day(2025, 4, 3);
    invoice.createdAt = utc(2025, 4, 3, 10, 15, 30);
    // Has no lines, payments or number, so a document with empty lists and absent optionals is
    // written beside the full one.
    Document estimate(DocKind::estimate, Day(2025, 4, 5), Day(2025, 5, 5));
    estimate.id = fixedID(18);
    estimate.currency = u"USD"_s;
    estimate.rateMicros = 83250000;
    estimate.lut = true;
    estimate.supply = SupplyType::exportLUT;
    estimate.clientID = fixedID(2);
    estimate.createdAt = utc(2025, 4, 5, 8, 0, 0);
    library.documents = { invoice, estimate };

    library.series = Library::defaultSeriesList();
    // Relies on the default list having three series, which get the ids 20 to 22; the invoice
    // above already refers to 20.
    for (int index = 0; index < 3; ++index)
        library.series[index].id = fixedID(20 + index);
    // Given out of order on purpose of the file's sorted keys: "2024" is written before "25-26".
    library.series[0].next = { { u"25-26"_s, 2 }, { u"2024"_s, 7 } };

    // The account itself is the default one of a new library; just its id is replaced, which the
    // bank line below refers to.
    library.accounts.first().id = fixedID(23);
    BankTransaction line(Day(2025, 4, 10), u"NEFT CR-NIMBUS LABS/INV 25-26/001"_s, 700000);
    line.id = fixedID(14);
    line.accountID = fixedID(23);
    line.balance = 1234567;
    line.reference = u"N123456"_s;
    line.source = u"statement-april.csv"_s;
    line.invoiceID = fixedID(13);
    line.paymentID = fixedID(17);
    line.counterparty = u"Nimbus Labs"_s;
    // A negative amount is money going out. This line leaves its optional links unset, in contrast
    // to the one above.
    BankTransaction fee(Day(2025, 4, 11), u"SMS charges"_s, -1770);
    fee.id = fixedID(24);
    fee.ignored = true;
    library.transactions = { line, fee };

    CategoryRule rule(u"uber"_s, fixedID(6));
    rule.id = fixedID(25);
    library.rules = { rule };
    library.rates = { FXRate(u"USD"_s, 83250000, Day(2025, 4, 1)) };
    return library;
}

} // namespace ModelTest
