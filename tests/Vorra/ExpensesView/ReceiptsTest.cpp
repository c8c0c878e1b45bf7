#include "ExpensesTestSupport.h"

#include "ExpensesView/ExpenseListView.h"
#include "ExpensesView/ReceiptDropZone.h"
#include "ExpensesView/ReceiptThumb.h"
#include "ExpensesView/ReceiptsSection.h"
#include "ExpensesView/ThumbnailLoader.h"
#include "PDFCanvas/ImageFile.h"
#include "Pieces/Kicker.h"
#include "Pieces/VorraButton.h"
#include "VorraCore/PDFReading/PDFBombs.h"
#include "VorraCore/Receipts/ReceiptPictures.h"
#include "support/Patience.h"

#include <QMimeData>
#include <QScopeGuard>
#include <QScrollArea>
#include <QThread>
#include <QToolButton>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

QString writePicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 40));
    QDir().mkpath(QFileInfo(path).path());
    ImageFile::writePNG(image, path);
    return path;
}

} // namespace

class ReceiptsTest : public ExpensesScreenTest {
protected:
    void openOne(const QList<Attachment>& attachments = {}, ExpenseKind kind = ExpenseKind::regular)
    {
        m_expense = expenseOf(u"Stationers"_s, Day(2025, 6, 3), 11800);
        m_expense.attachments = attachments;
        m_expense.kind = kind;
        setExpenses({ m_expense });
        m_model->selection().setSelectedExpense(m_expense.id);
        open();
    }
    ReceiptsSection& receipts() { return *child<ReceiptsSection>(&editor(), u"receipts"_s); }
    Expense stored() const { return *m_model->books().lib().expense(m_expense.id); }

    Expense m_expense;
};

// Two files dropped on the zone go, in file-name order, onto this expense; no new expense is made.
TEST_F(ReceiptsTest, DropAttachesToThisExpense)
{
    openOne();
    EXPECT_EQ(child<Kicker>(&receipts(), u"receiptsTitle"_s)->text(), u"No receipt yet"_s);
    EXPECT_TRUE(child<VorraButton>(&receipts(), u"readAgain"_s)->isHidden());
    EXPECT_FALSE(child<ReceiptDropZone>(&receipts(), u"dropZone"_s)->isHidden());

    const QString b = writePicture(tempPath(u"b-receipt.png"_s), QSize(40, 62));
    const QString a = writePicture(tempPath(u"a-receipt.png"_s), QSize(40, 60));
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(b), QUrl(u"https://example.com/x.png"_s), QUrl::fromLocalFile(a) });
    QWidget* zone = child<ReceiptDropZone>(&receipts(), u"dropZone"_s);
    QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(zone->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return m_model->screenState().scanning() == 0 && stored().attachments.size() == 2; }, kPatientMs));
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_EQ(stored().attachments.at(0).originalName, u"a-receipt.png"_s);
    settle();
    EXPECT_EQ(child<Kicker>(&receipts(), u"receiptsTitle"_s)->text(), u"Receipts"_s);
    EXPECT_TRUE(child<ReceiptDropZone>(&receipts(), u"dropZone"_s)->isHidden());
    EXPECT_FALSE(child<VorraButton>(&receipts(), u"readAgain"_s)->isHidden());
    ASSERT_EQ(receipts().thumbs().size(), 2);
    ReceiptThumb* first = receipts().thumbs().first();
    EXPECT_TRUE(QTest::qWaitFor([first] { return first->hasPicture(); }, kPatientMs));

    // Removing one keeps the other tile, picture and all.
    ReceiptThumb* second = receipts().thumbs().at(1);
    child<QToolButton>(first, u"removeReceipt"_s)->click();
    settle();
    EXPECT_EQ(stored().attachments.size(), 1);
    ASSERT_EQ(receipts().thumbs().size(), 1);
    EXPECT_EQ(receipts().thumbs().first(), second);
    EXPECT_EQ(child<Kicker>(&receipts(), u"receiptsTitle"_s)->text(), u"Receipt"_s);
}

TEST_F(ReceiptsTest, ThumbnailFacesAndButtons)
{
    writePicture(QDir(libraryPath()).filePath(u"Receipts/tall.png"_s), QSize(100, 1000));
    writeFile(QDir(libraryPath()).filePath(u"Receipts/mail.EML"_s), "From: a@b.c\r\n\r\nHello");
    writeFile(QDir(libraryPath()).filePath(u"Receipts/notes.txt"_s), "not a picture");
    openOne(
        { Attachment(u"Receipts/tall.png"_s, u"tall.png"_s), Attachment(u"Receipts/gone.pdf"_s, u"gone.pdf"_s),
            Attachment(u"Receipts/mail.EML"_s, u"mail.EML"_s), Attachment(u"Receipts/notes.txt"_s, u"notes.txt"_s) },
        ExpenseKind::mileage);
    EXPECT_TRUE(child<VorraButton>(&receipts(), u"readAgain"_s)->isHidden()); // a trip is not read again
    const QList<ReceiptThumb*> tiles = receipts().thumbs();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&tiles] { return tiles[0]->hasPicture(); }, kPatientMs));
    EXPECT_EQ(ReceiptThumb::faceSize(QSize(100, 1000)), QSize(28, 280));
    EXPECT_EQ(tiles[0]->sizeHint().height(), 280 + 6);
    EXPECT_TRUE(tiles[1]->showsMissing());
    EXPECT_TRUE(tiles[2]->hasPicture()); // the e-mail's icon, at once
    // No picture: once the file has been read, the spinner stays.
    EXPECT_TRUE(QTest::qWaitFor([&tiles] { return ThumbnailLoader::failedBefore(tiles[3]->path()); }, kPatientMs));
    EXPECT_FALSE(tiles[3]->hasPicture());
    EXPECT_FALSE(tiles[3]->showsMissing());
    EXPECT_EQ(tiles[0]->accessibleName(), u"Receipt tall.png"_s);

    QStringList opened;
    ReceiptThumb::opener() = [&opened](const QString& path) { opened.append(path); };
    QStringList revealed;
    m_model->reveal = [&revealed](const QString& path) { revealed.append(path); };
    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseDClick(tiles[0], Qt::LeftButton, {}, QPoint(10, 10));
    child<QToolButton>(tiles[0], u"openReceipt"_s)->click();
    child<QToolButton>(tiles[0], u"revealReceipt"_s)->click();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(revealed, QStringList { tiles[0]->path() });
    ReceiptThumb::opener() = nullptr;
}

// A receipt that gives no picture (a picture too large to decode, a PDF too complex to draw) keeps
// its spinner without being read again for the next tile while it stays as it is, and is read again
// once it changes.
TEST_F(ReceiptsTest, AReceiptWithoutAPictureIsNotReadAgain)
{
    const QString huge
        = writeFile(QDir(libraryPath()).filePath(u"Receipts/huge.png"_s), ReceiptPictures::declaredPNG(30'000, 30'000));
    const QString plan
        = writeFile(QDir(libraryPath()).filePath(u"Receipts/plan.pdf"_s), PDFBombs::contentBomb(1'500'000));
    openOne({ Attachment(u"Receipts/huge.png"_s, u"huge.png"_s), Attachment(u"Receipts/plan.pdf"_s, u"plan.pdf"_s) });
    const QList<ReceiptThumb*> tiles = receipts().thumbs();
    ASSERT_EQ(tiles.size(), 2);
    for (ReceiptThumb* tile : tiles) {
        SCOPED_TRACE(tile->path().toStdString());
        ASSERT_TRUE(QTest::qWaitFor([tile] { return ThumbnailLoader::failedBefore(tile->path()); }, kPatientMs));
        EXPECT_FALSE(tile->hasPicture());
        EXPECT_FALSE(tile->showsMissing());
        EXPECT_TRUE(ThumbnailLoader::load(tile->path()).isFinished()) << "answered without a read";
    }
    EXPECT_EQ(QFileInfo(tiles[0]->path()).canonicalFilePath(), QFileInfo(huge).canonicalFilePath());
    EXPECT_EQ(QFileInfo(tiles[1]->path()).canonicalFilePath(), QFileInfo(plan).canonicalFilePath());

    writePicture(tiles[0]->path(), QSize(300, 400));
    EXPECT_FALSE(ThumbnailLoader::failedBefore(tiles[0]->path()));
    EXPECT_TRUE(ThumbnailLoader::load(tiles[0]->path()).result().has_value());
}

// The buttons shown over a hovered receipt stand out on a white receipt too.
TEST_F(ReceiptsTest, TheHoverBarShowsOnAWhiteReceipt)
{
    QImage white(QSize(300, 400), QImage::Format_RGB32);
    white.fill(Qt::white);
    QDir().mkpath(QDir(libraryPath()).filePath(u"Receipts"_s));
    ImageFile::writePNG(white, QDir(libraryPath()).filePath(u"Receipts/white.png"_s));
    openOne({ Attachment(u"Receipts/white.png"_s, u"white.png"_s) });
    ReceiptThumb* tile = receipts().thumbs().first();
    ASSERT_TRUE(QTest::qWaitFor([tile] { return tile->hasPicture(); }, kPatientMs));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(tile, &enter);
    QWidget* bar = child<QToolButton>(tile, u"openReceipt"_s)->parentWidget();
    ASSERT_TRUE(bar->isVisible());
    // The bar's edge, just inside its left side, between two buttons' worth of height.
    const QColor edge = pixelAt(tile, bar->geometry().topLeft() + QPoint(0, bar->height() / 2));
    EXPECT_LT(edge.lightness(), 235) << qPrintable(edge.name());
}

// A PDF gives its first page 520 pixels wide; an image is decoded down to at most twice a tile.
TEST_F(ReceiptsTest, PicturesAreMadeSmall)
{
    const QString big = writePicture(tempPath(u"big.png"_s), QSize(3000, 2000));
    const std::optional<QImage> picture = ThumbnailLoader::make(big);
    ASSERT_TRUE(picture.has_value());
    EXPECT_LE(qint64(picture->width()) * picture->height(), 520 * 560);
    EXPECT_FALSE(ThumbnailLoader::make(tempPath(u"missing.pdf"_s)).has_value());

    // However many tiles ask at once, four pictures are made at a time.
    QList<QFuture<std::optional<QImage>>> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.append(ThumbnailLoader::load(big));
    int most = 0;
    const auto allDone = [&pictures] {
        return std::all_of(pictures.begin(), pictures.end(), [](const auto& f) { return f.isFinished(); });
    };
    while (!allDone()) {
        most = std::max(most, ThumbnailLoader::running());
        QThread::msleep(1);
    }
    EXPECT_LE(most, ThumbnailLoader::kAtOnce);
    EXPECT_GT(most, 0);
    EXPECT_TRUE(pictures.last().result().has_value());
}

// A receipt PDF's first page is drawn 520 pixels wide; a PDF that would take minutes and gigabytes
// to draw gives no picture, refused by the checks before any helper reads it (how soon is measured
// in PDFChecksBench).
TEST_F(ReceiptsTest, PDFsAreDrawnWithinBounds)
{
    const QString receipt
        = writeFile(tempPath(u"lotus.pdf"_s), ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520));
    const std::optional<QImage> page = ThumbnailLoader::make(receipt);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->size(), QSize(520, 901));

    const QString plan = writeFile(tempPath(u"plan.pdf"_s), PDFBombs::contentBomb(1'500'000));
    EXPECT_FALSE(ThumbnailLoader::make(plan).has_value());
}

// PDF thumbnails are read one at a time, each in its turn with every other reading of a PDF in the
// program. Stepping through expenses, a tile gone before its turn came drops its reading: only the
// last expense's PDF is read. A tile gone while its PDF is being read stops the reading.
TEST_F(ReceiptsTest, APDFThumbnailWaitsItsTurnAndIsDroppedWithItsTile)
{
    const QString runs = tempPath(u"runs"_s);
    const QString helper = writeFile(tempPath(u"vorra-pdf-reader"_s),
        "#!/bin/sh\ncat > '" + runs.toUtf8() + ".request'\ngrep -ao 'receipt-[0-9a-z]*' '" + runs.toUtf8()
            + ".request' >> '" + runs.toUtf8() + "'\nif grep -q receipt-stalls '" + runs.toUtf8()
            + ".request'; then exec sleep 600; fi\nexit 2\n");
    ASSERT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ThumbnailLoader::limits().helper = helper;
    ThumbnailLoader::limits().waitSeconds = 600;
    const auto restore = qScopeGuard([] { ThumbnailLoader::limits() = BoundedPDF::Limits(); });
    const auto noted = [&runs] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray pdf = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520);
    QList<Expense> expenses;
    for (const QString& name :
        { u"receipt-1"_s, u"receipt-2"_s, u"receipt-3"_s, u"receipt-4"_s, u"receipt-stalls"_s }) {
        writeFile(QDir(libraryPath()).filePath(u"Receipts/"_s + name + u".pdf"_s), pdf + "%" + name.toUtf8() + "\n");
        Expense expense = expenseOf(name, Day(2025, 6, 20 - int(expenses.size())), 100, int(expenses.size()) + 1);
        expense.attachments = { Attachment(u"Receipts/"_s + name + u".pdf"_s, name + u".pdf"_s) };
        expenses.append(expense);
    }
    expenses.append(expenseOf(u"No receipt"_s, Day(2025, 6, 1), 100, 9));
    setExpenses(expenses);

    // Another reading holds the turn while the list is stepped through.
    std::optional<BoundedPDF::ReaderTurn> held = BoundedPDF::ReaderTurn::take({});
    m_model->selection().setSelectedExpense(expenses.first().id);
    open();
    ExpenseListView* view = list().view();
    view->setFocus();
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(view, Qt::Key_Down);
        settle();
    }
    ASSERT_EQ(receipts().thumbs().size(), 1);
    const QString fourth = receipts().thumbs().first()->path();
    held.reset();
    ASSERT_TRUE(QTest::qWaitFor([&fourth] { return ThumbnailLoader::failedBefore(fourth); }, kPatientMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return BoundedPDF::ReaderTurn::asked() == 0; }, kPatientMs));
    EXPECT_EQ(noted(), "receipt-4\n");

    // Read while its tile goes: the reading stops, long before its wait would end it.
    QTest::keyClick(view, Qt::Key_Down);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&noted] { return noted().endsWith("receipt-stalls\n"); }, kPatientMs));
    QTest::keyClick(view, Qt::Key_Down);
    settle();
    EXPECT_TRUE(receipts().thumbs().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return BoundedPDF::ReaderTurn::asked() == 0; }, kPatientMs));
}

// A PDF refused as too complex, known by its content in the refusals kept beside the books (by the
// intake, or before the program last quit), gives no picture and is not read again.
TEST_F(ReceiptsTest, APDFRefusedBeforeIsNotReadForItsThumbnail)
{
    const QString runs = tempPath(u"runs"_s);
    const QString helper
        = writeFile(tempPath(u"vorra-pdf-reader"_s), "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\nexit 2\n");
    ASSERT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ThumbnailLoader::limits().helper = helper;
    const auto restore = qScopeGuard([] { ThumbnailLoader::limits() = BoundedPDF::Limits(); });
    const QByteArray pdf = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520) + "%refused\n";
    writeFile(QDir(libraryPath()).filePath(u"Receipts/plan.pdf"_s), pdf);
    RefusedPDFs(m_model->books().store().refusedPDFsFile()).add(RefusedPDFs::digest(pdf));

    openOne({ Attachment(u"Receipts/plan.pdf"_s, u"plan.pdf"_s) });
    ReceiptThumb* tile = receipts().thumbs().first();
    ASSERT_TRUE(QTest::qWaitFor([tile] { return ThumbnailLoader::failedBefore(tile->path()); }, kPatientMs));
    EXPECT_FALSE(tile->hasPicture());
    EXPECT_FALSE(QFile::exists(runs)) << "the helper was started";
}

// Read Again on a PDF remembered as refused reads it once more: its details come in, its refusal is
// forgotten, and its tile, which had no picture, is drawn.
TEST_F(ReceiptsTest, ReadAgainOnAPDFRefusedBeforeBringsItsPicture)
{
    const QByteArray pdf = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520) + "%again\n";
    writeFile(QDir(libraryPath()).filePath(u"Receipts/lotus.pdf"_s), pdf);
    const QByteArray digest = RefusedPDFs::digest(pdf);
    m_model->books().refusedPDFs()->add(digest);
    openOne({ Attachment(u"Receipts/lotus.pdf"_s, u"lotus.pdf"_s) });
    const QString path = receipts().thumbs().first()->path();
    const RefusedPDFs* refused = m_model->books().refusedPDFs().get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ThumbnailLoader::failedBefore(path, refused); }, kPatientMs));
    EXPECT_FALSE(receipts().thumbs().first()->hasPicture());

    QTest::mouseClick(child<VorraButton>(&receipts(), u"readAgain"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return stored().vendor == u"Lotus Paper Mart"_s; }, kPatientMs));
    EXPECT_FALSE(m_model->books().refusedPDFs()->contains(digest));
    EXPECT_FALSE(ThumbnailLoader::failedBefore(path, refused));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !receipts().thumbs().isEmpty() && receipts().thumbs().first()->hasPicture(); }, kPatientMs));
}

// A receipt dropped on one of the sample books' expenses would be thrown away with them: it is
// refused, and the toast says why.
TEST_F(ReceiptsTest, AReceiptForASampleExpenseIsRefused)
{
    openOne();
    m_model->books().setIsSample(true);
    const QString a = writePicture(tempPath(u"a-receipt.png"_s), QSize(40, 60));
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(a) });
    QWidget* zone = child<ReceiptDropZone>(&receipts(), u"dropZone"_s);
    QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(zone->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_model->toast().current().has_value(); }, kPatientMs));
    EXPECT_EQ(m_model->toast().current()->text,
        u"“a-receipt.png” wasn’t filed: Receipts aren’t filed into the sample books. Start your own books to keep "
        "them."_s);
    EXPECT_TRUE(stored().attachments.isEmpty());
    EXPECT_EQ(m_model->screenState().scanning(), 0);
    EXPECT_TRUE(m_model->books().isSample());
}
