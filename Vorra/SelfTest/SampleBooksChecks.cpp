// The last group: the sample books opened and left, a damaged library file never written over, and
// the speed of the lists and reports over more than 3,000 expenses.
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "Fixtures/SampleBooks.h"
#include "Reports/Reports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

// Switches the model between several libraries, so the expense count and folder of the test
// library are noted first and used to get back to it.
void SelfTestGroups::sampleBooksAndSpeed(SelfTestRun& run)
{
    AppModel& model = run.model;
    const Day today = run.today;
    const qsizetype expenseCount = OpenBooks::of(model).lib().expenses.size();
    const QString testFolder = OpenBooks::of(model).store().folder();

    model.openSample();
    SelfTest::check(u"sample books open in their own folder"_s,
        OpenBooks::of(model).isSample() && OpenBooks::of(model).store().folder() != testFolder
            && OpenBooks::of(model).lib().business.name == Fixtures::business().name);
    model.leaveSample();
    SelfTest::check(u"leaving sample books returns to an untouched library"_s,
        !OpenBooks::of(model).isSample() && OpenBooks::of(model).lib().expenses.size() == expenseCount);
    // Loads the folder from disk, so the count now comes from the saved file and not from what was
    // in memory.
    model.load(testFolder);
    SelfTest::check(u"test library reopened"_s, OpenBooks::of(model).lib().expenses.size() == expenseCount);

    const QString damaged = QDir(run.scratch).filePath(u"Damaged"_s);
    const QString damagedFile = QDir(damaged).filePath(u"vorra.json"_s);
    QDir().mkpath(damaged);
    {
        // The inner block closes the file before load reads it, so the broken text is completely
        // on disk.
        QFile file(damagedFile);
        if (file.open(QIODevice::WriteOnly))
            file.write("{ half a file");
    }
    model.load(damaged);
    SelfTest::check(u"damaged library shows an error"_s, OpenBooks::of(model).loadError().has_value());
    // An edit followed by a forced save is what would overwrite the file. Reading it back must
    // still give the same broken text.
    ExpenseActions::update(model, Expense(today));
    model.saveNow();
    {
        QFile file(damagedFile);
        SelfTest::check(u"damaged file left as it was"_s,
            file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == u"{ half a file"_s);
    }
    // Leaves the damaged library before the large one is set, so the speed checks don't run on top
    // of a load error.
    model.load(testFolder);

    Library library = Fixtures::demoLibrary(today);
    for (qint64 i = 0; i < 3000; ++i) {
        // i % 300 spreads the 3,000 expenses over 300 days, ten to a day, ending today.
        Expense expense(today.addingDays(-(i % 300)));
        expense.vendor = u"Vendor "_s + QString::number(i);
        expense.amount = i + 100;
        library.expenses.append(expense);
    }
    OpenBooks::of(model).setLib(library);

    QElapsedTimer clock;
    clock.start();
    // Among the added vendors this matches 29, 290 to 299 and 2900 to 2999, 111 in all. The found
    // > 0 test below makes sure the search did real work.
    ScreenState::of(model).setExpenseSearch(u"vendor 29"_s);
    const qsizetype found = model.sortedExpenses().size();
    // Clearing the search makes the next call sort the full list, so the timing covers both the
    // narrow and the wide case.
    ScreenState::of(model).setExpenseSearch(QString());
    (void)model.sortedExpenses().size();
    (void)model.docs().size();
    const Reports reports(OpenBooks::of(model).lib(), today);
    (void)reports.months(OpenBooks::of(model).lib().fy(today), IncomeBasis::accrual);
    // Stops the measurement before the check; the message takes a later reading and can show
    // slightly more.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    SelfTest::check(u"3,000 expenses filter and report quickly"_s, seconds < 2.0 && found > 0,
        [&] { return QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 2) + u's'; });

    // Loads the test library again in place of the large one used for timing.
    model.load(testFolder);
}
