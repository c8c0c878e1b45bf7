// The seventh group: a statement imported twice, a bank line turned into an expense, the year-end
// bundle and an expenses CSV, and the books read back from disk and reopened.
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "AppModel/BankActions.h"
#include "AppModel/Exports.h"
#include "AppModel/StatementImport.h"
#include "BankImport/BankLines.h"
#include "Export/Exporter.h"
#include "Fixtures/SampleStatements.h"
#include "LibraryStore/LibraryStore.h"
#include "Reports/Period.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// One string for each document, its id followed by its number (nothing where it has none), in the
// library's order. Comparing two such lists shows a changed number, a lost document or a changed
// order.
QStringList numbersByID(const Library& library)
{
    QStringList numbers;
    for (const Document& document : library.documents)
        numbers << document.id.toString() + document.number.value_or(QString());
    return numbers;
}

} // namespace

// Runs as one sequence on the shared model: each step works on the books the steps before it left,
// so their order matters. The fixed counts, three bank lines in all and one expense with a
// recurringID, also depend on what the books hold when the group starts.
void SelfTestGroups::bankAndExports(SelfTestRun& run)
{
    AppModel& model = run.model;
    const Day today = run.today;
    const std::optional<Document> firstInvoice = run.document(run.firstInvoice);
    QString company = SelfTestNames::secondClientName();
    // Cuts the name at the first space after "Labs": Blue Labs Private Limited gives BLUE LABS.
    // With no space after it, indexOf gives -1 and left() keeps the whole name.
    company = company.left(company.indexOf(u' ', company.indexOf(u"Labs"_s))).toUpper();
    const QString statement = QDir(run.fixtures).filePath(u"statement.csv"_s);
    {
        // Two debits, written as negative amounts, and between them a credit whose text carries
        // the second client's name and the first invoice's number.
        const QList<Fixtures::StatementRow> rows = {
            { today, u"UPI/DR/000000000001/CIRROVALE CLOUD BILLING/HDFC"_s, -151'200 },
            { today,
                u"NEFT CR "_s + company + u' ' + (firstInvoice ? firstInvoice->number.value_or(QString()) : QString()),
                1'000'000 },
            { today.addingDays(-1), u"UPI/DR/000000000002/RANDOM MART/ICIC"_s, -99'900 },
        };
        // QSaveFile puts the file under its name only at commit().
        QSaveFile file(statement);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(Fixtures::bankCSV(rows).toUtf8());
            file.commit();
        }
    }

    run.fileQueue = { statement };
    SelfTestWait::until(StatementImport::importStatement(model));
    SelfTest::check(u"statement imported"_s, OpenBooks::of(model).lib().transactions.size() == 3,
        [&] { return QString::number(OpenBooks::of(model).lib().transactions.size()); });
    // The same file is queued afresh for a second full import, and the count has to stay at 3.
    run.fileQueue = { statement };
    SelfTestWait::until(StatementImport::importStatement(model));
    SelfTest::check(u"importing again adds nothing"_s, OpenBooks::of(model).lib().transactions.size() == 3);

    std::optional<QUuid> lineID;
    // The line is found by its text, because the test does not know the id it has in the books.
    for (const BankTransaction& line : OpenBooks::of(model).lib().transactions) {
        if (line.text.contains(u"RANDOM"_s)) {
            lineID = line.id;
            break;
        }
    }
    std::optional<Expense> made;
    if (lineID)
        made = BankActions::createExpense(model, *lineID);
    // The lines are read again after createExpense(), so the link is checked in the books
    // themselves. Without a lineID no line matches, linked stays false and the check fails.
    bool linked = false;
    for (const BankTransaction& line : OpenBooks::of(model).lib().transactions) {
        if (line.id == lineID)
            linked = made && line.expenseID == made->id;
    }
    // The line's -99'900 has to come out as an expense of 99'900, without the sign.
    SelfTest::check(u"bank line becomes an expense"_s, made && made->amount == 99'900 && linked);
    // Counted from the lines themselves, so the model's figure is held against the books and not
    // against a fixed number.
    const qint64 open = std::count_if(OpenBooks::of(model).lib().transactions.begin(),
        OpenBooks::of(model).lib().transactions.end(), [](const BankTransaction& line) { return line.isOpen(); });
    SelfTest::check(u"open count drops"_s, model.openBankCount() == open);

    const FinancialYear year = OpenBooks::of(model).lib().fy(today);
    SelfTestWait::until(model.exports().exportYear(year, IncomeBasis::accrual));
    const std::optional<QString> bundle = ScreenState::of(model).lastBundle();
    // The existence test stands first because later terms dereference the bundle; likewise last()
    // needs the list to be non-empty.
    SelfTest::check(u"year-end bundle zipped and revealed"_s,
        SelfTestFiles::exists(bundle) && QFileInfo(*bundle).suffix() == u"zip"_s && !run.reveals.isEmpty()
            && run.reveals.last() == *bundle);

    model.exports().exportCSV(
        Exporter::expensesCSV(OpenBooks::of(model).lib(), Period::fy(year), {}), u"Expenses.csv"_s);
    const QList<QStringList> rows = CSV::parse(SelfTestFiles::text(QDir(run.out).filePath(u"Expenses.csv"_s)));
    const qint64 inYear = std::count_if(OpenBooks::of(model).lib().expenses.begin(),
        OpenBooks::of(model).lib().expenses.end(), [&](const Expense& expense) { return year.contains(expense.date); });
    // The first row is the header: five expenses dated in the year make six rows.
    SelfTest::check(u"expenses CSV saved with every row"_s, rows.size() - 1 == inYear);

    // Saved at once, so that the load below finds the present books on disk.
    model.saveNow();
    const QString folder = QDir(run.scratch).filePath(u"Library"_s);
    std::optional<Library> onDisk;
    try {
        // A store of its own reads the folder, so the comparison sees what reached the disk and
        // not what the model holds in memory. A load that throws leaves no library, which fails
        // the check and lets the run go on.
        onDisk = LibraryStore(folder).load();
    } catch (...) {
        onDisk.reset();
    }
    SelfTest::check(u"everything is on disk"_s,
        onDisk && onDisk->expenses.size() == OpenBooks::of(model).lib().expenses.size()
            && onDisk->documents.size() == OpenBooks::of(model).lib().documents.size()
            && onDisk->transactions.size() == OpenBooks::of(model).lib().transactions.size());

    // Noted before the model loads the folder again, for comparison with the books as read back.
    const QStringList before = numbersByID(OpenBooks::of(model).lib());
    model.load(folder);
    SelfTest::check(u"reopening keeps numbers"_s, numbersByID(OpenBooks::of(model).lib()) == before);
    // Exactly one expense may carry a recurringID: a further copy made on reopening would bring
    // the count to 2.
    SelfTest::check(u"reopening twice adds no recurring copies"_s,
        std::count_if(OpenBooks::of(model).lib().expenses.begin(), OpenBooks::of(model).lib().expenses.end(),
            [](const Expense& expense) { return expense.recurringID.has_value(); })
            == 1);
}
