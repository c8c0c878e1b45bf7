#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "Pieces/ThemedLabel.h"
#include "SettingsView/LogoRow.h"
#include "SettingsView/PaymentSection.h"
#include "SettingsView/SwitchButton.h"

#include "Fixtures/SampleLogo.h"
#include "support/Patience.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <optional>

using namespace Qt::Literals::StringLiterals;

TEST_F(SettingsTest, NewBooksShowTheDefaultsOfTheBusinessPage)
{
    openSettings(businessPage);
    EXPECT_TRUE(find<KField>(u"businessName"_s)->text().isEmpty());
    EXPECT_EQ(find<KField>(u"businessSignatory"_s)->text(), u"Authorised signatory"_s);
    EXPECT_EQ(find<QAbstractButton>(u"chooseLogo"_s)->text(), u"Choose…"_s);
    EXPECT_FALSE(find<QWidget>(u"removeLogo"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(u"logoPreview"_s)->isVisible());
    for (const char* bank : { "bankAccountName", "bankName", "bankAccountNumber", "bankIFSC", "bankSWIFT", "bankIBAN" })
        EXPECT_TRUE(find<QWidget>(QString::fromLatin1(bank))->isVisible()) << bank;
    EXPECT_EQ(find<KField>(u"upiID"_s)->lineEdit()->placeholderText(), u"yourname@bank"_s);
    EXPECT_FALSE(find<QWidget>(u"upiProblem"_s)->isVisible());
    EXPECT_TRUE(find<SwitchButton>(u"showUPIQR"_s)->isChecked());
}

// The IFSC follows the regime, the UPI rows the home currency (compared exactly); a hidden row keeps
// its value and shows it again.
TEST_F(SettingsTest, BankAndUPIRowsFollowTheRegimeAndTheHomeCurrency)
{
    changeBusiness([](Business& b) {
        b.bank.ifsc = u"HDFC0001234"_s;
        b.upiID = u"studio@okhdfc"_s;
    });
    openSettings(businessPage);
    const struct {
        TaxRegime regime;
        const char* currency;
        bool ifsc;
        bool upi;
    } cases[] = {
        { TaxRegime::gstIndia, "INR", true, true },
        { TaxRegime::gstComposition, "USD", true, false },
        { TaxRegime::simple, "INR", false, true },
        { TaxRegime::none, "INR", false, true },
        { TaxRegime::gstIndia, "inr", true, false },
        { TaxRegime::gstIndia, "INR", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        changeBusiness([&](Business& b) {
            b.regime = c.regime;
            b.homeCurrency = QString::fromLatin1(c.currency);
        });
        EXPECT_EQ(find<QWidget>(u"bankIFSC"_s)->isVisible(), c.ifsc);
        EXPECT_EQ(find<QWidget>(u"upiID"_s)->isVisible(), c.upi);
        EXPECT_EQ(find<QWidget>(u"showUPIQR"_s)->isVisible(), c.upi);
        EXPECT_EQ(find<KField>(u"bankIFSC"_s)->text(), u"HDFC0001234"_s);
        EXPECT_EQ(find<KField>(u"upiID"_s)->text(), u"studio@okhdfc"_s);
    }
}

TEST_F(SettingsTest, UPIMessageShowsWhileTheStoredIDFailsTheCheck)
{
    openSettings(businessPage);
    auto* message = find<ThemedLabel>(u"upiProblem"_s);
    EXPECT_EQ(message->text(), u"That doesn’t look like a UPI ID (name@handle)."_s);
    // A UPI ID is a code: the books keep it without a blank.
    const struct {
        QString id;
        bool shown;
        std::optional<QString> stored = std::nullopt; // as given, unless said
    } cases[] = {
        { u""_s, false },
        { u"   "_s, false, u""_s },
        { u"  studio@okhdfc  "_s, false, u"studio@okhdfc"_s },
        { u"studio@\nokhdfc"_s, false, u"studio@okhdfc"_s },
        { u"yourname@bank"_s, false },
        { u"name@handle"_s, false },
        { u"a@bank"_s, true },
        { u"studio@b"_s, true },
        { u"studio@1bank"_s, true },
        { u"studio@ok.hdfc"_s, true },
        { u"studio@ok-hdfc"_s, true },
        { u"studio.okhdfc"_s, true },
        { QString(256, u'n') + u"@b"_s + QString(64, u'k'), false },
        { QString(257, u'n') + u"@bank"_s, true },
        { u"studio@b"_s + QString(65, u'k'), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.left(20).toStdString());
        changeBusiness([&](Business& b) { b.upiID = c.id; });
        EXPECT_EQ(message->isVisible(), c.shown);
        EXPECT_EQ(business().upiID, c.stored.value_or(c.id));
    }

    // Typed one key at a time: shown for every prefix that fails, gone once the text passes.
    changeBusiness([](Business& b) { b.upiID.clear(); });
    auto* field = find<KField>(u"upiID"_s);
    field->lineEdit()->setFocus();
    for (QChar c : u"ab@ok"_s) {
        QTest::keyClicks(field->lineEdit(), QString(c));
        settle();
        EXPECT_EQ(message->isVisible(), business().upiID != u"ab@ok"_s) << qPrintable(business().upiID);
    }
    EXPECT_EQ(business().upiID, u"ab@ok"_s);
}

TEST_F(SettingsTest, UPIQRCodeSwitchWritesEachFlip)
{
    changeBusiness([](Business& b) { b.upiID = u"x"_s; });
    openSettings(businessPage);
    auto* qr = find<SwitchButton>(u"showUPIQR"_s);
    EXPECT_TRUE(qr->isEnabled());
    QTest::mouseClick(qr, Qt::LeftButton);
    EXPECT_FALSE(business().showUPIQR);
    QTest::mouseClick(qr, Qt::LeftButton);
    EXPECT_TRUE(business().showUPIQR);
    changeBusiness([](Business& b) { b.showUPIQR = false; });
    EXPECT_FALSE(qr->isChecked());
}

namespace {
QString writeImage(const QString& path, QColor colour)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}
} // namespace

// The chosen file is copied into the library's Assets folder as "logo." and its extension in lower
// case; the row shows it with "Change…" and "Remove". Choosing the stored file itself keeps it, and
// "Remove" leaves the file where it is.
TEST_F(SettingsTest, LogoIsCopiedIntoTheLibraryAndShownInTheRow)
{
    loadLibrary();
    const QString first = writeImage(tempPath(u"Mark.PNG"_s), Qt::red);
    const QString second = writeImage(tempPath(u"Other.png"_s), Qt::blue);
    QStringList answer { first, second };
    QList<FileTypes> asked;
    m_model->pickFiles = [&](const FileTypes& types) {
        asked.append(types);
        return answer;
    };
    openSettings(businessPage);
    auto* choose = find<QAbstractButton>(u"chooseLogo"_s);
    auto* remove = find<QWidget>(u"removeLogo"_s);
    auto* preview = find<QLabel>(u"logoPreview"_s);

    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(nameFilters(asked.first()),
        QStringList({ u"Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)"_s, u"PNG image (*.png)"_s,
            u"JPEG image (*.jpg *.jpeg)"_s, u"HEIC image (*.heic *.heif)"_s, u"TIFF image (*.tif *.tiff)"_s }));
    const QString stored = QDir(libraryPath()).filePath(u"Assets/logo.png"_s);
    ASSERT_TRUE(business().logoFile.has_value());
    EXPECT_EQ(QDir(libraryPath()).absoluteFilePath(*business().logoFile), stored);
    EXPECT_EQ(QImage(stored).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(choose->text(), u"Change…"_s);
    EXPECT_TRUE(remove->isVisible());
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(qRound(preview->pixmap().deviceIndependentSize().height()), LogoRow::previewHeight);
    EXPECT_EQ(qRound(preview->pixmap().deviceIndependentSize().width()), 2 * LogoRow::previewHeight);

    // The stored file chosen again, and a cancelled panel: the logo stays.
    answer = { stored };
    QTest::mouseClick(choose, Qt::LeftButton);
    answer.clear();
    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    EXPECT_EQ(QImage(stored).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(QDir(libraryPath()).absoluteFilePath(business().logoFile.value_or(QString())), stored);
    EXPECT_TRUE(preview->isVisible());

    // Another picture over the same name shows at once.
    answer = { second };
    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    EXPECT_EQ(preview->pixmap().toImage().pixelColor(4, 4), QColor(Qt::blue));

    QTest::mouseClick(find<QAbstractButton>(u"removeLogo"_s), Qt::LeftButton);
    settle();
    EXPECT_FALSE(business().logoFile.has_value());
    EXPECT_TRUE(QFileInfo::exists(stored));
    EXPECT_EQ(choose->text(), u"Choose…"_s);
    EXPECT_FALSE(remove->isVisible());
    EXPECT_FALSE(preview->isVisible());

    // A file without an extension becomes logo.png; deleted outside, the row keeps its buttons.
    QFile::remove(stored);
    answer = { writeImage(tempPath(u"mark"_s), Qt::green) };
    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    EXPECT_EQ(QImage(stored).pixelColor(5, 5), QColor(Qt::green));
    QFile::remove(stored);
    changeBusiness([](Business&) {});
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(choose->text(), u"Change…"_s);
    EXPECT_TRUE(remove->isVisible());
}

// In the dark, a logo's plain backdrop gives way to the surface it stands on when what is drawn on
// the backdrop shows there: the sample badge's white margin goes and the badge stays. A logo that
// would vanish on the dark surface (black lettering on white) keeps its backdrop; in the light every
// logo shows as it prints.
TEST_F(SettingsTest, ALogosPlainBackdropGivesWayToTheDarkSurface)
{
    using Theme::Appearance;
    loadLibrary();
    const std::optional<QImage> badge = Fixtures::logoImage();
    ASSERT_TRUE(badge.has_value());
    QImage lettering(240, 120, QImage::Format_RGB32);
    lettering.fill(Qt::white);
    QPainter(&lettering).fillRect(QRect(20, 40, 200, 40), Qt::black);
    const QColor green(0x1F, 0x5C, 0x4A);
    const struct {
        const char* what;
        QImage image;
        QPointF mark; // a point of the mark, as a fraction of the picture
        QColor markColor;
        bool backdropGoes;
    } cases[] = {
        { "badge", *badge, { 0.5, 0.25 }, green, true },
        { "lettering", lettering, { 0.5, 0.5 }, Qt::black, false },
    };
    for (const auto& c : cases) {
        const QString file = tempPath(QString::fromLatin1(c.what) + u".png"_s);
        ASSERT_TRUE(c.image.save(file, "PNG"));
        m_model->pickFiles = [file](const FileTypes&) { return QStringList { file }; };
        for (Appearance a : { Appearance::light, Appearance::dark }) {
            const char* appearance = a == Appearance::dark ? "dark" : "light";
            openSettings(businessPage, a);
            QTest::mouseClick(find<QAbstractButton>(u"chooseLogo"_s), Qt::LeftButton);
            settle();
            auto* preview = find<QLabel>(u"logoPreview"_s);
            ASSERT_TRUE(preview->isVisible()) << c.what;
            const QSize shown = preview->pixmap().deviceIndependentSize().toSize();
            ASSERT_TRUE(QTest::qWaitFor([&] { return preview->size() == shown; }, kPatientMs)) << c.what;
            const QColor corner = pixelAt(preview, QPoint(0, 0));
            const QColor expected = c.backdropGoes && a == Appearance::dark ? Theme::color(Theme::panel, a) : Qt::white;
            EXPECT_TRUE(sameColor(corner, expected, 6))
                << c.what << ", " << appearance << ": " << qPrintable(corner.name()) << " for "
                << qPrintable(expected.name());
            const QColor mark
                = pixelAt(preview, QPoint(int(shown.width() * c.mark.x()), int(shown.height() * c.mark.y())));
            EXPECT_TRUE(sameColor(mark, c.markColor, 6))
                << c.what << ", " << appearance << ": " << qPrintable(mark.name());
        }
    }
}
