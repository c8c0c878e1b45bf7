#include "AppModel/IncomingFiles.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/ReceiptIntake.h"
#include "IntakeTestSupport.h"
#include "support/Patience.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using R = IncomingFiles::Routing;

TEST(IncomingFiles, ADropWithStatementsImportsOnlyThem)
{
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/March.csv"_s, u"/a/april.QIF"_s, u"/a/receipt.pdf"_s }),
        (R { { u"/a/March.csv"_s, u"/a/april.QIF"_s }, std::nullopt }));
    EXPECT_EQ(IncomingFiles::forDrop({ u"/a/A.jpg"_s, u"/a/b.pdf"_s }),
        (R { {}, QStringList { u"/a/A.jpg"_s, u"/a/b.pdf"_s } }));
    // Nothing loaded still goes to the receipt intake, which does nothing with it.
    EXPECT_EQ(IncomingFiles::forDrop({}), (R { {}, QStringList() }));
}

TEST(IncomingFiles, OpenedFilesImportTheStatementsAndFileTheRest)
{
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s, u"/a/photo.jpg"_s, u"/a/two.qif"_s }),
        (R { { u"/a/one.csv"_s, u"/a/two.qif"_s }, QStringList { u"/a/photo.jpg"_s } }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/one.csv"_s }), (R { { u"/a/one.csv"_s }, std::nullopt }));
    EXPECT_EQ(IncomingFiles::forOpen({ u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s }),
        (R { {}, QStringList { u"/a/p.jpg"_s, u"/a/data.tsv"_s, u"/a/q.json"_s } }));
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
    EXPECT_EQ(toasts.last(), u"Filed 2 receipts; 1 receipt already filed"_s);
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
    // expense it was dropped on holds it still, and once none does, it is filed again.
    ExpenseActions::deleteExpense(*m_model, holder);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first })));
    EXPECT_EQ(m_model->selection().selectedExpense(), typed.id);
    ExpenseActions::deleteExpense(*m_model, typed.id);
    ASSERT_TRUE(finishes(ReceiptIntake::addReceipts(*m_model, { first })));
    EXPECT_EQ(m_model->books().lib().expenses.size(), 2);
    EXPECT_EQ(toasts.last(), u"Filed a.png — fill in the details"_s);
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
