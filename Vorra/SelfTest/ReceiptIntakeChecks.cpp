// The second group: six files dropped at once on the receipt intake.
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "AppModel/ReceiptIntake.h"
#include "AppModel/SettingsActions.h"
#include "Books/Expenses.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives back a copy of the first match in library order, or nothing, so callers test the result
// before they use it.
template <typename Test>
std::optional<Expense> firstExpense(const Library& library, Test test)
{
    for (const Expense& expense : library.expenses) {
        if (test(expense))
            return expense;
    }
    return std::nullopt;
}

} // namespace

// Needs the empty library and the six files that firstRun prepared. After one wait for the whole
// batch, the checks only read what was filed.
void SelfTestGroups::receiptIntake(SelfTestRun& run)
{
    AppModel& model = run.model;
    SettingsActions::addRate(model, u"USD"_s);
    // Set before the intake, because the dollar receipts are expected to take this rate, 84.00 in
    // millionths, when they are filed.
    SettingsActions::setRate(model, u"USD"_s, 84'000'000);

    SelfTestWait::until(ReceiptIntake::addReceipts(model, run.fixtureFiles));

    const Library& books = OpenBooks::of(model).lib();
    const QString cafeVendor = SelfTestNames::cafeVendor();
    const std::optional<Expense> cafe
        = firstExpense(books, [&](const Expense& expense) { return expense.vendor == cafeVendor; });
    // Collects copies, so the checks on the dollar receipts and the search by sender work on the
    // same fixed list.
    QList<Expense> dollars;
    for (const Expense& expense : books.expenses) {
        if (expense.currency == u"USD"_s)
            dollars.append(expense);
    }

    // The total of 640.00 includes 5% tax: 64'000 × 5 / 105 is 3'048 after rounding.
    SelfTest::check(u"cafe receipt filed with vendor, date, total, tax"_s,
        cafe && cafe->amount == 64'000 && cafe->date == Day(2026, 10, 14) && cafe->tax == 3'048,
        [&] { return SelfTestFiles::describe(cafe); });
    // Tax within one state is split in two equal halves: 3'048 / 2 = 1'524 each.
    SelfTest::check(u"cafe receipt GSTIN split as CGST+SGST"_s,
        cafe && cafe->taxSplit.cgst == 1'524 && cafe->taxSplit.sgst == 1'524);
    SelfTest::check(u"meals category suggested? (no rule: Other)"_s, cafe && cafe->categoryID.has_value());

    // Found by its total, so a wrongly read vendor doesn't hide it. 1'050'000 plus 18%, which is
    // 189'000, gives 1'239'000.
    const std::optional<Expense> hardware
        = firstExpense(books, [](const Expense& expense) { return expense.amount == 1'239'000; });
    SelfTest::check(u"unicode-named receipt read (IGST)"_s, hardware && hardware->taxSplit.igst == 189'000,
        [&] { return SelfTestFiles::describe(hardware); });

    // The size is checked as well, since all_of alone would accept an empty list. The two entries
    // are the PDF and the mail made from the same receipt, each 18.00 dollars.
    SelfTest::check(u"USD PDF and email receipts in dollars with the saved rate"_s,
        dollars.size() == 2
            && std::all_of(dollars.begin(), dollars.end(),
                [](const Expense& expense) { return expense.amount == 1'800 && expense.rateMicros == 84'000'000; }),
        [&] {
            QStringList pairs;
            for (const Expense& expense : dollars)
                pairs << u"(\""_s + expense.vendor + u"\", "_s + QString::number(expense.amount) + u")"_s;
            return u"["_s + pairs.join(u", "_s) + u"]"_s;
        });
    const QString sender = SelfTestNames::mailSenderName();
    // The iterator points into dollars, which must not change from here on, and it is compared
    // with end before each use.
    const auto fromSender = std::find_if(
        dollars.begin(), dollars.end(), [&](const Expense& expense) { return expense.vendor == sender; });
    SelfTest::check(u"email receipt vendor from sender"_s, fromSender != dollars.end());
    SelfTest::check(u"email receipt keeps its PDF attachment"_s,
        fromSender != dollars.end() && !fromSender->attachments.isEmpty()
            && fromSender->attachments.first().path.endsWith(u".pdf"_s));

    // An unreadable image still becomes an expense: amount 0, with the file attached under its
    // original name.
    SelfTest::check(u"broken image still filed, for the person to fill in"_s,
        std::any_of(books.expenses.begin(), books.expenses.end(), [](const Expense& expense) {
            return expense.amount == 0 && !expense.attachments.isEmpty()
                && expense.attachments.first().originalName == u"broken.jpg"_s;
        }));
    SelfTest::check(u"non-receipt file skipped"_s,
        std::none_of(books.expenses.begin(), books.expenses.end(), [](const Expense& expense) {
            return std::any_of(expense.attachments.begin(), expense.attachments.end(),
                [](const Attachment& attachment) { return attachment.originalName == u"notes.txt"_s; });
        }));
    // Cafe, hardware, dollar PDF, mail and broken image make five; the text file adds none. The
    // count also relies on the library having been empty before the intake.
    SelfTest::check(
        u"6 files → 5 expenses"_s, books.expenses.size() == 5, [&] { return QString::number(books.expenses.size()); });

    bool filed = true;
    for (const Expense& expense : books.expenses) {
        for (const Attachment& attachment : expense.attachments) {
            // An attachment has to exist in the store and have a path under Receipts/; one that
            // misses either fails the check for the whole batch.
            if (!SelfTestFiles::exists(OpenBooks::of(model).store().url(attachment))
                || !attachment.path.startsWith(u"Receipts/"_s))
                filed = false;
        }
    }
    SelfTest::check(u"receipts copied into the library"_s, filed);
    // The size test comes first because begin() + 4 would run past the end of a shorter list. The
    // four are the two images, the PDF and the mail.
    SelfTest::check(u"original receipts left where they were"_s,
        run.fixtureFiles.size() >= 4
            && std::all_of(run.fixtureFiles.begin(), run.fixtureFiles.begin() + 4,
                [](const QString& path) { return QFileInfo::exists(path); }));
    // Read after the batch has ended, so a file that failed or was skipped must have been counted
    // down too.
    SelfTest::check(u"scanning counter back to zero"_s, ScreenState::of(model).scanning() == 0);
}
