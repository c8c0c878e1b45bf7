/*
 * Tests the sheet that writes a reminder, or a first e-mail, for a document. A test puts one
 * document into the books, opens the sheet on its id, and works its tone picker, text fields and
 * buttons. The expected texts come from Reminder::draft for the same document, tone and day, so
 * the wording itself is not checked, only that the sheet shows the right draft. Sending goes
 * through the model's mailer, which the set-up replaces before a sheet is opened with one that
 * keeps each draft in m_sent.
 */
#include "AppModel/DocumentActions.h"
#include "SheetBooks.h"
#include "SheetTesting.h"

#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/VorraButton.h"
#include "Sheets/ReminderSheet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;

class ReminderSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Answers that the mail was taken, so the tests follow the path of a successful send
        // without a mail program.
        model().mailer = [this](const Reminder::Draft& draft, const std::optional<QString>&) {
            m_sent.append(draft);
            return MailOutcome::taken();
        };
    }

    // The change gets references into the library being built, so it must not add documents: the
    // list could move and leave the document reference dangling. The model receives the library
    // only after the change has run.
    QUuid books(const std::function<void(Library&, Document&)>& change)
    {
        Library lib = SheetBooks::indian();
        Document& document = SheetBooks::addInvoice(lib, 10'000'00, u"INV-24-25/009"_s);
        change(lib, document);
        const QUuid id = document.id;
        model().books().setLib(lib);
        return id;
    }

    // Reads the document as stored in the books, not a test's own copy, so it needs an id that
    // books() has returned.
    Reminder::Draft draftIn(const QUuid& id, Reminder::Tone tone) const
    {
        return Reminder::draft(*m_model->books().lib().document(id), m_model->books().lib(), tone, Day::today());
    }
    SegmentPicker* tones() const { return child<SegmentPicker>(u"tone"_s); }
    QString subject() const { return child<KField>(u"subject"_s)->text(); }
    QString body() const { return child<KTextArea>(u"body"_s)->text(); }

    QList<Reminder::Draft> m_sent;
};

TEST_F(ReminderSheetTest, TitleAndToneFollowTheDocument)
{
    using Tone = Reminder::Tone;
    // The title turns on whether the document was sent before, and the tone picker shows only for
    // an invoice that was. Among the invoices, 10 days late gives firm, 31 gives final, and two
    // reminders give final even when nothing is late. The tone is worked out even where the picker
    // is hidden.
    const struct {
        const char* what;
        DocKind kind;
        std::optional<Day> sentOn;
        qint64 daysLate;
        qint64 reminders;
        QString title;
        bool toneShown;
        Tone tone;
    } cases[] = {
        { "sent, 10 days late", DocKind::invoice, Day(2025, 5, 1), 10, 0, u"Payment reminder"_s, true, Tone::firm },
        { "sent, 31 days late", DocKind::invoice, Day(2025, 5, 1), 31, 0, u"Payment reminder"_s, true, Tone::final },
        { "sent, reminded twice", DocKind::invoice, Day(2025, 5, 1), 0, 2, u"Payment reminder"_s, true, Tone::final },
        { "sent, not yet due", DocKind::invoice, Day(2025, 6, 1), -3, 0, u"Payment reminder"_s, true, Tone::friendly },
        { "never sent, 10 days late", DocKind::invoice, std::nullopt, 10, 0, u"Email invoice"_s, false, Tone::firm },
        { "an estimate sent before", DocKind::estimate, Day(2025, 5, 1), 0, 0, u"Payment reminder"_s, false,
            Tone::friendly },
        { "a credit note never sent", DocKind::creditNote, std::nullopt, 0, 0, u"Email credit note"_s, false,
            Tone::friendly },
    };
    for (const auto& c : cases) {
        const QUuid id = books([&c](Library&, Document& d) {
            d.kind = c.kind;
            d.sentOn = c.sentOn;
            // Counts back from today: 10 days late is due ten days ago, and -3 is due three days
            // from now.
            d.dueDate = Day::today().addingDays(-c.daysLate);
            d.remindersSent = c.reminders;
        });
        auto* sheet = open<ReminderSheet>(Sheet::reminder(id));
        EXPECT_EQ(title(), c.title) << c.what;
        EXPECT_EQ(tones()->isVisible(), c.toneShown) << c.what;
        EXPECT_EQ(sheet->tone(), c.tone) << c.what;
        EXPECT_EQ(subject(), draftIn(id, c.tone).subject) << c.what;
        EXPECT_EQ(body(), draftIn(id, c.tone).body) << c.what;
        // Removed here so that the next case opens a fresh sheet, filled from its own document.
        delete sheet;
    }
}

TEST_F(ReminderSheetTest, AnotherToneRefillsTheTextsAndTheSameOneKeepsTheEdits)
{
    const QUuid id = books([](Library&, Document& d) {
        d.sentOn = Day(2025, 5, 1);
        // Five days late on the tests' today, 15 June, which still opens the sheet on Friendly.
        d.dueDate = Day(2025, 6, 10);
    });
    auto* sheet = open<ReminderSheet>(Sheet::reminder(id));
    EXPECT_EQ(subtitle(), u"Vorra opens a new email in Mail with the PDF attached. You read it and press Send."_s);
    EXPECT_EQ(tones()->items(), QStringList({ u"Friendly"_s, u"Firm"_s, u"Final notice"_s }));
    auto* subjectField = child<KField>(u"subject"_s);
    subjectField->lineEdit()->setFocus();
    QTest::keyClicks(subjectField->lineEdit(), u" (edited)"_s);
    const QString edited = subject();

    // Clicking the chosen tone must not refill the fields, or the user's edits would be lost.
    tones()->segment(0)->click();
    settle();
    EXPECT_EQ(subject(), edited) << "the tone already chosen";
    // Another tone replaces both texts, and the edit goes with them.
    tones()->segment(2)->click();
    settle();
    EXPECT_EQ(sheet->tone(), Reminder::Tone::final);
    EXPECT_EQ(subject(), draftIn(id, Reminder::Tone::final).subject);
    EXPECT_EQ(body(), draftIn(id, Reminder::Tone::final).body);
}

TEST_F(ReminderSheetTest, OpenInMailHandsOverTheTextsAsEditedAndRecordsTheSend)
{
    const QUuid id = books([](Library&, Document& d) { d.dueDate = Day(2025, 6, 5); });
    auto* sheet = open<ReminderSheet>(Sheet::reminder(id));
    EXPECT_EQ(child<ThemedLabel>(u"recipient"_s)->text(), u"accounts@monsoon.example"_s);
    EXPECT_EQ(child<ThemedLabel>(u"attaches"_s)->text(),
        u"Attaches "_s + DocumentActions::pdfName(model(), *model().books().lib().document(id)));
    QLineEdit* subjectEdit = child<KField>(u"subject"_s)->lineEdit();
    subjectEdit->setFocus();
    subjectEdit->selectAll();
    QTest::keyClick(subjectEdit, Qt::Key_Backspace);
    child<KTextArea>(u"body"_s)->editor()->setPlainText(u"Line one\nLine two"_s);
    // Return in a text box starts a new line, so the focus moves to the button first.
    child<VorraButton>(u"primary"_s)->setFocus();
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(closed());
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_EQ(m_sent[0].subject, QString()) << "an empty subject is passed as empty";
    EXPECT_EQ(m_sent[0].body, u"Line one\nLine two"_s);
    EXPECT_EQ(m_sent[0].to, u"accounts@monsoon.example"_s);
    // Once the mailer has taken the draft, the document is marked as sent on the tests' today.
    EXPECT_EQ(model().books().lib().document(id)->sentOn, Day(2025, 6, 15));
}

TEST_F(ReminderSheetTest, NoAddressOnFileWarnsButStillSends)
{
    const QUuid id = books([](Library& lib, Document&) { lib.clients[0].email.clear(); });
    open<ReminderSheet>(Sheet::reminder(id));
    auto* recipient = child<ThemedLabel>(u"recipient"_s);
    EXPECT_EQ(recipient->text(), u"No email on file for this client"_s);
    EXPECT_COLOR(
        recipient->palette().color(QPalette::WindowText), Theme::color(Theme::brick, Theme::Appearance::light));
    EXPECT_TRUE(child<VorraButton>(u"primary"_s)->isEnabled());
    child<VorraButton>(u"primary"_s)->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(m_sent.size(), 1);
}

TEST_F(ReminderSheetTest, EscapeSendsNothing)
{
    const QUuid id = books([](Library&, Document&) {});
    auto* sheet = open<ReminderSheet>(Sheet::reminder(id));
    press(sheet, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(m_sent.isEmpty());
    // An empty optional: the invoice still counts as never sent.
    EXPECT_FALSE(model().books().lib().document(id)->sentOn);
}

// A message longer than its box opens at its first line, its scroll bar at the top with it; and
// the tone's label stands in the column of the other labels, drawn like them.
TEST_F(ReminderSheetTest, TheMessageOpensAtItsTopAndTheLabelsLineUp)
{
    const QUuid id = books([](Library& lib, Document& d) {
        lib.business.bank.accountName = u"Lotus Studio"_s;
        lib.business.bank.bankName = u"Example Bank, Lower Parel"_s;
        lib.business.bank.accountNumber = u"000123456789"_s;
        lib.business.bank.ifsc = u"EXMP0000123"_s;
        lib.business.upiID = u"lotus@exmpbank"_s;
        d.sentOn = Day(2025, 5, 1);
        d.dueDate = Day(2025, 5, 1);
    });
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        auto* sheet = open<ReminderSheet>(Sheet::reminder(id), appearance);
        QPlainTextEdit* editor = child<KTextArea>(u"body"_s)->editor();
        QScrollBar* bar = editor->verticalScrollBar();
        // The maximum is 0 when the whole text fits, and the checks below would then prove
        // nothing.
        ASSERT_GT(bar->maximum(), 0) << "the message is longer than its box";
        EXPECT_EQ(bar->value(), 0);
        // The point is four pixels in from the corner of the view; block 0 is the first paragraph.
        EXPECT_EQ(editor->cursorForPosition(QPoint(4, 4)).blockNumber(), 0) << "the first line shows";
        // The bar says so: its handle, at the top, is the part that stands out from the box, not
        // the track left below it.
        QStyleOptionSlider option;
        // Filled in by hand because the scroll bar's own initStyleOption is protected. The style
        // needs the range, position and page step to place the handle.
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect handle
            = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        // With the bar at its top, the page-down part is the track below the handle.
        const QRect track
            = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
        ASSERT_LT(handle.center().y(), track.center().y());
        const QColor box = Theme::color(Theme::panel, appearance);
        // Adds up the three channel differences: from (250, 250, 250) to (240, 245, 250) is 10 + 5
        // + 0 = 15.
        const auto away = [&box](const QColor& c) {
            return std::abs(c.red() - box.red()) + std::abs(c.green() - box.green()) + std::abs(c.blue() - box.blue());
        };
        const QColor handleColor = pixelAt(bar, handle.center());
        const QColor trackColor = pixelAt(bar, track.center());
        // The handle has to differ from the box by over 30 more than the track does, so a faint
        // difference is not enough.
        EXPECT_GT(away(handleColor), away(trackColor) + 30)
            << qPrintable(handleColor.name()) << " over " << qPrintable(trackColor.name());

        // Only a visible label counts. The result is null when none matches, which the assertion
        // below catches before either label is used.
        const auto labelNamed = [sheet](const QString& text) -> ThemedLabel* {
            for (ThemedLabel* label : sheet->findChildren<ThemedLabel*>()) {
                if (label->text() == text && label->isVisible())
                    return label;
            }
            return nullptr;
        };
        ThemedLabel* tone = labelNamed(u"Tone"_s);
        ThemedLabel* to = labelNamed(u"To"_s);
        ASSERT_TRUE(tone && to);
        // Both boxes are mapped to the sheet, as positions within different parents can't be
        // compared.
        const QRect toneBox(tone->mapTo(sheet, QPoint(0, 0)), tone->size());
        const QRect toBox(to->mapTo(sheet, QPoint(0, 0)), to->size());
        EXPECT_EQ(toneBox.right(), toBox.right());
        // Masked so that a difference in vertical alignment alone does not matter.
        EXPECT_EQ(tone->alignment() & Qt::AlignHorizontal_Mask, to->alignment() & Qt::AlignHorizontal_Mask);
        EXPECT_EQ(tone->font(), to->font());
        EXPECT_EQ(tone->colorName(), to->colorName());
        delete sheet;
    }
}
