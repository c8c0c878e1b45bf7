/*
 * Builds a whole set of books in memory from a size and a seed. One Dice makes the draws, and
 * small text helpers turn them into tax IDs, notes, file names and receipt text. The parts are
 * built in the order they refer to each other: clients before projects, bank lines before the
 * expenses and payments that point at them, catalogue items before document lines. Expenses,
 * documents and bank lines are spread evenly over the financial years, so each list comes out in
 * date order.
 */
#include "LargeLibrary.h"

#include "Money/MoneyMath.h"
#include "Tax/GSTIN.h"

#include <QStringList>
#include <array>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every choice of the builder comes from this one seeded generator.
class Dice {
public:
    // The standard fixes this engine's output for a given seed, and the draws below use a plain
    // remainder because the standard distributions may differ from one library to another.
    explicit Dice(quint64 seed)
        : m_engine(seed)
    {
    }

    quint64 raw() { return m_engine(); }
    // 0 to count − 1.
    qint64 below(qint64 count) { return count <= 1 ? 0 : qint64(m_engine() % quint64(count)); }
    // Both ends are included: between(1, 8) adds 1 to a draw of 0 to 7. When high is not above
    // low, the result is low and nothing is drawn.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    // A draw of 0 to 99 is compared with percent, so chance(12) holds for the twelve values 0 to
    // 11.
    bool chance(int percent) { return below(100) < percent; }
    // Returns a reference into the list, which holds only as long as the list is neither changed
    // nor destroyed.
    template <typename List>
    const typename List::value_type& pick(const List& list)
    {
        // The list must not be empty: below answers 0 for a count of 0, and there is no element 0
        // to return.
        return list.at(below(list.size()));
    }

    // Random ids come from the seeded engine because QUuid::createUuid would give new ones on
    // every run.
    QUuid uuid()
    {
        // The low 16 bits of this half become the third group of the id, whose top four bits must
        // read 4.
        const quint64 high = (m_engine() & ~quint64(0xF000)) | 0x4000; // version 4
        // The top two bits of this half are set to binary 10, so its first byte lies between 0x80
        // and 0xBF.
        const quint64 low = (m_engine() & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60); // variant 1
        return QUuid(uint(high >> 32), ushort(high >> 16), ushort(high), uchar(low >> 56), uchar(low >> 48),
            uchar(low >> 40), uchar(low >> 32), uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
    }

private:
    std::mt19937_64 m_engine;
};

// The length and order of these word lists are part of the result: pick takes a remainder by the
// size, so adding or moving a word changes the library a seed gives.
const QStringList kVendorWords = { u"Sharma"_s, u"Mehta"_s, u"Iyer"_s, u"Kapoor"_s, u"Reddy"_s, u"Patel"_s, u"Nair"_s,
    u"Gupta"_s, u"Bose"_s, u"Joshi"_s, u"Deccan"_s, u"Coastal"_s, u"Metro"_s, u"Sunrise"_s, u"Lotus"_s, u"Ganga"_s,
    u"Everest"_s, u"Orchid"_s, u"Silverline"_s, u"Bluebird"_s, u"Saffron"_s, u"Banyan"_s };
const QStringList kVendorKinds = { u"Traders"_s, u"Stationers"_s, u"Electronics"_s, u"Caterers"_s, u"Travels"_s,
    u"Enterprises"_s, u"Software Pvt Ltd"_s, u"Print House"_s, u"Telecom"_s, u"Fuel Station"_s, u"Book Depot"_s,
    u"Cafe"_s, u"Hardware & Paints"_s, u"Cloud Services LLP"_s, u"Courier Services"_s };
const QStringList kBrands = { u"Amazon Web Services"_s, u"Google Workspace"_s, u"Swiggy"_s, u"Zomato"_s,
    u"Uber India"_s, u"Ola Cabs"_s, u"IndiGo Airlines"_s, u"Indian Railways IRCTC"_s, u"Airtel Broadband"_s,
    u"Jio Fiber"_s, u"Adobe Systems"_s, u"Notion Labs"_s, u"GitHub"_s, u"Croma Retail"_s, u"Reliance Digital"_s };
const QStringList kCities = { u"Pune"_s, u"Mumbai"_s, u"Bengaluru"_s, u"Chennai"_s, u"Hyderabad"_s, u"New Delhi"_s,
    u"Kolkata"_s, u"Ahmedabad"_s, u"Jaipur"_s, u"Kochi"_s };
const QStringList kStreets = { u"MG Road"_s, u"FC Road"_s, u"Linking Road"_s, u"Brigade Road"_s, u"Anna Salai"_s,
    u"Park Street"_s, u"Banjara Hills Road No. 12"_s, u"Connaught Place"_s, u"Baner Road"_s };
const QStringList kItems = { u"Coffee"_s, u"Veg sandwich"_s, u"A4 paper ream"_s, u"Printer toner"_s, u"USB-C cable"_s,
    u"Notebook"_s, u"Taxi fare"_s, u"Parking"_s, u"Petrol"_s, u"Monthly plan"_s, u"Cloud hosting"_s,
    u"Domain renewal"_s, u"Team lunch"_s, u"Courier charges"_s, u"Whiteboard markers"_s };
const QStringList kServices = { u"Website design"_s, u"Mobile app development"_s, u"Consulting hours"_s,
    u"Annual maintenance contract"_s, u"Content writing"_s, u"SEO retainer"_s, u"Logo and brand kit"_s,
    u"Hosting and support"_s, u"Training workshop"_s, u"Data migration"_s };
const QStringList kNoteWords = { u"for"_s, u"the"_s, u"client"_s, u"meeting"_s, u"project"_s, u"office"_s,
    u"reimbursed"_s, u"quarterly"_s, u"travel"_s, u"review"_s, u"approved"_s, u"by"_s, u"team"_s, u"site"_s, u"visit"_s,
    u"invoice"_s, u"pending"_s, u"advance"_s, u"paid"_s, u"in"_s, u"cash"_s, u"receipt"_s };
const QStringList kBankPrefixes
    = { u"UPI/DR/"_s, u"UPI/CR/"_s, u"NEFT CR-"_s, u"IMPS/P2A/"_s, u"POS "_s, u"ACH D- "_s, u"ATW-"_s };
// State codes as a GSTIN begins with them. "27" is the business's own state, which is what gives
// some clients intra-state supplies.
const QStringList kStates = { u"27"_s, u"29"_s, u"33"_s, u"36"_s, u"07"_s, u"19"_s, u"24"_s, u"08"_s, u"32"_s };
const QStringList kCurrencies = { u"USD"_s, u"EUR"_s, u"GBP"_s, u"AED"_s, u"SGD"_s };
// Rates in basis points, 1800 being 18%. Zero stays last because catalogue items draw from the
// first four only, while expenses draw from all five.
const std::array<qint64, 5> kRates = { 1800, 1200, 500, 2800, 0 };

// Kept as text, since the first digits may be zeros that a number would lose.
QString digitsOf(Dice& dice, int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text += QChar(char16_t(u'0' + dice.below(10)));
    return text;
}

QString lettersOf(Dice& dice, int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text += QChar(char16_t(u'A' + dice.below(26)));
    return text;
}

// The middle part has the shape of a PAN: five letters, four digits and a letter.
QString gstin(Dice& dice)
{
    return GSTIN::make(dice.pick(kStates), lettersOf(dice, 5) + digitsOf(dice, 4) + lettersOf(dice, 1), u'1');
}

// A count of 0 gives an empty text, which is why the first letter is checked for before it is made
// a capital.
QString words(Dice& dice, qint64 count)
{
    QStringList list;
    for (qint64 index = 0; index < count; ++index)
        list.append(dice.pick(kNoteWords));
    QString text = list.join(u' ');
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A run of other characters becomes a single hyphen, because one is added only when the text does
// not already end in one: "Sharma Hardware & Paints" gives "sharma-hardware-paints". The cut at 40
// characters keeps file names short.
QString slug(const QString& text)
{
    QString slug;
    for (QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            slug += c;
        else if (!slug.endsWith(u'-'))
            slug += u'-';
    }
    return slug.left(40);
}

// Expects an amount that is not negative. 123405 gives "1234.05", and 5 gives "0.05" thanks to the
// padding of the last two digits.
QString amountText(qint64 minor)
{
    return QString::number(minor / 100) + u'.' + QString::number(minor % 100).rightJustified(2, u'0');
}

// The text a receipt's recognition gives: header, address, GSTIN, items, totals and the footer.
QString receiptText(Dice& dice, const Expense& expense)
{
    // The vendor, tax ID, date, amounts and payment method are read from the expense, so they must
    // be set before this is called.
    QStringList lines;
    lines << expense.vendor.toUpper() << dice.pick(kStreets) + u", "_s + dice.pick(kCities)
          << u"Ph: +91 "_s + digitsOf(dice, 10);
    if (!expense.vendorTaxID.isEmpty())
        lines << u"GSTIN: "_s + expense.vendorTaxID;
    lines << u"TAX INVOICE"_s
          << u"Bill No: "_s + digitsOf(dice, 6) + u"   Date: "_s + expense.date.formatted(u"dd/MM/yyyy")
          << u"--------------------------------"_s;
    // The items are drawn on their own and do not add up to the totals printed below them, which
    // come from the expense.
    const qint64 itemCount = dice.between(1, 8);
    for (qint64 index = 0; index < itemCount; ++index) {
        lines << dice.pick(kItems).toUpper() + u"  "_s + QString::number(dice.between(1, 4)) + u" x "_s
                + amountText(dice.between(2000, 90000));
    }
    lines << u"--------------------------------"_s << u"SUB TOTAL        "_s + amountText(expense.amount - expense.tax)
          << u"CGST 9%          "_s + amountText(expense.taxSplit.cgst)
          << u"SGST 9%          "_s + amountText(expense.taxSplit.sgst)
          << u"IGST             "_s + amountText(expense.taxSplit.igst)
          << u"GRAND TOTAL      "_s + amountText(expense.amount) << u"Paid by "_s + title(expense.method)
          << u"Thank you! Visit again."_s;
    return lines.join(u'\n');
}

// The time falls between 08:00:00 and 21:59:59 UTC, so the instant keeps the day's date in UTC.
QDateTime instantOn(Dice& dice, const Day& day)
{
    // Whole seconds only, as the library file keeps them.
    return QDateTime(
        day.date().date(), QTime(int(dice.between(8, 21)), int(dice.below(60)), int(dice.below(60))), Qt::UTC);
}

// The last possible day is first plus days − 1: 90 days from 31 December 2024 end on 30 March
// 2025.
Day dayWithin(Dice& dice, const Day& first, qint64 days)
{
    return first.addingDays(dice.below(days));
}

} // namespace

Library makeLargeLibrary(const LargeLibrarySize& size)
{
    // Everything below shares this one sequence, so a draw added, removed or moved changes all
    // that is drawn after it.
    Dice dice(size.seed);
    Library library;
    // Ten years give 1 April 2015 as the first day, since the year that starts in April 2024
    // counts as one of them.
    const Day first(2024 - size.years + 1, 4, 1);
    const Day last(2025, 3, 31);
    // The 1 counts the last day as well; ten years make 3653 days, three of them leap days.
    const qint64 span = first.daysUntil(last) + 1;

    // Fresh ids everywhere, so that the same seed gives the same library.
    for (Category& category : library.categories)
        category.id = dice.uuid();
    for (NumberSeries& series : library.series)
        series.id = dice.uuid();
    library.accounts.first().id = dice.uuid();
    library.onboarded = true;

    Business& business = library.business;
    business.name = u"Saffron Pixel Studio LLP"_s;
    business.address = u"Office 402, Lotus Business Park\nBaner Road, Baner\nPune, Maharashtra 411045"_s;
    // Must agree with the first two digits of the GSTIN below. The documents compare it with the
    // client's state to choose the kind of supply.
    business.stateCode = u"27"_s;
    business.email = u"accounts@saffronpixel.in"_s;
    business.phone = u"+91 20 4123 5678"_s;
    business.website = u"https://saffronpixel.in"_s;
    // Contains the same PAN as the next field, so the two change together.
    business.taxID = GSTIN::make(u"27", u"ABCFS1234K", u'1');
    business.pan = u"ABCFS1234K"_s;
    business.lutReference = u"AD270324012345X"_s;
    business.bank = { u"Saffron Pixel Studio LLP"_s, u"50200012345678"_s, u"HDFC Bank, Baner Branch"_s,
        u"HDFC0001234"_s, u"HDFCINBBXXX"_s, QString() };
    business.upiID = u"saffronpixel@hdfcbank"_s;
    business.logoFile = u"Assets/logo.png"_s;
    business.terms = u"Payment due within 15 days of the invoice date. Please quote the invoice number with your "
                     u"payment. Interest at 18% a year applies to payments received after the due date."_s;

    for (qint64 index = 0; index < 300; ++index) {
        Client client(dice.pick(kVendorWords) + u' ' + dice.pick(kVendorWords) + u' ' + dice.pick(kVendorKinds));
        client.id = dice.uuid();
        client.contact = dice.pick(kVendorWords) + u" Kumar"_s;
        client.email = u"accounts"_s + QString::number(index) + u"@example.in"_s;
        client.phone = u"+91 "_s + digitsOf(dice, 10);
        client.address = dice.pick(kStreets) + u'\n' + dice.pick(kCities) + u' ' + digitsOf(dice, 6);
        // About one client in eight is abroad. These get a currency but no state code, and the
        // document loop relies on that difference when it chooses the supply.
        if (dice.chance(12)) {
            client.country = u"US"_s;
            client.currency = dice.pick(kCurrencies);
            // An EIN as it is written, a tax ID the books keep as a code: no blank.
            const QString ein = digitsOf(dice, 9);
            // Nine digits such as 123456789 become "12-3456789".
            client.taxID = ein.left(2) + u'-' + ein.mid(2);
        } else {
            client.taxID = gstin(dice);
            // Taken from the GSTIN just made, so that the state and the tax ID cannot disagree.
            client.stateCode = client.taxID.left(2);
        }
        // The other clients keep the due days a new Client has.
        if (dice.chance(30))
            client.dueDays = dice.pick(QList<qint64> { 0, 7, 30, 45 });
        client.notes = dice.chance(40) ? words(dice, dice.between(5, 25)) : QString();
        client.archived = dice.chance(10);
        library.clients.append(client);
    }
    for (qint64 index = 0; index < 200; ++index) {
        // About one project in five has no client.
        Project project(dice.pick(kServices) + u" \u2013 "_s + dice.pick(kCities),
            dice.chance(80) ? std::optional(dice.pick(library.clients).id) : std::nullopt);
        project.id = dice.uuid();
        project.archived = dice.chance(30);
        library.projects.append(project);
    }
    for (qint64 index = 0; index < 150; ++index) {
        CatalogItem item(dice.pick(kServices));
        item.id = dice.uuid();
        item.detail = words(dice, dice.between(0, 12));
        item.hsn = u"9983"_s + digitsOf(dice, 2);
        item.unit = dice.chance(50) ? u"hrs"_s : u"nos"_s;
        // In minor units, from 5,000.00 to 500,000.00 in steps of 100.00.
        item.priceMinor = dice.between(50, 5000) * 10000;
        // The bound of 4 leaves out the zero rate at the end of the table, so every catalogue item
        // is taxed.
        item.taxBP = kRates[size_t(dice.below(4))];
        library.items.append(item);
    }
    for (qint64 index = 0; index < 50; ++index) {
        // The rule's text is the start of a brand name, and the same brands turn up in the bank
        // lines and among the vendors. A name shorter than the drawn length is taken whole.
        CategoryRule rule(dice.pick(kBrands).left(int(dice.between(4, 10))), dice.pick(library.categories).id);
        rule.id = dice.uuid();
        library.rules.append(rule);
    }
    // One rate for each currency, in millionths: 83'500'000 stands for 83.5. Each is dated within
    // the 90 days before the last day.
    for (qsizetype index = 0; index < kCurrencies.size(); ++index)
        library.rates.append(FXRate(kCurrencies[index], dice.between(3, 110) * 1'000'000 + dice.below(1'000'000),
            dayWithin(dice, last.addingDays(-90), 90)));
    // A second account without lines: the bank lines below all go to the first.
    library.accounts.append(BankAccount(u"Savings account"_s, u"INR"_s));
    library.accounts.last().id = dice.uuid();

    // Bank lines first, so that expenses and payments can point at them.
    library.transactions.reserve(size.bankLines);
    qint64 balance = 25'000'000;
    for (qint64 index = 0; index < size.bankLines; ++index) {
        const Day day = first.addingDays(index * span / std::max<qint64>(1, size.bankLines));
        const bool credit = dice.chance(30);
        // Money in is positive and money out negative, so the running balance is a plain sum.
        const qint64 amount = credit ? dice.between(5000, 20'000'000) : -dice.between(1000, 3'000'000);
        balance += amount;
        // Half the lines name a brand, the others a vendor word in capitals.
        const QString party = dice.chance(50) ? dice.pick(kBrands) : dice.pick(kVendorWords).toUpper();
        BankTransaction line(day,
            dice.pick(kBankPrefixes) + digitsOf(dice, 12) + u'/' + party + u'/' + lettersOf(dice, 4) + u"0"_s
                + digitsOf(dice, 6) + u"/Payment for "_s + words(dice, dice.between(1, 5)),
            amount);
        line.id = dice.uuid();
        line.accountID = library.accounts.first().id;
        // The amount has already been added, so this is the balance after the line, as a statement
        // prints it.
        line.balance = balance;
        line.reference = dice.chance(70) ? digitsOf(dice, 12) : QString();
        line.source = u"statement-"_s + day.monthKey() + u".csv"_s;
        line.ignored = dice.chance(3);
        // For the other four lines in five the party appears only inside the description.
        if (dice.chance(20))
            line.counterparty = party;
        library.transactions.append(line);
    }

    library.expenses.reserve(size.expenses);
    // Drawing vendors from a fixed pool makes the same names come back over the years. The lambda
    // takes dice by reference, as a copy would leave the main sequence where it was and its
    // numbers would be drawn again.
    const QStringList vendorPool = [&dice] {
        QStringList pool = kBrands;
        for (int index = 0; index < 800; ++index)
            pool.append(dice.pick(kVendorWords) + u' ' + dice.pick(kVendorKinds));
        return pool;
    }();
    for (qint64 index = 0; index < size.expenses; ++index) {
        const Day day = first.addingDays(index * span / std::max<qint64>(1, size.expenses));
        Expense expense(day);
        expense.id = dice.uuid();
        expense.vendor = dice.pick(vendorPool);
        // Set before the tax is split, because the split reads the vendor's state from this ID.
        if (dice.chance(60))
            expense.vendorTaxID = gstin(dice);
        expense.kind = dice.chance(5) ? ExpenseKind::mileage : ExpenseKind::regular;
        if (expense.kind == ExpenseKind::mileage) {
            // Replaces the vendor drawn above. That draw is made for both kinds of expense.
            expense.vendor = u"Trip to "_s + dice.pick(kCities);
            expense.distanceMilli = dice.between(2'000, 400'000);
            expense.mileageRateMinor = 1000;
            // The distance is in thousandths and the rate is per whole unit, hence the division by
            // 1000: 12'500 at a rate of 1000 gives 12'500 minor units, or 125.00.
            expense.amount = MoneyMath::mulDiv(expense.distanceMilli, expense.mileageRateMinor, 1000);
            expense.claimTax = false;
        } else {
            expense.amount = dice.between(1000, 5'000'000);
            const qint64 rate = kRates[size_t(dice.below(kRates.size()))];
            // The amount already includes the tax, so the tax is rate / (10000 + rate) of it:
            // 118'000 at 1800 holds 118'000 × 1800 / 11'800 = 18'000, leaving 100'000 before tax.
            expense.tax = MoneyMath::mulDiv(expense.amount, rate, 10000 + rate);
            expense.taxSplit = TaxSplit::fromPaid(
                expense.tax, GSTIN::stateCode(expense.vendorTaxID), business.supplierState(), true);
        }
        // Only the currency and its rate change here; the amount and tax drawn above stand as they
        // are, now in that currency.
        if (dice.chance(4)) {
            expense.currency = dice.pick(kCurrencies);
            expense.rateMicros = dice.between(3, 110) * 1'000'000;
        }
        if (dice.chance(90))
            expense.categoryID = dice.pick(library.categories).id;
        if (dice.chance(20))
            expense.projectID = dice.pick(library.projects).id;
        if (dice.chance(15))
            expense.clientID = dice.pick(library.clients).id;
        expense.method = allCases<PaymentMethod>().at(dice.below(allCases<PaymentMethod>().size()));
        // Only an expense with a client can be billable, and without one no chance is drawn.
        expense.billable = expense.clientID && dice.chance(60);
        // The documents are built later, so this is a fresh id and not that of an invoice in this
        // library.
        if (expense.billable && dice.chance(50))
            expense.rebilledInvoiceID = dice.uuid();
        if (dice.chance(40))
            expense.notes = words(dice, dice.between(3, 20));
        // Mileage has no receipt, and one regular expense in ten goes without. Only paths and
        // names are recorded; no file is written.
        if (expense.kind == ExpenseKind::regular && dice.chance(90)) {
            const qint64 files = dice.chance(12) ? 2 : 1;
            for (qint64 file = 0; file < files; ++file) {
                const bool pdf = dice.chance(30);
                const QString extension = pdf ? u"pdf"_s : u"jpg"_s;
                // The "-2" keeps the second file of an expense apart from the first, as both share
                // the day and the vendor.
                Attachment attachment(u"Receipts/"_s + day.monthKey() + u'/' + day.iso() + u'-' + slug(expense.vendor)
                        + (file > 0 ? u"-2"_s : QString()) + u'.' + extension,
                    pdf ? u"Invoice_"_s + digitsOf(dice, 8) + u".pdf"_s
                        : u"IMG_"_s + day.iso().remove(u'-') + u'_' + digitsOf(dice, 6) + u".jpg"_s);
                attachment.id = dice.uuid();
                attachment.addedAt = instantOn(dice, day);
                expense.attachments.append(attachment);
            }
            // Comes after the vendor, the amounts and the payment method, all of which the text
            // repeats.
            if (dice.chance(85))
                expense.ocrText = receiptText(dice, expense);
        }
        if (dice.chance(3))
            expense.recurringID = dice.uuid();
        // The link is written on both sides. A line that is already taken is left alone and the
        // expense stays unlinked, so no bank line belongs to two expenses. Dates and amounts are
        // not matched.
        if (dice.chance(30)) {
            BankTransaction& line = library.transactions[dice.below(library.transactions.size())];
            if (!line.expenseID && !line.paymentID) {
                line.expenseID = expense.id;
                expense.bankTxnID = line.id;
            }
        }
        expense.createdAt = instantOn(dice, day);
        library.expenses.append(expense);
    }

    for (qint64 index = 0; index < 20; ++index) {
        // A copy, so clearing the receipts and their text below leaves the original expense as it
        // was.
        Expense templateExpense = dice.pick(library.expenses);
        templateExpense.attachments.clear();
        templateExpense.ocrText.reset();
        const Day start = dayWithin(dice, last.addingDays(-365), 365);
        RecurringExpense recurring(
            templateExpense, allCases<Frequency>().at(dice.below(allCases<Frequency>().size())), start);
        recurring.id = dice.uuid();
        recurring.paused = dice.chance(20);
        // The end may lie beyond the last day of the books; the other templates have no end date.
        if (dice.chance(30))
            recurring.endDate = start.addingDays(dice.between(100, 700));
        library.recurring.append(recurring);
    }

    library.documents.reserve(size.documents);
    // One map for each kind of document, from financial year to the next free number. The enum
    // value of the kind is the index here and in library.series, so both depend on its order.
    QMap<QString, qint64> counters[3];
    for (qint64 index = 0; index < size.documents; ++index) {
        const Day issue = first.addingDays(index * span / std::max<qint64>(1, size.documents));
        // A single draw decides the kind: 0 to 79 an invoice, 80 to 89 an estimate, 90 to 99 a
        // credit note.
        const qint64 roll = dice.below(100);
        const DocKind kind = roll < 80 ? DocKind::invoice : roll < 90 ? DocKind::estimate : DocKind::creditNote;
        // The 15 days match the terms printed on the document; the client's own due days are not
        // used.
        Document document(kind, issue, issue.addingDays(kind == DocKind::estimate ? 30 : 15));
        document.id = dice.uuid();
        const Client& client = dice.pick(library.clients);
        document.clientID = client.id;
        document.currency = client.currency;
        // The rupee's rate is exactly one in millionths. Other currencies get a whole rate drawn
        // for this document, not the one in library.rates.
        document.rateMicros = client.currency == u"INR"_s ? 1'000'000 : dice.between(3, 110) * 1'000'000;
        document.placeOfSupply = client.stateCode;
        // Foreign clients are tested first, because they have no state code to compare.
        document.supply = client.isForeign()         ? SupplyType::exportLUT
            : client.stateCode == business.stateCode ? SupplyType::intraState
                                                     : SupplyType::interState;
        document.terms = business.terms;
        document.notes = dice.chance(30) ? words(dice, dice.between(5, 30)) : QString();
        document.reference = dice.chance(40) ? u"PO-"_s + digitsOf(dice, 6) : QString();
        const qint64 lineCount = dice.between(1, 5);
        for (qint64 line = 0; line < lineCount; ++line) {
            const CatalogItem& item = dice.pick(library.items);
            Line entry(item.name, dice.between(1, 40) * 500, item.priceMinor, item.taxBP);
            entry.id = dice.uuid();
            // The item's texts are copied into the line rather than looked up through the
            // catalogue.
            entry.detail = item.detail;
            entry.hsn = item.hsn;
            entry.unit = item.unit;
            // In basis points, so from 1% to 20%.
            if (dice.chance(10))
                entry.discountBP = dice.between(1, 20) * 100;
            document.lines.append(entry);
        }
        // The remaining one in ten keep the state of a new document and get no number, party
        // snapshots or payments.
        if (dice.chance(90)) {
            NumberSeries& series = library.series[qsizetype(kind)];
            const QString period = issue.financialYear(4).shortLabel();
            // Numbering starts at 1 in each financial year. Issue dates never go backwards in this
            // loop, so within a year the numbers rise with the dates.
            const qint64 counter = counters[qsizetype(kind)].value(period, 1);
            counters[qsizetype(kind)][period] = counter + 1;
            // Leaves the series at the number after the last one used, so that a document added
            // later does not repeat it.
            series.next[period] = counter + 1;
            document.seriesID = series.id;
            // Only the text before the pattern's first brace is used. Padding is to at least three
            // digits and cuts nothing: 7 gives "007" and 1234 stays "1234".
            document.number = series.pattern.left(series.pattern.indexOf(u'{')) + period + u'/'
                + QString::number(counter).rightJustified(3, u'0');
            // Half the numbered estimates are accepted; about three in a hundred of the other
            // documents are void.
            document.state = kind == DocKind::estimate ? (dice.chance(50) ? DocState::accepted : DocState::issued)
                                                       : (dice.chance(3) ? DocState::void_ : DocState::issued);
            document.billTo = PartySnapshot(client);
            document.seller = PartySnapshot(business.name, business.address, business.taxID, business.supplierState(),
                business.country, business.email);
            document.sentOn = issue.addingDays(dice.below(3));
            // Day 16 is the first on which an invoice due after 15 days is late.
            if (dice.chance(20)) {
                document.remindersSent = dice.between(1, 3);
                document.lastReminder = issue.addingDays(dice.between(16, 40));
            }
            // Payments are drawn without looking at the document's total, so an invoice may end up
            // partly paid or overpaid.
            if (kind == DocKind::invoice && dice.chance(85)) {
                const qint64 payments = dice.chance(15) ? 2 : 1;
                for (qint64 payment = 0; payment < payments; ++payment) {
                    Payment received(issue.addingDays(dice.between(3, 40)), dice.between(100, 500'000) * 100,
                        dice.chance(20) ? dice.between(10, 5000) * 100 : 0, PaymentMethod::bank);
                    received.id = dice.uuid();
                    received.reference = u"UTR"_s + digitsOf(dice, 12);
                    if (dice.chance(60))
                        received.bankTxnID = dice.pick(library.transactions).id;
                    document.payments.append(received);
                }
            }
        }
        // The document joins the list only at the end of the loop, so a credit note can point at
        // an earlier document but never at itself. If it is the very first, it has no link.
        if (kind == DocKind::creditNote) {
            document.reason = u"Returned: "_s + words(dice, dice.between(3, 10));
            if (!library.documents.isEmpty())
                document.linkedID = dice.pick(library.documents).id;
        }
        document.createdAt = instantOn(dice, issue);
        library.documents.append(document);
    }
    return library;
}
