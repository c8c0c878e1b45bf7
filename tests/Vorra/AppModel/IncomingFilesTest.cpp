#include "AppModel/IncomingFiles.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ReceiptIntake.h"
#include "IntakeTestSupport.h"
#include "support/Patience.h"

#include <QDirIterator>
#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

using R = IncomingFiles::Routing;

TEST(IncomingFiles, ADropWithStatementsImportsOnlyThemAndLeavesTheRest)
{
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/March.csv"_s, u"/a/april.QIF"_s, u"/a/receipt.pdf"_s }),
        (R { { u"/a/March.csv"_s, u"/a/april.QIF"_s }, std::nullopt, { u"/a/receipt.pdf"_s } }));
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/A.jpg"_s, u"/a/b.pdf"_s }),
        (R { {}, QStringList { u"/a/A.jpg"_s, u"/a/b.pdf"_s }, {} }));
    // Nothing loaded still goes to the receipt intake, which does nothing with it.
    EXPECT_EQ(IncomingFiles::forDrop({}), (R { {}, QStringList(), {} }));
}

TEST(IncomingFiles, OpenedFilesImportTheStatementsAndFileTheRest)
{
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s, u"/a/photo.jpg"_s, u"/a/two.qif"_s }),
        (R { { u"/a/one.csv"_s, u"/a/two.qif"_s }, QStringList { u"/a/photo.jpg"_s }, {} }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s }), (R { { u"/a/one.csv"_s }, std::nullopt, {} }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s }),
        (R { {}, QStringList { u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s }, {} }));
}

// Receipts and statements coming into loaded books, from the person (a drop, a chooser) and from
// outside (files handed to the running program). The receipts are PDFs with a text layer, which
// read quickly.
class ArrivingFilesTest : public IntakeTest {
protected:
    void SetUp() override
    {
        IntakeTest::SetUp();
        m_lotus = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500);
    }

    // The same receipt, under the name.
    QString lotus(const QString& name = u"Lotus.pdf"_s) const { return dropBytes(name, m_lotus); }
    // A receipt of the vendor, for the total, under the name.
    QString receipt(const QString& name, const QString& vendor, const QString& total) const
    {
        return drop(name, { { vendor, {}, true }, { u"Date: 14/03/2025"_s, {} }, { u"Total"_s, total, true } });
    }
    // The receipt files in the library folder.
    QStringList filedFiles() const
    {
        QStringList files;
        QDirIterator it(m_model->books().store().receiptsFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }
    // Waits until the toast says something new.
    bool toastChanges()
    {
        QSignalSpy changed(&m_model->toast(), &Toast::currentChanged);
        return changed.wait(kPatientMs);
    }

    QByteArray m_lotus;
};

// A receipt byte for byte the same as one filed, however it comes, makes no expense and no copy:
// the person is told, and shown the expense that holds it, at once when they brought it, else by the
// toast's "Show".
TEST_F(ArrivingFilesTest, TheSameReceiptIsFiledOnceWhicheverWayItComes)
{
    ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, { lotus() })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    const QUuid held = m_model->books().lib().expenses.first().id;
    ASSERT_EQ(filedFiles().size(), 1);
    QStringList chosen;
    m_model->pickFiles = [&chosen](const FileTypes&) { return chosen; };

    const struct {
        const char* way;
        std::function<void()> bringIn;
        bool shownAtOnce;
    } ways[] = {
        { "handed over", [&] { ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { lotus() }))); }, false },
        { "dropped", [&] { ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, { lotus() }))); }, true },
        { "chosen with Ctrl+I",
            [&] {
                chosen = { lotus() };
                ReceiptIntake::chooseReceipts(*m_model);
                ASSERT_TRUE(toastChanges());
            },
            true },
        { "a copy under another name",
            [&] { ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, { lotus(u"Scan 2.PDF"_s) }))); }, true },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        m_model->screenState().setScreen(Screen::invoices);
        m_model->selection().setSelectedExpense(std::nullopt);
        m_model->toast().dismiss();
        way.bringIn();
        EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
        EXPECT_EQ(filedFiles().size(), 1);
        ASSERT_TRUE(m_model->toast().current());
        EXPECT_EQ(m_model->toast().current()->text, u"Already filed: Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s);
        EXPECT_EQ(m_model->screenState().screen(), way.shownAtOnce ? Screen::expenses : Screen::invoices);
        EXPECT_EQ(m_model->selection().selectedExpense(), way.shownAtOnce ? std::optional<QUuid>(held) : std::nullopt);
        EXPECT_EQ(
            m_model->toast().current()->action, way.shownAtOnce ? std::nullopt : std::optional<QString>(u"Show"_s));
        m_model->toast().pressAction();
        EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
        EXPECT_EQ(m_model->selection().selectedExpense(), held);
    }
    EXPECT_EQ(m_model->screenState().scanning(), 0);
}

// Files of one batch that are the same are filed once; a file of the same size with other bytes is
// another receipt. A file counts as filed only while an expense holds it, and one dropped on an
// expense is filed with it, as asked, unless that expense holds it already.
TEST_F(ArrivingFilesTest, WhatCountsAsFiledAlready)
{
    const QString first = writeFile(tempPath(u"drops/a.png"_s), "not a picture 1");
    const QString same = writeFile(tempPath(u"drops/b.png"_s), "not a picture 1");
    const QString other = writeFile(tempPath(u"drops/c.png"_s), "not a picture 2");
    ToastLog toasts(m_model->toast());
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first, same, other })));
    EXPECT_EQ(toasts.last(), u"Filed 2 receipts · 2 not images or PDFs Vorra can read. 1 receipt was already filed"_s);
    ASSERT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(filedFiles().size(), 2);
    const QUuid holder = m_model->books().lib().expenses.first().id;

    // Dropped on another expense: filed with it; dropped on it again: nothing more.
    const Expense typed = ExpenseActions::newExpense(*m_model);
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first }, typed.id)));
        EXPECT_EQ(m_model->books().lib().expense(typed.id)->attachments.size(), 1);
    }
    EXPECT_EQ(toasts.last(), u"Already filed: receipt · ₹0.00 · 15 Jun"_s);
    EXPECT_EQ(filedFiles().size(), 3);

    // A file counts as filed while an expense holds it, whatever the folder still holds: the
    // expense it was dropped on holds it still; deleted, it holds it while its Undo is on offer, and
    // once none does, it is filed again.
    ExpenseActions::deleteExpense(*m_model, holder);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first })));
    EXPECT_EQ(m_model->selection().selectedExpense(), typed.id);
    ExpenseActions::deleteExpense(*m_model, typed.id);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first })));
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(
        toasts.last(), u"Already filed in the expense just deleted: receipt · ₹0.00 · 15 Jun. Ctrl+Z brings it back"_s);
    advance(ExpenseActions::kRemoveReceiptsAfterMs);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first })));
    EXPECT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(toasts.last(), u"Filed a.png — not an image or PDF Vorra can read, fill in the details"_s);
}

// While a deleted expense can come back, its receipt counts as filed: brought in again, whichever
// way, it files nothing, and the message says that the expense just deleted holds it, with the
// delete's Undo, which stays on offer until the message has shown its time. Taken back before the
// message shows, the message tells of the expense as any other found filed.
TEST_F(ArrivingFilesTest, TheReceiptOfAnExpenseJustDeletedIsFiledAlready)
{
    const QString inDeleted = u"Already filed in the expense just deleted: Lotus Paper Mart · ₹1,180.00 · 12 Mar. "
                              u"Ctrl+Z brings it back"_s;
    const QString asAnyOther = u"Already filed: Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s;
    const struct {
        const char* what;
        bool handedOver; // else dropped, and told at once
        std::optional<int> undoAtMs; // after the receipt came; none: left alone
        QString told;
    } cases[] = {
        { "handed over, Ctrl+Z while the delete is told", true, 2500, asAnyOther },
        { "handed over, Ctrl+Z while the receipt is told", true, 9900, inDeleted },
        { "handed over, left alone", true, std::nullopt, inDeleted },
        { "dropped, Ctrl+Z while the receipt is told", false, 4900, inDeleted },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        m_model->toast().dismiss();
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { lotus() })));
        advance(Toast::kHideAfterWithActionMs);
        ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
        const Expense lotusExpense = m_model->books().lib().expenses.first();
        const qsizetype filedBefore = filedFiles().size();

        ToastLog toasts(m_model->toast());
        ExpenseActions::deleteExpense(*m_model, lotusExpense.id);
        ASSERT_TRUE(finishes(c.handedOver ? IncomingFiles::open(*m_model, { lotus(u"Again.pdf"_s) })
                                          : IncomingFiles::drop(*m_model, { lotus(u"Again.pdf"_s) })));
        EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
        EXPECT_EQ(filedFiles().size(), filedBefore);
        EXPECT_EQ(toasts.last(), c.handedOver ? u"Deleted Lotus Paper Mart"_s : inDeleted);

        if (c.undoAtMs) {
            advance(*c.undoAtMs);
            ASSERT_TRUE(m_model->toast().offersUndo());
            m_model->toast().undo();
        } else {
            advance(2 * Toast::kHideAfterWithActionMs - 1);
            EXPECT_TRUE(m_model->toast().offersUndo());
            advance(ExpenseActions::kRemoveReceiptsAfterMs);
            EXPECT_FALSE(m_model->toast().offersUndo());
        }
        const bool back = c.undoAtMs.has_value();
        EXPECT_EQ(m_model->books().lib().expenses.size(), back ? 1 : 0);
        EXPECT_EQ(QFile::exists(filed(lotusExpense.attachments.first())), back);
        EXPECT_EQ(filedFiles().size(), filedBefore - (back ? 0 : 1));
        // Told once, with the Undo while the expense was deleted, else as any other, offering to show it.
        EXPECT_EQ(toasts.texts().count(c.told), 1);
        EXPECT_EQ(toasts.texts().count(c.told == inDeleted ? asAnyOther : inDeleted), 0);
        if (c.told == asAnyOther) {
            ASSERT_TRUE(m_model->toast().current());
            EXPECT_EQ(m_model->toast().current()->text, asAnyOther);
            m_model->toast().pressAction();
            EXPECT_EQ(m_model->selection().selectedExpense(), lotusExpense.id);
        }
    }
}

// What the person brought in shows at once only while the window is as they left it; files from
// outside never move it. Either way the toast tells, and offers to show what it does not.
TEST_F(ArrivingFilesTest, OnlyThePersonsOwnActMovesTheWindowAndNeverUnderTheirHands)
{
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    const Document draft(DocKind::invoice, Day(2025, 6, 1), Day(2025, 6, 15));
    m_model->books().changeLib([&](Library& lib) { lib.documents.append(draft); });
    const Expense open = ExpenseActions::newExpense(*m_model);
    quint64 presses = 0;
    m_model->pressesSoFar = [&presses] { return presses; };

    const struct {
        const char* name;
        QString file;
        Arrival arrival;
        std::optional<Sheet> sheet;
        bool pressedMeanwhile;
        bool shownAtOnce;
    } cases[] = {
        { "a receipt the person dropped", {}, Arrival::asked, std::nullopt, false, true },
        { "a statement the person dropped", statement, Arrival::asked, std::nullopt, false, true },
        { "a receipt handed over", {}, Arrival::handedOver, std::nullopt, false, false },
        { "a statement handed over", statement, Arrival::handedOver, std::nullopt, false, false },
        { "a receipt handed over under a sheet", {}, Arrival::handedOver, Sheet::payment(draft.id), false, false },
        { "a receipt dropped, then a key", {}, Arrival::asked, std::nullopt, true, false },
        { "a statement dropped, then a key", statement, Arrival::asked, std::nullopt, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_model->books().changeLib([](Library& lib) {
            lib.expenses.removeIf([](const Expense& expense) { return !expense.attachments.isEmpty(); });
            lib.transactions.clear();
        });
        m_model->screenState().setScreen(Screen::invoices);
        m_model->selection().setSelectedExpense(open.id);
        m_model->screenState().setSheet(c.sheet);
        m_model->toast().dismiss();
        const QString file = c.file.isEmpty() ? lotus() : c.file;
        const QFuture<void> done = c.arrival == Arrival::asked ? IncomingFiles::drop(*m_model, { file })
                                                               : IncomingFiles::open(*m_model, { file });
        if (c.pressedMeanwhile)
            ++presses;
        ASSERT_TRUE(finishes(done));
        const Screen made = c.file.isEmpty() ? Screen::expenses : Screen::bank;
        const bool receipt = c.file.isEmpty();
        const std::optional<QUuid> filed
            = receipt ? std::optional<QUuid>(m_model->books().lib().expenses.last().id) : std::nullopt;
        ASSERT_NE(filed, open.id);
        EXPECT_EQ(m_model->screenState().sheet(), c.sheet);
        ASSERT_TRUE(m_model->toast().current());
        if (c.shownAtOnce) {
            EXPECT_EQ(m_model->screenState().screen(), made);
            EXPECT_EQ(m_model->selection().selectedExpense(), receipt ? filed : open.id);
            EXPECT_FALSE(m_model->toast().current()->action);
            continue;
        }
        // A drop shows the expenses as it comes, before a key could be pressed; nothing later.
        EXPECT_EQ(m_model->screenState().screen(),
            c.arrival == Arrival::asked && receipt && !c.sheet ? Screen::expenses : Screen::invoices);
        EXPECT_EQ(m_model->selection().selectedExpense(), open.id);
        EXPECT_EQ(m_model->toast().current()->action, u"Show"_s);
        m_model->screenState().setSheet(std::nullopt);
        m_model->toast().pressAction();
        EXPECT_EQ(m_model->screenState().screen(), made);
        EXPECT_EQ(m_model->selection().selectedExpense(), receipt ? filed : open.id);
    }
}

// A receipt whose file was removed from the library folder by hand is not filed any more: handed
// over again, it is filed anew, under a name of its own, as the expense that lost its file still
// names the old one. Deleting either expense then moves its own file alone, and nothing of the
// other's.
TEST_F(ArrivingFilesTest, AReceiptWhoseFileWasRemovedByHandIsFiledAgainUnderANameOfItsOwn)
{
    ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { lotus() })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 1);
    const Expense lost = m_model->books().lib().expenses.first();
    ASSERT_TRUE(QFile::remove(filed(lost.attachments.first())));

    ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { lotus() })));
    ASSERT_EQ(m_model->books().lib().expenses.size(), 2);
    const Expense again = m_model->books().lib().expenses.last();
    ASSERT_EQ(again.attachments.size(), 1);
    EXPECT_NE(again.attachments.first().path, lost.attachments.first().path);
    EXPECT_EQ(readFile(filed(again.attachments.first())), m_lotus);

    ExpenseActions::deleteExpense(*m_model, lost.id);
    advance(ExpenseActions::kRemoveReceiptsAfterMs);
    EXPECT_EQ(readFile(filed(again.attachments.first())), m_lotus);
    const QString removed = m_model->books().store().removedFolder();
    EXPECT_TRUE(QDir(removed).isEmpty());

    ExpenseActions::deleteExpense(*m_model, again.id);
    advance(ExpenseActions::kRemoveReceiptsAfterMs);
    EXPECT_FALSE(QFile::exists(filed(again.attachments.first())));
    EXPECT_EQ(readFile(removed + u'/' + QFileInfo(again.attachments.first().path).fileName()), m_lotus);
}

// Every file of one hand-over is counted in the one message told of it, which a screen reader hears
// as it reads: a statement refused beside receipts filed, files no reader can read filed and said
// to be so, files filed already, gone, or no receipts. What the message offers to show is the last
// expense made or found, else the bank lines.
TEST_F(ArrivingFilesTest, EveryFileOfAHandOverIsCountedInOneMessage)
{
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    const QString refused = dropBytes(u"statement.csv"_s, "just some words\n");
    const QString cabs = dropBytes(u"Cabs.pdf"_s,
        ReceiptPictures::pdfWithText(
            { { u"CITY CABS"_s, {}, true }, { u"Date: 14/03/2025"_s, {} }, { u"Total"_s, u"Rs. 240.00"_s, true } }, 300,
            500));
    const QString textAsPDF = dropBytes(u"notes.pdf"_s, "LOTUS PAPER MART\nTotal 5.00\n");
    const QString emptyPDF = dropBytes(u"empty.pdf"_s, {});
    const QString gone = tempPath(u"drops/gone.jpg"_s);
    const QString data = dropBytes(u"q.json"_s, "{}");
    const struct {
        const char* what;
        QStringList files;
        QString told;
        QString symbol;
        std::optional<Screen> shows;
    } cases[] = {
        { "a statement refused and two receipts", { refused, lotus(), cabs },
            u"Filed 2 receipts. “statement.csv” wasn’t imported: "_s, u"exclamationmark.triangle"_s, Screen::expenses },
        { "a text file named .pdf and an empty PDF", { textAsPDF, emptyPDF },
            u"Filed 2 receipts · 2 not images or PDFs Vorra can read"_s, u"doc.text.viewfinder"_s, Screen::expenses },
        { "one that is no PDF Vorra can read", { emptyPDF },
            u"Filed empty.pdf — not an image or PDF Vorra can read, fill in the details"_s, u"doc.text.viewfinder"_s,
            Screen::expenses },
        { "a statement, a receipt filed already, one gone and one no receipt", { statement, lotus(), gone, data },
            u"3 transactions added from QIF (3 rows skipped). 1 receipt was already filed. Couldn’t find 1 file. "
            "Skipped 1 file that isn’t a receipt"_s,
            u"exclamationmark.triangle"_s, Screen::expenses },
        { "a statement and no receipt", { statement, data },
            u"3 transactions added from QIF (3 rows skipped). Skipped 1 file that isn’t a receipt"_s,
            u"exclamationmark.triangle"_s, Screen::bank },
        { "nothing that could be taken", { refused, data }, u"“statement.csv” wasn’t imported: "_s,
            u"exclamationmark.triangle"_s, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_model->books().changeLib([](Library& lib) {
            lib.expenses.clear();
            lib.transactions.clear();
        });
        if (c.told.contains(u"already filed"_s)) {
            ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, { lotus() })));
        }
        m_model->toast().dismiss();
        m_model->screenState().setScreen(Screen::invoices);
        const qsizetype before = m_model->books().lib().expenses.size();
        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, c.files)));
        ASSERT_EQ(toasts.texts().size(), 1) << toasts.texts().join(u" / "_s).toStdString();
        const Toast::Message told = *m_model->toast().current();
        EXPECT_TRUE(told.text.startsWith(c.told)) << told.text.toStdString();
        EXPECT_EQ(told.said, told.text);
        EXPECT_EQ(told.symbol, c.symbol);
        EXPECT_EQ(told.action, c.shows ? std::optional<QString>(u"Show"_s) : std::nullopt);
        EXPECT_EQ(m_model->screenState().screen(), Screen::invoices);
        if (c.shows) {
            m_model->toast().pressAction();
            EXPECT_EQ(m_model->screenState().screen(), *c.shows);
            if (*c.shows == Screen::expenses) {
                EXPECT_EQ(m_model->selection().selectedExpense(), m_model->books().lib().expenses.last().id);
            }
        }
        // Each receipt filed made an expense holding its file, and nothing else did.
        const qsizetype filed = told.text.startsWith(u"Filed 2"_s) ? 2 : told.text.startsWith(u"Filed empty"_s) ? 1 : 0;
        EXPECT_EQ(m_model->books().lib().expenses.size(), before + filed);
        for (const Expense& expense : m_model->books().lib().expenses)
            EXPECT_EQ(expense.attachments.size(), 1);
    }
}

// Books that take no change (their file could not be read) take none of the files, and the one
// message says why once, after what else it counts and the names of the files it refused; so do
// hand-overs whose messages waited and are told in one.
TEST_F(ArrivingFilesTest, BooksThatTakeNoChangeSayWhyOnce)
{
    damageLibraryFile();
    m_model->load();
    ASSERT_TRUE(m_model->books().readOnly());
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    const struct {
        QStringList files;
        QString told;
    } cases[] = {
        { { statement, lotus(), dropBytes(u"q.json"_s, "{}") },
            u"Skipped 1 file that isn’t a receipt. “quicken.qif” wasn’t imported and “Lotus.pdf” wasn’t filed: "
            "Nothing can be changed until Vorra can read its books."_s },
        { { lotus() }, u"“Lotus.pdf” wasn’t filed: Nothing can be changed until Vorra can read its books."_s },
        { { statement }, u"“quicken.qif” wasn’t imported: Nothing can be changed until Vorra can read its books."_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        m_model->toast().dismiss();
        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, c.files)));
        EXPECT_EQ(toasts.texts(), QStringList { c.told });
        EXPECT_TRUE(m_model->books().lib().transactions.isEmpty());
        EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    }

    m_model->toast().dismiss();
    ToastLog toasts(m_model->toast());
    for (const QString& file : { lotus(), lotus(u"Cabs.pdf"_s), statement, lotus(u"Tea.pdf"_s) }) {
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { file })));
    }
    advance(Toast::shownFor(*m_model->toast().current()));
    EXPECT_EQ(toasts.texts(),
        (QStringList { u"“Lotus.pdf” wasn’t filed: Nothing can be changed until Vorra can read its books."_s,
            u"“Cabs.pdf” and “Tea.pdf” weren’t filed and “quicken.qif” wasn’t imported: Nothing can be changed "
            "until Vorra can read its books."_s }));
}

// A drop holding a statement imports the statement alone, as it always has, and leaves the other
// files: its message says how many it left, naming one left alone, and why.
TEST_F(ArrivingFilesTest, ADropWithAStatementSaysWhatItLeftAndWhy)
{
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    const QString imported = u"3 transactions added from QIF (3 rows skipped). "_s;
    const QString why = u": a drop with a statement imports only statements. Drop receipts on their own."_s;
    const struct {
        QStringList files;
        QString told;
    } cases[] = {
        { { statement, lotus() }, imported + u"Left Lotus.pdf"_s + why },
        { { statement, lotus(), dropBytes(u"Cabs.png"_s, "a picture") }, imported + u"Left 2 files"_s + why },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        m_model->books().changeLib([](Library& lib) { lib.transactions.clear(); });
        m_model->toast().dismiss();
        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, c.files)));
        EXPECT_EQ(toasts.texts(), QStringList { c.told });
        EXPECT_EQ(m_model->toast().current()->symbol, u"exclamationmark.triangle"_s);
        EXPECT_EQ(m_model->screenState().screen(), Screen::bank);
        EXPECT_EQ(m_model->books().lib().transactions.size(), 3);
        EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    }
}

// Files handed over a moment apart are both filed and both told, one message after the other, each
// for its full time.
TEST_F(ArrivingFilesTest, TwoHandOversAMomentApartAreEachTold)
{
    m_model->toast().dismiss();
    ToastLog toasts(m_model->toast());
    const QFuture<void> first = IncomingFiles::open(*m_model, { lotus() });
    const QFuture<void> second
        = IncomingFiles::open(*m_model, { QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif") });
    ASSERT_TRUE(finishes(first));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(m_model->books().lib().transactions.size(), 3);
    ASSERT_EQ(toasts.texts().size(), 1);
    advance(Toast::kHideAfterWithActionMs - 1);
    EXPECT_EQ(toasts.texts().size(), 1);
    advance(1);
    ASSERT_EQ(toasts.texts().size(), 2);
    const QStringList told = toasts.texts();
    EXPECT_TRUE(told.contains(u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s)) << told.join(u" / "_s).toStdString();
    EXPECT_TRUE(told.contains(u"3 transactions added from QIF (3 rows skipped)"_s))
        << told.join(u" / "_s).toStdString();
}

// An expense deleted and a file handed over from outside at once: Ctrl+Z takes the delete back all
// its five seconds, whatever the file was, and what arrived is told when the delete's message has
// gone, for its full time, so that it is read and heard too.
TEST_F(ArrivingFilesTest, WhatArrivesLeavesTheUndoOfADeleteOnOffer)
{
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    const struct {
        const char* what;
        QString file;
        bool filedBefore;
        QString told; // how the message of what arrived begins
    } cases[] = {
        { "a new receipt", lotus(), false, u"Read Lotus Paper Mart"_s },
        { "a receipt filed already", lotus(u"Lotus again.pdf"_s), true, u"Already filed: Lotus Paper Mart"_s },
        { "a statement", statement, false, u"3 transactions added from QIF"_s },
    };
    for (const auto& c : cases) {
        for (const bool taken : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (taken ? ", Ctrl+Z at 2.5 s" : ", left"));
            m_model->books().changeLib([](Library& lib) {
                lib.expenses.clear();
                lib.transactions.clear();
            });
            if (c.filedBefore) {
                ASSERT_TRUE(finishes(IncomingFiles::drop(*m_model, { lotus() })));
            }
            m_model->toast().dismiss();
            const Expense cafe = expenseOf(u"Café"_s, Day(2025, 6, 1), 25000);
            m_model->books().changeLib([&cafe](Library& lib) { lib.expenses.append(cafe); });
            ToastLog toasts(m_model->toast());
            ExpenseActions::deleteExpense(*m_model, cafe.id);
            ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { c.file })));
            advance(2500);
            EXPECT_EQ(toasts.texts(), QStringList { u"Deleted Café"_s });
            EXPECT_TRUE(m_model->toast().offersUndo());
            if (taken) {
                m_model->toast().undo();
                EXPECT_EQ(m_model->books().lib().expense(cafe.id), cafe);
            } else {
                advance(2500);
                EXPECT_FALSE(m_model->toast().offersUndo());
                EXPECT_FALSE(m_model->books().lib().expense(cafe.id));
            }
            ASSERT_EQ(toasts.texts().size(), 2);
            EXPECT_TRUE(toasts.last().startsWith(c.told)) << toasts.last().toStdString();
            EXPECT_EQ(m_model->toast().current()->action, u"Show"_s);
            advance(Toast::kHideAfterWithActionMs - 1);
            EXPECT_EQ(m_model->toast().current()->text, toasts.last());
        }
    }
}

// A receipt handed over and told, then an expense deleted while its message shows: the delete's
// message takes its place at once, and what arrived comes back once that has gone, for its full
// time, so that it is read and heard.
TEST_F(ArrivingFilesTest, WhatArrivedComesBackAfterADeleteThatPutItOut)
{
    const QString told = u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s;
    for (const int after : { 100, 2000 }) {
        SCOPED_TRACE(after);
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        m_model->toast().dismiss();
        const Expense cab = expenseOf(u"Cabvio"_s, Day(2025, 6, 1), 25000);
        m_model->books().changeLib([&cab](Library& lib) { lib.expenses.append(cab); });
        ToastLog toasts(m_model->toast());
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { lotus() })));
        ASSERT_EQ(toasts.texts(), QStringList { told });
        advance(after);
        ExpenseActions::deleteExpense(*m_model, cab.id);
        EXPECT_EQ(toasts.last(), u"Deleted Cabvio"_s);
        advance(Toast::kHideAfterWithActionMs);
        EXPECT_EQ(toasts.texts(), (QStringList { told, u"Deleted Cabvio"_s, told }));
        EXPECT_EQ(m_model->toast().current()->action, u"Show"_s);
        advance(Toast::kHideAfterWithActionMs - 1);
        ASSERT_TRUE(m_model->toast().current());
        m_model->toast().pressAction();
        EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
        EXPECT_EQ(m_model->selection().selectedExpense(), m_model->books().lib().expenses.last().id);
    }
}

// After two deletes, Kettlewick's then Wirefold's, Kettlewick's receipt handed over is told with an
// Undo that brings Kettlewick back, in words that never say Ctrl+Z does, as Ctrl+Z brings back
// Wirefold; a Delete just after the message shows puts it out, and it comes back for its full time,
// Kettlewick's delete on offer meanwhile. Each expense that comes back holds its receipt in the
// library folder, once; the receipt of one that stays deleted goes to Removed.
TEST_F(ArrivingFilesTest, AMessageClaimsCtrlZOnlyForWhatCtrlZBringsBack)
{
    const QString inDeleted = u"Already filed in the expense just deleted: Kettlewick"_s;
    const QString ctrlZ = u"Ctrl+Z brings it back"_s;
    enum class Then { ctrlZThenUndo, undoThenCtrlZ, deleteThenUndo, nothing };
    const struct {
        const char* what;
        Then then;
        bool kettlewickBack;
        bool wirefoldBack;
    } cases[] = {
        { "Ctrl+Z, then the message's Undo", Then::ctrlZThenUndo, true, true },
        { "the message's Undo, then Ctrl+Z", Then::undoThenCtrlZ, true, true },
        { "a Delete 0.1 s after it shows, then its Undo", Then::deleteThenUndo, true, false },
        { "left alone", Then::nothing, false, false },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
        m_model->toast().dismiss();
        // Receipts of their own each round, which no file filed before holds.
        const QString total = u"Rs. %1.00"_s.arg(500 + ++round);
        const QString kettlewickFile = receipt(u"Kettlewick.pdf"_s, u"KETTLEWICK"_s, total);
        const QString wirefoldFile = receipt(u"Wirefold.pdf"_s, u"WIREFOLD"_s, total);
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { kettlewickFile, wirefoldFile })));
        advance(Toast::kHideAfterWithActionMs);
        ASSERT_EQ(m_model->books().lib().expenses.size(), 2);
        const Expense kettlewick = m_model->books().lib().expenses.at(0);
        const Expense wirefold = m_model->books().lib().expenses.at(1);
        ASSERT_TRUE(kettlewick.vendor.startsWith(u"Kettlewick"_s)) << kettlewick.vendor.toStdString();
        const Expense deskbay = expenseOf(u"Deskbay"_s, Day(2025, 6, 1), 25000);
        m_model->books().changeLib([&deskbay](Library& lib) { lib.expenses.append(deskbay); });

        ExpenseActions::deleteExpense(*m_model, kettlewick.id);
        ExpenseActions::deleteExpense(*m_model, wirefold.id);
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { dropBytes(u"Again.pdf"_s, readFile(kettlewickFile)) })));
        EXPECT_EQ(m_model->toast().current()->text, u"Deleted Wirefold"_s);
        advance(Toast::kHideAfterWithActionMs);
        const auto toldNow = [&](bool byKey) {
            ASSERT_TRUE(m_model->toast().current());
            const Toast::Message told = *m_model->toast().current();
            EXPECT_TRUE(told.text.startsWith(inDeleted)) << told.text.toStdString();
            EXPECT_EQ(told.text.contains(ctrlZ), byKey) << told.text.toStdString();
            EXPECT_EQ(Toast::spoken(told).contains(u"Ctrl+Z"_s), byKey);
            EXPECT_EQ(told.action, u"Undo"_s);
        };
        toldNow(false);
        switch (c.then) {
        case Then::ctrlZThenUndo:
            m_model->toast().undo();
            EXPECT_TRUE(m_model->books().lib().expense(wirefold.id));
            EXPECT_FALSE(m_model->books().lib().expense(kettlewick.id));
            toldNow(true);
            m_model->toast().pressAction();
            break;
        case Then::undoThenCtrlZ:
            m_model->toast().pressAction();
            EXPECT_TRUE(m_model->books().lib().expense(kettlewick.id));
            EXPECT_FALSE(m_model->books().lib().expense(wirefold.id));
            m_model->toast().undo();
            break;
        case Then::deleteThenUndo:
            advance(100);
            ExpenseActions::deleteExpense(*m_model, deskbay.id);
            EXPECT_EQ(m_model->toast().current()->text, u"Deleted Deskbay"_s);
            advance(Toast::kHideAfterWithActionMs);
            toldNow(false);
            m_model->toast().pressAction();
            EXPECT_TRUE(m_model->books().lib().expense(kettlewick.id));
            break;
        case Then::nothing:
            advance(Toast::kHideAfterWithActionMs - 1);
            toldNow(false);
            EXPECT_EQ(m_model->toast().undosOffered(), 2);
            break;
        }
        advance(ExpenseActions::kRemoveReceiptsAfterMs + 2 * Toast::kHideAfterWithActionMs);
        EXPECT_FALSE(m_model->toast().offersUndo());
        const QString removed = m_model->books().store().removedFolder();
        const std::tuple<Expense, QString, bool> both[]
            = { { kettlewick, kettlewickFile, c.kettlewickBack }, { wirefold, wirefoldFile, c.wirefoldBack } };
        for (const auto& [expense, file, back] : both) {
            SCOPED_TRACE(expense.vendor.toStdString());
            const Library& books = m_model->books().lib();
            EXPECT_EQ(std::count_if(books.expenses.cbegin(), books.expenses.cend(),
                          [&expense](const Expense& held) { return held.id == expense.id; }),
                back ? 1 : 0);
            const QStringList inFolder = filedFiles();
            EXPECT_EQ(std::count_if(inFolder.cbegin(), inFolder.cend(),
                          [&file](const QString& path) { return readFile(path) == readFile(file); }),
                back ? 1 : 0);
            EXPECT_EQ(QFile::exists(filed(expense.attachments.first())), back);
            EXPECT_EQ(QFile::exists(removed + u'/' + QFileInfo(expense.attachments.first().path).fileName()), !back);
        }
    }
}

// Receipts handed over one at a time, 0.6 s apart, while the message of the first shows: those
// whose messages would wait are counted in one message, which offers to show the last expense they
// made, so that each is told within a message's time of its coming; a file refused among them is
// still named. One that comes while that message shows waits for it alone.
TEST_F(ArrivingFilesTest, WhatArrivesWhileAMessageWaitsIsCountedInIt)
{
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    m_model->toast().dismiss();
    m_model->screenState().setScreen(Screen::invoices);
    ToastLog toasts(m_model->toast());
    std::function<void()> showJoined;
    qsizetype joinedTold = 0;
    for (int i = 1; i <= 10; ++i) {
        if (i > 1)
            advance(600);
        if (toasts.texts().size() == 2 && !showJoined) {
            showJoined = m_model->toast().onAction();
            joinedTold = m_model->toast().current() ? Toast::shownFor(*m_model->toast().current()) : 0;
        }
        const QString file = i == 5
            ? dropBytes(u"statement.csv"_s, "just some words\n")
            : receipt(u"Shop %1.pdf"_s.arg(i), u"SHOP NO %1"_s.arg(i), u"Rs. %1.00"_s.arg(100 + i));
        ASSERT_TRUE(finishes(IncomingFiles::open(*m_model, { file })));
    }
    // The first at once, the next eight as one when it has gone, at 5.0 s, the tenth after that.
    ASSERT_EQ(toasts.texts().size(), 2) << toasts.texts().join(u" / "_s).toStdString();
    EXPECT_TRUE(toasts.texts().at(0).startsWith(u"Read "_s) && toasts.texts().at(0).contains(u"₹101.00"_s))
        << toasts.texts().at(0).toStdString();
    EXPECT_TRUE(toasts.texts().at(1).startsWith(u"Filed 7 receipts. “statement.csv” wasn’t imported: "_s))
        << toasts.texts().at(1).toStdString();
    ASSERT_TRUE(showJoined);
    ASSERT_GT(joinedTold, 0);
    advance(5000 + joinedTold - 5400 - 1);
    EXPECT_EQ(toasts.texts().size(), 2);
    advance(1);
    ASSERT_EQ(toasts.texts().size(), 3);
    EXPECT_TRUE(toasts.last().startsWith(u"Read "_s) && toasts.last().contains(u"₹110.00"_s))
        << toasts.last().toStdString();
    EXPECT_EQ(m_model->books().lib().expenses.size(), 9);
    showJoined();
    EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    const std::optional<Expense> shown = m_model->books().lib().expense(m_model->selection().selectedExpense());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->amount, 10900);
}
