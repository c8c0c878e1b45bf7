#include "Fields/FieldFrame.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/MoneyField.h"
#include "Fields/SearchField.h"
#include "Fields/TaxIDField.h"
#include "Fields/TaxIDVerdict.h"
#include "Fields/TextBox.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Vorra/Typing/Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/ChildByName.h"
#include "support/TestValues.h"

#include "Tax/GSTIN.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

TEST(KField, TheModelsTextNeverMovesTheCaret)
{
    TestWindow window;
    auto* field = window.add(new KField(u"Vendor"_s));
    window.open();
    QSignalSpy edits(field, &KField::textEdited);
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), u"Blue & Co"_s);
    EXPECT_EQ(edits.count(), 9);
    EXPECT_EQ(edits.last().first().toString(), u"Blue & Co"_s);
    field->lineEdit()->setCursorPosition(4);
    // The model hands the same text back after each edit: nothing moves, undo still works.
    field->setText(u"Blue & Co"_s);
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 4);
    EXPECT_TRUE(field->lineEdit()->isUndoAvailable());
    field->setText(u"Other"_s);
    EXPECT_EQ(field->text(), u"Other"_s);
    EXPECT_EQ(edits.count(), 9);
}

// A box that no one is editing shows the start of a text wider than itself and ends it in an
// ellipsis, drawn as the box draws a text of its own, wherever the caret was left: in the large type
// of an editor's title and in a field's. Once the box has the keyboard it shows the text itself,
// scrolled to the caret, and a text that fits is never cut.
TEST(TextBox, ALongTextShowsItsStartAndEndsInAnEllipsisWhileNotEdited)
{
    const QString name = u"Tamarind Crest Hotel, Bengaluru"_s;
    for (const QFont& font : { Theme::Typo::display(), Theme::Typo::body() }) {
        SCOPED_TRACE(font.pointSizeF());
        TestWindow window;
        auto* box = window.add(plainLineEdit(font));
        auto* twin = window.add(plainLineEdit(font)); // what the box draws for a text of its own
        auto* elsewhere = window.add(new QLineEdit);
        const int width = QFontMetrics(font).horizontalAdvance(name) / 2;
        box->setFixedWidth(width);
        twin->setFixedWidth(width);
        box->showText(name);
        window.open();
        box->setFocus();
        box->setCursorPosition(int(name.size())); // the caret left at the end scrolls the start away
        elsewhere->setFocus();
        QApplication::processEvents();

        const QString shown = box->shownText();
        EXPECT_TRUE(shown.startsWith(u"Tamarind"_s)) << qPrintable(shown);
        EXPECT_TRUE(shown.endsWith(u'…')) << qPrintable(shown);
        EXPECT_EQ(box->text(), name) << "the text itself is whole";
        twin->showText(shown);
        twin->setCursorPosition(0);
        QApplication::processEvents();
        EXPECT_EQ(box->grab().toImage(), twin->grab().toImage()) << "not drawn as the box draws its text";

        box->setFocus();
        EXPECT_EQ(box->shownText(), name);
        EXPECT_NE(box->grab().toImage(), twin->grab().toImage()) << "an edited box shows the text itself";
        elsewhere->setFocus();
        box->showText(u"Tamarind"_s);
        EXPECT_EQ(box->shownText(), u"Tamarind"_s);
    }
}

TEST(KField, OutlineFollowsInvalidThenFocus)
{
    TestWindow window;
    auto* field = window.add(new KField(u"Code"_s, KField::Font::mono));
    auto* other = window.add(new QLineEdit);
    window.open();
    const auto edge = [&] { return pixelAt(field, QPoint(0, 13)); };
    const auto light = Theme::Appearance::light;
    EXPECT_EQ(field->lineEdit()->font(), KField::monoFont());
    field->setInvalid(true);
    EXPECT_COLOR(edge(), Theme::color(Theme::brick, light));
    field->lineEdit()->setFocus();
    EXPECT_COLOR(edge(), Theme::color(Theme::brick, light));
    field->setInvalid(false);
    EXPECT_COLOR(edge(), Theme::color(Theme::coin, light));
    other->setFocus();
    EXPECT_COLOR(edge(),
        over(Theme::color(Theme::ruleStrong, light),
            over(Theme::color(Theme::panel, light), Theme::color(Theme::paper, light))));
}

TEST(KTextArea, EditsReachTheCallerAndTheModelsTextKeepsTheCaret)
{
    TestWindow window;
    auto* area = window.add(new KTextArea(u"Notes"_s, 80));
    window.open();
    EXPECT_EQ(area->height(), 80);
    QSignalSpy edits(area, &KTextArea::textEdited);
    area->setText(u"first line"_s);
    EXPECT_EQ(edits.count(), 0);
    area->editor()->setFocus();
    area->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(area->editor(), Qt::Key_Return);
    QTest::keyClicks(area->editor(), u"two"_s);
    EXPECT_EQ(edits.last().first().toString(), u"first line\ntwo"_s);
    const int caret = area->editor()->textCursor().position();
    area->setText(u"first line\ntwo"_s);
    EXPECT_EQ(area->editor()->textCursor().position(), caret);
}

// A box of several lines keeps its line breaks, and of the characters no one sees only the joiners
// and variation selectors a text is drawn with, by every way a text comes in; what the caller gets
// is what the box shows, and Ctrl+Z takes back what came in with what it was cleaned of.
TEST(KTextArea, ASeveralLineBoxKeepsItsLineBreaksAndNothingElseUnseen)
{
    const struct {
        QString brought;
        QString kept;
    } texts[] = {
        { u"Calls\u0007 first\u001B\nthen \u202Emails\uFEFF"_s, u"Calls first\nthen mails"_s },
        { u"Flat\u00AD 2\u2063\n12 Mill\u200D Road"_s, u"Flat 2\n12 Mill Road"_s },
        { u"മോഹന്\u200Dലാല്\u200D\nعلی\u200Cرضا"_s, u"മോഹന്\u200Dലാല്\u200D\nعلی\u200Cرضا"_s },
        { u"র\u200D্যাম্প\nकुर्\u200Dहाडे \u2615\uFE0F"_s, u"র\u200D্যাম্প\nकुर्\u200Dहाडे \u2615\uFE0F"_s },
        // A joiner the text ends with joins nothing (typed, it waits for the next key).
        { u"Rs.\u2068 2500\u200C"_s, u"Rs. 2500"_s },
    };
    const struct {
        const char* name;
        std::function<void(QWidget*, const QString&)> bring;
    } ways[] = {
        { "Ctrl+V", [](QWidget* box, const QString& text) { Typist::paste(box, text); } },
        { "a drop",
            [](QWidget* box, const QString& text) {
                Typist::drop(static_cast<QPlainTextEdit*>(box)->viewport(), text);
            } },
        { "a screen reader", [](QWidget* box, const QString& text) { Typist::setThroughBus(box, text); } },
        { "keys", [](QWidget* box, const QString& text) { Typist::type(box, text); } },
    };
    for (const auto& t : texts) {
        for (const auto& way : ways) {
            if (t.brought.endsWith(QChar(0x200C)) && std::string(way.name) == "keys")
                continue;
            SCOPED_TRACE(str(t.brought) + " by " + way.name);
            TestWindow window;
            auto* area = window.add(new KTextArea(u"Notes"_s, 80));
            window.open();
            QSignalSpy edits(area, &KTextArea::textEdited);
            area->editor()->setFocus(Qt::TabFocusReason);
            way.bring(area->editor(), t.brought);
            EXPECT_EQ(str(area->text()), str(t.kept));
            ASSERT_FALSE(edits.isEmpty());
            EXPECT_EQ(str(edits.last().first().toString()), str(t.kept));
            if (std::string(way.name) == "Ctrl+V") {
                Typist::key(area->editor(), Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(str(area->text()), "");
            }
        }
    }
}

// A joiner typed last in a box of several lines waits for the next letter only while the box is
// being typed into: left, or a press that acts coming, the box keeps what it shows, as a box of one
// line does.
TEST(KTextArea, AJoinerTypedLastGoesWhenTheBoxIsLeftOrAPressActs)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*, QPushButton*)> end;
    } ends[] = {
        { "leaving by Tab", [](QLineEdit*, QPushButton*) { Typist::key(QApplication::focusWidget(), Qt::Key_Tab); } },
        { "a click in another box",
            [](QLineEdit* other, QPushButton*) {
                QTest::mouseClick(other, Qt::LeftButton);
                Typist::settle();
            } },
        { "a button pressed by the pointer",
            [](QLineEdit*, QPushButton* button) {
                QTest::mouseClick(button, Qt::LeftButton);
                Typist::settle();
            } },
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        QStringList heard;
        QString actedOn;
        TestWindow window;
        auto* area = window.add(new KTextArea(u"Notes"_s, 80));
        auto* other = window.add(new QLineEdit);
        auto* act = window.add(new QPushButton(u"Act"_s));
        act->setFocusPolicy(Qt::NoFocus);
        QObject::connect(area, &KTextArea::textEdited, &window, [&heard](const QString& text) { heard.append(text); });
        QObject::connect(act, &QAbstractButton::clicked, &window, [&] { actedOn = area->text(); });
        window.open();
        area->editor()->setFocus(Qt::TabFocusReason);
        Typist::type(area->editor(), u"Kavya"_s);
        QTest::sendKeyEvent(QTest::Click, area->editor(), Qt::Key_unknown, u"\u200D"_s, Qt::NoModifier);
        Typist::settle();
        ASSERT_EQ(str(area->text()), str(u"Kavya\u200D"_s));
        e.end(other, act);
        EXPECT_EQ(str(area->text()), "Kavya");
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_EQ(str(heard.last()), "Kavya");
        if (std::string(e.name).starts_with("a button")) {
            EXPECT_EQ(str(actedOn), "Kavya") << "the button acted before the box was committed";
        }
    }
}

TEST(TaxIDField, VerdictOfTheGSTINCheck)
{
    const QString valid = u"27AAPFU0939F1ZV"_s;
    const QString territory = GSTIN::make(u"97", u"AAPFU0939F", u'1');
    const struct {
        QString text;
        bool india;
        TaxIDVerdict verdict;
    } cases[] = {
        { u"anything at all 123"_s, false, {} },
        { u""_s, true, {} },
        { u" - / "_s, true, {} },
        { valid.left(14), true, {} },
        { valid, true, { false, TaxIDVerdict::Line::valid, u"Valid · Maharashtra"_s } },
        { u"27aapfu0939f 1zv"_s, true, { false, TaxIDVerdict::Line::valid, u"Valid · Maharashtra"_s } },
        { u"27-AAPFU-0939F-1ZV"_s, true, { false, TaxIDVerdict::Line::valid, u"Valid · Maharashtra"_s } },
        { territory, true, { false, TaxIDVerdict::Line::valid, u"Valid · Other Territory"_s } },
        { valid + u"1"_s, true, { true, TaxIDVerdict::Line::problem, GSTIN::problemText(GSTIN::Problem::length) } },
        { u"27AAPFU0939F1ZX"_s, true,
            { true, TaxIDVerdict::Line::problem, GSTIN::problemText(GSTIN::Problem::checksum) } },
        { u"99AAPFU0939F1ZV"_s, true,
            { true, TaxIDVerdict::Line::problem, GSTIN::problemText(GSTIN::Problem::stateCode) } },
        { u"27ÅAPFU0939F1ZV"_s, true,
            { true, TaxIDVerdict::Line::problem, GSTIN::problemText(GSTIN::Problem::format) } },
        // A GSTIN is read as it is seen, as the books read one.
        { u"27AAPFU0939F1Z\u200DV"_s, true, { false, TaxIDVerdict::Line::valid, u"Valid · Maharashtra"_s } },
        { u"\u200B27AAPFU0939F1ZV\u00AD"_s, true, { false, TaxIDVerdict::Line::valid, u"Valid · Maharashtra"_s } },
        { u"27\u202EAA"_s, true, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(taxIDVerdict(c.text, c.india), c.verdict) << qPrintable(c.text);
    EXPECT_EQ(GSTIN::problemText(GSTIN::Problem::length), u"A GSTIN has 15 characters."_s);
}

TEST(TaxIDField, ShowsTheVerdictAsTheUserTypesAndKeepsWhatWasTyped)
{
    TestWindow window;
    auto* field = window.add(new TaxIDField(TaxIDField::Check::gstin, TextRule::code, u"GSTIN"_s));
    window.open();
    auto* status = child<ThemedLabel>(field, u"taxIDStatus"_s);
    QSignalSpy edits(field, &TaxIDField::textEdited);
    field->field()->lineEdit()->setFocus();
    QTest::keyClicks(field->field()->lineEdit(), u"27aapfu0939f1z"_s);
    EXPECT_FALSE(status->isVisible());
    QTest::keyClicks(field->field()->lineEdit(), u"v"_s);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), u"Valid · Maharashtra"_s);
    EXPECT_EQ(edits.last().first().toString(), u"27aapfu0939f1zv"_s);
    QTest::keyClicks(field->field()->lineEdit(), u"9"_s);
    EXPECT_EQ(status->text(), u"A GSTIN has 15 characters."_s);
    EXPECT_TRUE(field->field()->isInvalid());
    // A value from elsewhere is checked as well; outside India nothing is said.
    field->setText(u"27AAPFU0939F1ZX"_s);
    EXPECT_EQ(status->text(), u"The last character doesn’t match. Check for a typo."_s);
    field->setCheck(TaxIDField::Check::none);
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(field->field()->isInvalid());
    EXPECT_EQ(field->text(), u"27AAPFU0939F1ZX"_s);
}

TEST(SearchField, ClearButtonShowsWhileThereIsTextAndEmptiesIt)
{
    TestWindow window;
    auto* search = window.add(new SearchField(u"Search expenses"_s));
    window.open();
    auto* clear = child<QAbstractButton>(search, u"clearSearch"_s);
    QSignalSpy edits(search, &SearchField::textEdited);
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(search->lineEdit()->placeholderText(), u"Search expenses"_s);
    search->lineEdit()->setFocus();
    QTest::keyClicks(search->lineEdit(), u"  "_s);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(edits.last().first().toString(), u"  "_s);
    EXPECT_EQ(clear->accessibleName(), u"Clear search"_s);
    clear->click();
    EXPECT_EQ(search->text(), u""_s);
    EXPECT_EQ(edits.last().first().toString(), u""_s);
    EXPECT_FALSE(clear->isVisible());
    // The caller resets or sets its search.
    search->setText(u"tea"_s);
    EXPECT_TRUE(clear->isVisible());
    search->setText(QString());
    EXPECT_FALSE(clear->isVisible());
}

// A one-line box keeps one line whichever way a line break comes in: pasted with the keys (a step
// the undo history takes back), from the menu's Paste, dropped or set by a screen reader. Each run of
// breaks is a space, none beside a blank or at either end; the caller gets what the box shows.
TEST(TextBox, ALineBreakComingInIsASpaceAndTheCallerGetsWhatTheBoxShows)
{
    const struct {
        QString pasted;
        QString shown;
    } cases[] = {
        { u"Kavya\nShetty"_s, u"Kavya Shetty"_s },
        { u"Kavya\r\nShetty"_s, u"Kavya Shetty"_s },
        { u"Kavya\n\n\nShetty"_s, u"Kavya Shetty"_s },
        { u"Kavya \nShetty"_s, u"Kavya Shetty"_s },
        { u"Kavya\u2028Shetty\u2029Rao"_s, u"Kavya Shetty Rao"_s },
        { u"Kavya Shetty\n"_s, u"Kavya Shetty"_s },
        { u"\r\nKavya Shetty\r\n"_s, u"Kavya Shetty"_s },
        // A line break alone brings nothing a person can see: nothing changes.
        { u"\n"_s, u"Old"_s },
    };
    const auto routes = {
        std::pair { "keys", std::function<void(QLineEdit*)>([](QLineEdit* box) {
                       QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                   }) },
        std::pair { "menu", std::function<void(QLineEdit*)>([](QLineEdit* box) { box->paste(); }) },
        std::pair { "screen reader", std::function<void(QLineEdit*)>([](QLineEdit* box) {
                       QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
                       accessible->editableTextInterface()->replaceText(
                           0, int(box->text().size()), QGuiApplication::clipboard()->text());
                   }) },
    };
    for (const auto& c : cases) {
        for (const auto& [route, paste] : routes) {
            SCOPED_TRACE(c.pasted.toStdString() + " by " + route);
            TestWindow window;
            auto* field = window.add(new KField(u"Vendor"_s));
            window.open();
            field->setText(u"Old"_s);
            QSignalSpy edits(field, &KField::textEdited);
            QLineEdit* box = field->lineEdit();
            box->setFocus();
            box->selectAll();
            QGuiApplication::clipboard()->setText(c.pasted);
            paste(box);
            EXPECT_EQ(str(field->text()), str(c.shown));
            if (c.shown == u"Old") {
                EXPECT_TRUE(edits.isEmpty());
                continue;
            }
            ASSERT_FALSE(edits.isEmpty());
            for (const QList<QVariant>& edit : edits)
                EXPECT_FALSE(edit.first().toString().contains(u'\n'));
            EXPECT_EQ(str(edits.last().first().toString()), str(c.shown));
        }
    }
    // Pasted into the middle of a text with the keys, and taken back with Ctrl+Z.
    TestWindow window;
    auto* box = window.add(plainLineEdit(Theme::Typo::body()));
    window.open();
    box->showText(u"Kavya Rao"_s);
    box->setFocus();
    box->setCursorPosition(6);
    QGuiApplication::clipboard()->setText(u"S.\nShetty\n"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(str(box->text()), "Kavya S. ShettyRao");
    EXPECT_EQ(box->cursorPosition(), 15);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(str(box->text()), "Kavya Rao");
}

namespace {

// What an input method commits into the box, as a compose key or a keyboard of another script does.
void commitByInputMethod(QWidget* box, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
    Typist::settle();
}

} // namespace

// A text brought in that shows nothing changes nothing, in every kind of box and by every way: a
// clipboard holding only a page's HTML (Ctrl+V, Shift+Insert, the box's menu, whose Paste then
// offers nothing), or characters no one sees alone (pasted, typed, committed by an input method).
// The box shows what it held, and the selection stays, for the next key to replace.
TEST(TextBox, ATextThatShowsNothingChangesNothingAndLeavesTheSelection)
{
    const struct {
        const char* name;
        std::function<QWidget*(TestWindow&)> make;
        QString shown;
    } boxes[] = {
        { "an amount",
            [](TestWindow& w) {
                auto* field = w.add(new MoneyField(u"INR"_s, u"0.00"_s));
                field->setValue(64'000);
                return field->lineEdit();
            },
            u"640.00"_s },
        { "a text field",
            [](TestWindow& w) {
                auto* field = w.add(new KField(u"Vendor"_s));
                field->setText(u"Saffron Labs"_s);
                return field->lineEdit();
            },
            u"Saffron Labs"_s },
        { "a text area",
            [](TestWindow& w) {
                auto* area = w.add(new KTextArea(u"Notes"_s, 80));
                area->setText(u"Saffron Labs"_s);
                return static_cast<QWidget*>(area->editor());
            },
            u"Saffron Labs"_s },
    };
    const auto page = [] {
        auto* html = new QMimeData;
        html->setHtml(u"<p>Pasted <b>page</b></p>"_s);
        QGuiApplication::clipboard()->setMimeData(html);
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> bring;
    } ways[] = {
        { "Ctrl+V of HTML",
            [page](QWidget* box) {
                page();
                Typist::key(box, Qt::Key_V, Qt::ControlModifier);
            } },
        { "Shift+Insert of HTML",
            [page](QWidget* box) {
                page();
                Typist::key(box, Qt::Key_Insert, Qt::ShiftModifier);
            } },
        { "the box's menu over HTML",
            [page](QWidget* box) {
                page();
                EXPECT_FALSE(Typist::pasteFromMenu(box));
            } },
        { "Ctrl+V of a space of no width", [](QWidget* box) { Typist::paste(box, u"\u200B"_s); } },
        { "Shift+Insert of an embedding",
            [](QWidget* box) {
                QGuiApplication::clipboard()->setText(u"\u202B"_s);
                Typist::key(box, Qt::Key_Insert, Qt::ShiftModifier);
            } },
        { "a key of an invisible separator", [](QWidget* box) { Typist::type(box, u"\u2063"_s); } },
        { "an input method's tag", [](QWidget* box) { commitByInputMethod(box, u"\U000E0041"_s); } },
    };
    for (const auto& b : boxes) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(b.name) + " by " + way.name);
            TestWindow window;
            QWidget* box = b.make(window);
            window.open();
            box->setFocus(Qt::TabFocusReason);
            Typist::selectAll(box);
            way.bring(box);
            EXPECT_EQ(str(Typist::shown(box)), str(b.shown));
            Typist::type(box, u"9"_s);
            EXPECT_EQ(str(Typist::shown(box)), "9");
        }
    }
}

// A joiner typed last waits for the letter after it in a box of text, where a name may need it, and
// goes when the box is left without one; one a text brought whole ends with does not wait; a box of
// one value (a number) never keeps one, and reads what it shows.
TEST(TextBox, AJoinerTypedLastWaitsInATextAndNeverInANumber)
{
    const struct {
        const char* name;
        std::function<void(QWidget*, const QString&)> bring;
    } ways[] = {
        { "a key", [](QWidget* box, const QString& text) { Typist::type(box, text); } },
        { "an input method", commitByInputMethod },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TestWindow window;
        auto* amount = window.add(new MoneyField(u"INR"_s, u"0.00"_s));
        auto* name = window.add(new KField(u"Client"_s));
        amount->setValue(84'000);
        window.open();
        amount->lineEdit()->setFocus(Qt::TabFocusReason);
        Typist::selectAll(amount->lineEdit());
        Typist::type(amount->lineEdit(), u"12"_s);
        way.bring(amount->lineEdit(), u"\u200D"_s);
        EXPECT_EQ(str(amount->lineEdit()->text()), "12");
        name->lineEdit()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(amount->value(), 1'200);
        Typist::type(name->lineEdit(), u"\u0DC1\u0DCA"_s);
        way.bring(name->lineEdit(), u"\u200D"_s);
        Typist::type(name->lineEdit(), u"\u0DBB\u0DD3"_s);
        EXPECT_EQ(str(name->text()), str(u"\u0DC1\u0DCA\u200D\u0DBB\u0DD3"_s));
        // A joiner still waiting as the box is left joins nothing, and goes.
        Typist::selectAll(name->lineEdit());
        Typist::type(name->lineEdit(), u"Kavya"_s);
        way.bring(name->lineEdit(), u"\u200C"_s);
        EXPECT_EQ(str(name->text()), str(u"Kavya\u200C"_s));
        QSignalSpy edits(name, &KField::textEdited);
        amount->lineEdit()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(str(name->text()), "Kavya");
        ASSERT_FALSE(edits.isEmpty());
        EXPECT_EQ(str(edits.last().first().toString()), "Kavya");
    }
    // A screen reader's text is brought whole: a joiner it ends with waits for nothing.
    TestWindow window;
    auto* name = window.add(new KField(u"Client"_s));
    window.open();
    Typist::setThroughBus(name->lineEdit(), u"Kavya\u200C"_s);
    EXPECT_EQ(str(name->text()), "Kavya");
}

// A press that commits a box commits what it shows, as leaving it does: a joiner typed last, still
// waiting for the letter after it, goes on Return or Enter, or as the pointer presses a button that
// leaves the keyboard in the box, before the button acts; the caller hears what the box shows and
// the keyboard stays. A click on what does not act leaves the joiner waiting.
TEST(TextBox, APressThatCommitsTheBoxCommitsWhatItShows)
{
    const struct {
        const char* name;
        std::function<void(TestWindow&, QPushButton*)> press;
        bool commits;
    } presses[] = {
        { "Return", [](TestWindow&, QPushButton*) { Typist::key(QApplication::focusWidget(), Qt::Key_Return); }, true },
        { "keypad Enter",
            [](TestWindow&, QPushButton*) {
                Typist::key(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            },
            true },
        { "a button pressed by the pointer",
            [](TestWindow&, QPushButton* button) {
                QTest::mouseClick(button, Qt::LeftButton);
                Typist::settle();
            },
            true },
        { "a click on the window",
            [](TestWindow& window, QPushButton*) {
                QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
                Typist::settle();
            },
            false },
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        // What the caller heard and what the button acted on, kept past the window.
        QStringList heard;
        QString actedOn;
        TestWindow window;
        auto* name = window.add(new KField(u"Client"_s));
        auto* act = window.add(new QPushButton(u"Act"_s));
        act->setFocusPolicy(Qt::NoFocus);
        QObject::connect(name, &KField::textEdited, &window, [&heard](const QString& text) { heard.append(text); });
        QObject::connect(act, &QAbstractButton::clicked, &window, [&] { actedOn = name->text(); });
        window.open();
        name->lineEdit()->setFocus(Qt::TabFocusReason);
        Typist::type(name->lineEdit(), u"Kavya"_s);
        QTest::sendKeyEvent(QTest::Click, name->lineEdit(), Qt::Key_unknown, u"\u200D"_s, Qt::NoModifier);
        Typist::settle();
        ASSERT_EQ(str(name->text()), str(u"Kavya\u200D"_s));
        p.press(window, act);
        const QString shown = p.commits ? u"Kavya"_s : u"Kavya\u200D"_s;
        EXPECT_EQ(str(name->text()), str(shown));
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_EQ(str(heard.last()), str(shown));
        EXPECT_TRUE(name->lineEdit()->hasFocus());
        if (std::string(p.name).starts_with("a button")) {
            EXPECT_EQ(str(actedOn), "Kavya") << "the button acted before the box was committed";
        }
    }
}

// A one-line box keeps nothing a person cannot see, by every way a text comes in: the control
// characters (a bell, an escape), the format characters (marks and overrides of direction, the
// characters of no width, a soft hyphen) go, and a tab is a space as a line break is; only the
// joiners and variation selectors a name is drawn with stay. What the caller gets is what the box
// shows.
TEST(TextBox, AOneLineBoxKeepsNothingNoOneSees)
{
    const struct {
        QString brought;
        QString kept;
    } texts[] = {
        { u"Kavya\u0007 Shetty\u001B"_s, u"Kavya Shetty"_s },
        { u"=1+1 Kavya \u202EShetty\u202C"_s, u"=1+1 Kavya Shetty"_s },
        { u"27AABCM5678D1Z\u200D5"_s, u"27AABCM5678D1Z5"_s },
        { u"\uFEFFSaffron\u200B Labs\u2066\u2069"_s, u"Saffron Labs"_s },
        { u"Saffron\tLabs"_s, u"Saffron Labs"_s },
        { u"\u0085Saffron\u009B Labs"_s, u"Saffron Labs"_s },
        { u"Kav\u00ADya\u2063 Shet\u206Ety"_s, u"Kavya Shetty"_s },
        { u"27AAPFU\u00AD0939F1Z\u2063V\u206E"_s, u"27AAPFU0939F1ZV"_s },
        { u"Asha\u200D Tra\u200Cders\uFE0F"_s, u"Asha Traders"_s },
        // Names in every script keep the joiners they are spelled with, whichever way they come.
        { u"മോഹന്\u200Dലാല്\u200D"_s, u"മോഹന്\u200Dലാല്\u200D"_s },
        { u"ශ්\u200Dරී ලංකා"_s, u"ශ්\u200Dරී ලංකා"_s },
        { u"র\u200D্যাম্প স্টুডিও"_s, u"র\u200D্যাম্প স্টুডিও"_s },
        { u"علی\u200Cرضا حسین\u200Cزاده"_s, u"علی\u200Cرضا حسین\u200Cزاده"_s },
        { u"कुर्\u200Dहाडे"_s, u"कुर्\u200Dहाडे"_s },
        { u"श्रीनिवास अग्रवाल"_s, u"श्रीनिवास अग्रवाल"_s },
        { u"முருகன் ஸ்டோர்ஸ்"_s, u"முருகன் ஸ்டோர்ஸ்"_s },
        { u"Chai \u2615\uFE0F Co"_s, u"Chai \u2615\uFE0F Co"_s },
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit*, const QString&)> bring;
    } ways[] = {
        { "Ctrl+V",
            [](QLineEdit* box, const QString& text) {
                QGuiApplication::clipboard()->setText(text);
                Typist::key(box, Qt::Key_V, Qt::ControlModifier);
            } },
        { "a drop", [](QLineEdit* box, const QString& text) { Typist::drop(box, text); } },
        { "a screen reader", [](QLineEdit* box, const QString& text) { Typist::setThroughBus(box, text); } },
        { "keys, each its character",
            [](QLineEdit* box, const QString& text) {
                for (const QChar c : text)
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
                Typist::settle();
            } },
    };
    for (const auto& t : texts) {
        for (const auto& way : ways) {
            if (t.brought.contains(u'\t') && std::string(way.name).starts_with("keys"))
                continue; // the Tab key leaves the box
            SCOPED_TRACE(str(t.brought) + " by " + way.name);
            TestWindow window;
            auto* field = window.add(new KField(u"Client"_s, KField::Font::mono));
            window.open();
            QSignalSpy edits(field, &KField::textEdited);
            QLineEdit* box = field->lineEdit();
            box->setFocus(Qt::TabFocusReason);
            way.bring(box, t.brought);
            EXPECT_EQ(str(field->text()), str(t.kept));
            ASSERT_FALSE(edits.isEmpty());
            EXPECT_EQ(str(edits.last().first().toString()), str(t.kept));
        }
    }
}

// A paste is one step of the undo history of its own, as the box's own paste is, in a box of text
// and in a box of one value, by the keys and by the box's menu: Ctrl+Z after it takes back the paste
// alone, and neither the emptying before it nor the keys typed after it go with it.
TEST(TextBox, APasteIsOneStepOfTheUndoHistory)
{
    const struct {
        const char* name;
        std::function<QLineEdit*(TestWindow&)> make; // the box, holding its text
    } boxes[] = {
        { "a text field",
            [](TestWindow& w) {
                auto* field = w.add(new KField(u"Vendor"_s));
                field->setText(u"Saffron Labs"_s);
                return field->lineEdit();
            } },
        { "an amount",
            [](TestWindow& w) {
                auto* field = w.add(new MoneyField(u"INR"_s, u"0.00"_s));
                field->setValue(48'600);
                return field->lineEdit();
            } },
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    } ways[] = {
        { "Ctrl+V", [](QLineEdit* box) { Typist::key(box, Qt::Key_V, Qt::ControlModifier); } },
        { "the box's menu", [](QLineEdit* box) { ASSERT_TRUE(Typist::pasteFromMenu(box)); } },
    };
    for (const auto& b : boxes) {
        for (const auto& way : ways) {
            for (const bool emptiedFirst : { true, false }) {
                SCOPED_TRACE(std::string(b.name) + " by " + way.name + (emptiedFirst ? ", emptied first" : ""));
                TestWindow window;
                QLineEdit* box = b.make(window);
                window.open();
                const QString had = box->text();
                box->setFocus(Qt::TabFocusReason);
                Typist::selectAll(box);
                if (emptiedFirst)
                    Typist::key(box, Qt::Key_Delete);
                QGuiApplication::clipboard()->setText(u"2500"_s);
                way.paste(box);
                ASSERT_EQ(str(box->text()), "2500");
                Typist::type(box, u"9"_s);
                Typist::key(box, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(str(box->text()), "2500") << "the keys after the paste went with it";
                Typist::key(box, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(str(box->text()), str(emptiedFirst ? QString() : had));
                if (emptiedFirst) {
                    Typist::key(box, Qt::Key_Z, Qt::ControlModifier);
                    EXPECT_EQ(str(box->text()), str(had));
                }
            }
        }
    }
}
