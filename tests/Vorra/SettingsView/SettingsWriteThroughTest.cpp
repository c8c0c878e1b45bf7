/*
 * Drives the text controls of the settings window with simulated keys, then compares what they
 * leave in the books and, for the save tests, in the library on disk. A table pairs a control's
 * object name with a function that reads the text it edits, so one test body serves many fields.
 * The write tests put a fresh Library in the books before each control, so no text carries over.
 * The save tests move the scheduler by hand, so the delay before a save passes without real
 * waiting.
 */
#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Support/UnseenText.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text control of the settings window and the field of the books it edits.
struct TextCase {
    int page;
    const char* name;
    // Reads the library handed to it at the time of the check, so the same entry serves before and
    // after a further edit. A lambda used here must capture nothing, or it does not convert to a
    // plain function pointer.
    QString (*stored)(const Library&);
    // Has to be a regime under which the control's row is shown, as the test asserts that the
    // field is visible: taxName, for one, needs simple.
    TaxRegime regime = TaxRegime::gstIndia;
    bool code = false; // kept as a code: no blank
};

const TextCase kTextCases[] = {
    { businessPage, "businessName", [](const Library& l) { return l.business.name; } },
    { businessPage, "businessEmail", [](const Library& l) { return l.business.email; } },
    { businessPage, "businessPhone", [](const Library& l) { return l.business.phone; } },
    { businessPage, "businessWebsite", [](const Library& l) { return l.business.website; } },
    { businessPage, "businessSignatory", [](const Library& l) { return l.business.signatory; } },
    { businessPage, "bankAccountName", [](const Library& l) { return l.business.bank.accountName; } },
    { businessPage, "bankName", [](const Library& l) { return l.business.bank.bankName; } },
    { businessPage, "bankAccountNumber", [](const Library& l) { return l.business.bank.accountNumber; },
        TaxRegime::gstIndia, true },
    { businessPage, "bankIFSC", [](const Library& l) { return l.business.bank.ifsc; }, TaxRegime::gstIndia, true },
    { businessPage, "bankSWIFT", [](const Library& l) { return l.business.bank.swift; }, TaxRegime::gstIndia, true },
    { businessPage, "bankIBAN", [](const Library& l) { return l.business.bank.iban; }, TaxRegime::gstIndia, true },
    { businessPage, "upiID", [](const Library& l) { return l.business.upiID; }, TaxRegime::gstIndia, true },
    { taxPage, "pan", [](const Library& l) { return l.business.pan; }, TaxRegime::gstIndia, true },
    { taxPage, "lutReference", [](const Library& l) { return l.business.lutReference; }, TaxRegime::gstIndia, true },
    { taxPage, "taxName", [](const Library& l) { return l.business.taxName; }, TaxRegime::simple },
    { taxPage, "taxIDLabel", [](const Library& l) { return l.business.taxIDLabel; }, TaxRegime::simple },
    { taxPage, "taxID", [](const Library& l) { return l.business.taxID; }, TaxRegime::simple, true },
    { invoicesPage, "footer", [](const Library& l) { return l.business.footer; } },
    { invoicesPage, "seriesPattern", [](const Library& l) { return l.series.first().pattern; } },
};

} // namespace

// Every keystroke is one write of the books; the text is stored exactly as typed (a code, a tax ID
// or a bank's, as a code, where a blank typed changes nothing), and a change made elsewhere shows in
// the field.
TEST_F(SettingsTest, EveryTextFieldWritesEachKeystrokeIntoItsField)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // The regime is set after the library is replaced, since the replacement would undo it,
        // and before the window opens.
        m_model->books().setLib(Library());
        changeBusiness([&](Business& b) { b.regime = c.regime; });
        openSettings(c.page);
        auto* field = find<KField>(QString::fromLatin1(c.name));
        ASSERT_TRUE(field->isVisible());
        // The field is emptied before the spy exists, so a write caused by the clearing is not
        // counted with the keystrokes.
        field->lineEdit()->selectAll();
        field->lineEdit()->del();
        QSignalSpy writes(&m_model->books(), &OpenBooks::libChanged);
        // Blanks at both ends and in the middle, an ampersand and an accented letter would show up
        // any trimming or rewriting. As plain text these are 7 characters, so 7 writes are
        // expected; for a code the count is the length of what asCode leaves.
        const QString typed = u" a&B é "_s;
        QString kept = c.code ? UnseenText::asCode(typed) : typed;
        typeInto(field->lineEdit(), typed);
        EXPECT_EQ(writes.count(), kept.size());
        EXPECT_EQ(c.stored(m_model->books().lib()), kept);
        settle();
        EXPECT_EQ(field->text(), kept);

        // A change from elsewhere shows; the model's own text handed back keeps the caret.
        field->lineEdit()->setCursorPosition(2);
        // Typed at position 2, the x turns " a&B é " into " ax&B é " and the caret stands at 3.
        // Setting a line edit's text again would send the caret to the end, which the last check
        // would catch.
        typeText(field->lineEdit(), u"x"_s);
        settle();
        // The insert changes kept itself, which is why it is not const.
        EXPECT_EQ(c.stored(m_model->books().lib()), kept.insert(2, u'x'));
        EXPECT_EQ(field->lineEdit()->cursorPosition(), 3);
    }
}

TEST_F(SettingsTest, MultiLineTextsKeepTheirLineBreaksAndGrowToFourLines)
{
    const struct {
        int page;
        const char* name;
        QString (*stored)(const Library&);
    } cases[] = {
        { businessPage, "businessAddress", [](const Library& l) { return l.business.address; } },
        { invoicesPage, "terms", [](const Library& l) { return l.business.terms; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_model->books().setLib(Library());
        openSettings(c.page);
        auto* area = find<KTextArea>(QString::fromLatin1(c.name));
        // Measured before any typing, as the base that the growth is compared with.
        const int twoLines = area->height();
        typeInto(area->editor(), u"1 Main Road"_s);
        for (const QString& line : { u"Andheri"_s, u"Mumbai"_s, u"400053"_s, u"India"_s, u"Earth"_s }) {
            // The line break comes from the Return key, as a user makes it, and must be stored as
            // a single \n.
            QTest::keyClick(area->editor(), Qt::Key_Return);
            QTest::keyClicks(area->editor(), line);
        }
        settle();
        EXPECT_EQ(c.stored(m_model->books().lib()), u"1 Main Road\nAndheri\nMumbai\n400053\nIndia\nEarth"_s);
        const int lineHeight = area->editor()->fontMetrics().lineSpacing();
        // Six lines are typed but the area grows by two line heights only, from two lines to four;
        // the text beyond that is stored all the same.
        EXPECT_EQ(area->height(), twoLines + 2 * lineHeight);
    }
}

TEST_F(SettingsTest, EditsBeforeTheBooksLoadedAreNeverSaved)
{
    // loadLibrary is deliberately not called here, unlike in the next test: the edit meets books
    // that were never loaded.
    openSettings(businessPage);
    typeInto(find<KField>(u"businessName"_s)->lineEdit(), u"Studio"_s);
    // Well past the wait after which the next test sees a loaded library saved, so a missing file
    // means that no save came, not that it was still due.
    m_scheduler->advance(1000);
    EXPECT_FALSE(QFileInfo::exists(QDir(libraryPath()).filePath(u"vorra.json"_s)));
}

TEST_F(SettingsTest, QuickKeystrokesAreSavedOnceAfterTheLast)
{
    loadLibrary();
    openSettings(businessPage);
    auto* name = find<KField>(u"businessName"_s);
    name->lineEdit()->setFocus();
    for (QChar c : u"Kite Studio"_s) {
        QTest::keyClicks(name->lineEdit(), QString(c));
        // The eleven keys take 1100 in all, more than the wait for a save, but each is only 100
        // after the one before. The save is still pending at the end because a new edit starts the
        // wait again.
        m_scheduler->advance(100);
    }
    EXPECT_FALSE(m_model->saveInFlight());
    EXPECT_TRUE(m_model->savePending());
    // Brings the time since the last key to 400, enough for the pending save to begin; waitForSave
    // then lets it finish before the disk is read.
    m_scheduler->advance(300);
    waitForSave();
    // A separate store reads the library back, so the name comes from the disk and not from the
    // model's memory.
    EXPECT_EQ(LibraryStore(libraryPath()).load()->business.name, u"Kite Studio"_s);
}
