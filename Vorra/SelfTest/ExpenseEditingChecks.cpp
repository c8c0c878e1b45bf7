// The third group: the expense actions one after the other, ending with the run's one timed wait.
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ReceiptIntake.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "Books/DocumentStatus.h"
#include "Fixtures/SampleBooks.h"

using namespace Qt::Literals::StringLiterals;

// Stores ids and an attachment in run that followUps and payments read later. Each edit works on a
// copy: it is changed, handed to update, and read again through run.expense to see what was really
// stored.
void SelfTestGroups::expenseEditing(SelfTestRun& run)
{
    AppModel& model = run.model;
    const QString cafeVendor = SelfTestNames::cafeVendor();

    const QUuid attached = ExpenseActions::newExpense(model, false).id;
    run.attachedExpense = attached;
    SelfTestWait::until(ReceiptIntake::addReceipts(model, { run.fixtureFiles.value(0) }, attached));
    std::optional<Expense> expense = run.expense(attached);
    SelfTest::check(u"attaching to an existing expense fills it"_s,
        expense && expense->amount == 64'000 && expense->attachments.size() == 1);
    // Overwrites amount and vendor with wrong values, so the check after the rescan passes only if
    // both were read from the receipt again.
    if (expense) {
        expense->amount = 1;
        expense->vendor = u"x"_s;
        ExpenseActions::update(model, *expense);
    }
    SelfTestWait::until(ReceiptIntake::rescan(model, attached));
    expense = run.expense(attached);
    SelfTest::check(u"Read Again refills from the receipt"_s,
        expense && expense->amount == 64'000 && expense->vendor == cafeVendor);

    Expense software = ExpenseActions::newExpense(model, false);
    run.softwareExpense = software.id;
    software.vendor = SelfTestNames::softwareVendor();
    software.currency = u"USD"_s;
    // The rate is in millionths, so this is 84.12: 1'800 × 84.12 = 151'416. The 84.00 saved during
    // the intake would give 151'200, which is how the check tells the expense's own rate from the
    // saved one.
    software.rateMicros = 84'120'000;
    software.amount = 1'800;
    ExpenseActions::update(model, software);
    std::optional<Expense> stored = run.expense(software.id);
    SelfTest::check(u"foreign expense converts at its own rate"_s,
        stored && homeAmount(OpenBooks::of(model).lib(), *stored) == 151'416);
    // The copy still carries 84'120'000, so the next check holds only if update itself puts the
    // rate back to 1'000'000, which is 1.0.
    if (stored) {
        stored->currency = u"INR"_s;
        stored->amount = 100'000;
        ExpenseActions::update(model, *stored);
    }
    stored = run.expense(software.id);
    SelfTest::check(u"switching to home currency resets the rate"_s, stored && stored->rateMicros == 1'000'000);

    Expense trip = ExpenseActions::newExpense(model, true);
    run.trip = trip.id;
    trip.distanceMilli = 42'500;
    ExpenseActions::update(model, trip);
    const std::optional<Expense> storedTrip = run.expense(trip.id);
    // 42'500 thousandths is a distance of 42.5. At 1'000 minor units per whole unit that is 42.5 ×
    // 1'000 = 42'500, so the two equal figures depend on that rate.
    SelfTest::check(u"mileage amount = distance × rate"_s, storedTrip && storedTrip->amount == 42'500);

    stored = run.expense(software.id);
    if (stored) {
        // The 18% tax contained in 100'000 is 100'000 × 18 / 118, rounded to 15'254. With a vendor
        // from another state all of it is expected as IGST.
        stored->tax = 15'254;
        stored->vendorTaxID = Fixtures::vendorOtherStateGSTIN();
        ExpenseActions::update(model, *stored);
    }
    stored = run.expense(software.id);
    SelfTest::check(u"tax split follows the vendor's state"_s, stored && stored->taxSplit.igst == 15'254);

    const qsizetype count = OpenBooks::of(model).lib().expenses.size();
    expense = run.expense(attached);
    // Has to be taken before the delete, while the expense can still be looked up; followUps uses
    // it to find the file.
    if (expense && !expense->attachments.isEmpty())
        run.keptAttachment = expense->attachments.first();
    ExpenseActions::deleteExpense(model, attached);
    SelfTest::check(u"delete removes the expense"_s,
        !run.expense(attached) && OpenBooks::of(model).lib().expenses.size() == count - 1);
    run.pressUndo();
    SelfTest::check(u"undo brings it back"_s, run.expense(attached).has_value());

    // Longer than the model waits before it moves a deleted expense's receipts away.
    SelfTestWait::forMilliseconds(6300);
}
