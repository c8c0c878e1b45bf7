#include "Focus/FocusMark.h"
#include "Pieces/Card.h"
#include "Pieces/CategoryMark.h"
#include "Pieces/Kicker.h"
#include "Pieces/Leader.h"
#include "Pieces/LinkButton.h"
#include "Pieces/StatusChip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/PlainText.h"
#include "Theme/SlipShape.h"
#include "Theme/Typo.h"
#include "Views/EmptyState.h"
#include "Views/PageHeader.h"
#include "Views/Row.h"
#include "Views/ToastView.h"
#include "Vorra/WidgetTesting.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using Theme::Appearance;

namespace {

QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> all;
    for (int i = 0; i < path.elementCount(); ++i)
        all.append(path.elementAt(i));
    return all;
}

} // namespace

TEST(SlipShape, TornEdgeHasAtLeastTwoEvenTeeth)
{
    const QList<QPointF> wide = points(SlipShape { 5, true }.path(QRectF(0, 0, 100, 40)));
    // Top edge, right edge down to the first notch, then tip and notch per tooth, right to left.
    ASSERT_EQ(wide.size(), 3 + 2 * 10 + 1);
    EXPECT_EQ(wide[2], QPointF(100, 35));
    EXPECT_EQ(wide[3], QPointF(95, 40));
    EXPECT_EQ(wide[4], QPointF(90, 35));
    EXPECT_EQ(wide[21], QPointF(5, 40));
    EXPECT_EQ(wide[22], QPointF(0, 35));

    const struct {
        qreal width;
        int teeth;
    } cases[] = { { 35, 3 }, { 25, 2 }, { 12, 2 } };
    for (const auto& c : cases) {
        const QList<QPointF> p = points(SlipShape { 5, true }.path(QRectF(0, 0, c.width, 30)));
        EXPECT_EQ(p.size(), 3 + 2 * c.teeth + 1) << c.width;
        EXPECT_NEAR(p[3].x(), c.width - c.width / c.teeth / 2, 1e-9) << c.width;
    }
    // No width: two teeth of no width, every point of the bottom edge on the one vertical line.
    for (const QPointF& p : points(SlipShape { 5, true }.path(QRectF(0, 0, 0, 30))))
        EXPECT_EQ(p.x(), 0);
    // Straight: a plain rectangle.
    EXPECT_EQ(points(SlipShape { 5, false }.path(QRectF(0, 0, 50, 20))),
        QList<QPointF>({ { 0, 0 }, { 50, 0 }, { 50, 20 }, { 0, 20 }, { 0, 0 } }));
}

TEST(Card, FillsWithThePanelOfItsAppearance)
{
    for (Appearance a : { Appearance::light, Appearance::dark }) {
        for (Card::Surface surface : { Card::Surface::raised, Card::Surface::sunk }) {
            TestWindow window(a);
            auto* card = window.add(new Card(12, surface));
            card->contentLayout()->addWidget(new ThemedLabel(u"x"_s, Theme::Typo::body(), Theme::ink));
            window.open();
            const QColor fill = Theme::color(surface == Card::Surface::sunk ? Theme::panelSunk : Theme::panel, a);
            EXPECT_COLOR(pixelAt(card, QPoint(card->width() / 2, card->height() - 20)), fill);
            EXPECT_COLOR(pixelAt(card, QPoint(card->width() / 2, 0)), over(Theme::color(Theme::rule, a), fill));
        }
    }
}

TEST(StatusChip, TitleAndColoursOfEachFamily)
{
    const struct {
        DocStatus status;
        QString title;
        Theme::ColorName ink;
        Theme::ColorName tint;
    } cases[] = {
        { DocStatus::paid, u"Paid"_s, Theme::tin, Theme::tinTint },
        { DocStatus::overdue, u"Overdue"_s, Theme::brick, Theme::brickTint },
        { DocStatus::converted, u"Invoiced"_s, Theme::tin, Theme::tinTint },
        { DocStatus::applied, u"Issued"_s, Theme::tin, Theme::tinTint },
        { DocStatus::partial, u"Part-paid"_s, Theme::coin, Theme::coinTint },
        { DocStatus::draft, u"Draft"_s, Theme::ink2, Theme::wash },
        { DocStatus::expired, u"Expired"_s, Theme::ink3, Theme::wash },
    };
    for (Appearance a : { Appearance::light, Appearance::dark }) {
        TestWindow window(a);
        QList<StatusChip*> chips;
        for (const auto& c : cases)
            chips.append(window.add(new StatusChip(c.status)));
        window.open();
        for (qsizetype i = 0; i < chips.size(); ++i) {
            const auto& c = cases[i];
            StatusChip* chip = chips[i];
            EXPECT_EQ(chip->height(), 18);
            EXPECT_EQ(chip->width(), QFontMetrics(StatusChip::font()).horizontalAdvance(c.title) + 14);
            EXPECT_EQ(chip->accessibleName(), u"Status "_s + c.title);
            EXPECT_EQ(StatusChip::colorsOf(c.status).ink, c.ink);
            // Inside the capsule, left of the text: the tint over the paper.
            EXPECT_COLOR(pixelAt(chip, QPoint(5, 9)), over(Theme::color(c.tint, a), Theme::color(Theme::paper, a)));
        }
    }
    EXPECT_GT(StatusChip::sizeFor(DocStatus::partial).width(), StatusChip::sizeFor(DocStatus::paid).width());
}

TEST(CategoryMark, DiscOfTheCategoryColourWithItsSymbol)
{
    TestWindow window;
    auto* known = window.add(new CategoryMark(u"fork.knife"_s, u"#A64B3C "_s, 26));
    auto* unknown = window.add(new CategoryMark(u"no.such.symbol"_s, u"not a colour"_s, 20));
    window.open();
    EXPECT_EQ(known->size(), QSize(26, 26));
    EXPECT_EQ(known->color(), QColor(0xA6, 0x4B, 0x3C));
    EXPECT_EQ(unknown->color(), QColor(0x7D, 0x74, 0x66));
    const QColor paper = Theme::color(Theme::paper, Appearance::light);
    auto disc = [&](QColor c) {
        c.setAlphaF(0.16f);
        return over(c, paper);
    };
    EXPECT_COLOR(pixelAt(known, QPoint(3, 13)), disc(known->color()));
    // The symbol is drawn in the full colour somewhere in the middle; an unknown one leaves the disc.
    bool symbolShown = false;
    for (int x = 8; x < 18 && !symbolShown; ++x)
        for (int y = 8; y < 18 && !symbolShown; ++y)
            symbolShown = sameColor(pixelAt(known, QPoint(x, y)), known->color(), 8);
    EXPECT_TRUE(symbolShown);
    EXPECT_COLOR(pixelAt(unknown, QPoint(10, 10)), disc(unknown->color()));
}

TEST(VorraButton, LookOfEachKindAtRestPressedAndDisabled)
{
    const struct {
        VorraButton::Kind kind;
        int height;
        std::optional<Theme::ColorName> fill;
        Theme::ColorName pressed;
    } cases[] = {
        { VorraButton::Kind::primary, 30, Theme::tinBody, Theme::tinDeep },
        { VorraButton::Kind::secondary, 27, Theme::panel, Theme::wash },
        { VorraButton::Kind::quiet, 27, std::nullopt, Theme::wash },
        { VorraButton::Kind::danger, 27, Theme::panel, Theme::wash },
    };
    for (Appearance a : { Appearance::light, Appearance::dark }) {
        const QColor paper = Theme::color(Theme::paper, a);
        for (const auto& c : cases) {
            TestWindow window(a);
            auto* button = window.add(new VorraButton(c.kind, u"Save"_s));
            window.open();
            EXPECT_EQ(button->height(), c.height);
            // A point of the fill clear of the border and the label.
            const QPoint inside(5, button->height() / 2);
            EXPECT_COLOR(pixelAt(button, inside), c.fill ? over(Theme::color(*c.fill, a), paper) : paper);
            button->setDown(true);
            EXPECT_COLOR(pixelAt(button, inside), over(Theme::color(c.pressed, a), paper));
            button->setDown(false);
            button->setEnabled(false);
            if (c.kind == VorraButton::Kind::primary)
                continue; // its own look, below
            QColor faded = c.fill ? Theme::color(*c.fill, a) : QColor(Qt::transparent);
            faded.setAlphaF(faded.alphaF() * 0.45f);
            EXPECT_COLOR(pixelAt(button, inside), over(faded, paper));
        }
    }
}

namespace {

// The contrast ratio of two opaque colours, from 1 (alike) to 21 (black on white).
qreal contrast(const QColor& one, const QColor& two)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal a = luminance(one) + 0.05;
    const qreal b = luminance(two) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The fill of a button beside its label, and the colour of its label drawn farthest from it.
std::pair<QColor, QColor> fillAndLabel(VorraButton* button)
{
    QWidget* window = button->window();
    const QImage image = window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
    const QColor fill = image.pixelColor(QPoint(5, image.height() / 2) * image.devicePixelRatio());
    QColor label = fill;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() / 4; x < 3 * image.width() / 4; ++x) {
            if (contrast(image.pixelColor(x, y), fill) > contrast(label, fill))
                label = image.pixelColor(x, y);
        }
    }
    return { fill, label };
}

} // namespace

// A disabled primary button reads in both looks: its label stays readable on its fill (a faded tin
// plate washes its light label out to 1.5:1 in the light), and the fill loses the tin's colour, so
// it cannot be taken for the enabled button.
TEST(VorraButton, ADisabledPrimaryReadsClearlyInBothLooks)
{
    const struct {
        Appearance look;
        qreal least;
    } cases[] = { { Appearance::light, 3.0 }, { Appearance::dark, 4.5 } };
    for (const auto& c : cases) {
        TestWindow window(c.look);
        auto* button = window.add(new VorraButton(VorraButton::Kind::primary, u"Draft Credit Note"_s));
        window.open();
        const auto [enabledFill, enabledLabel] = fillAndLabel(button);
        button->setEnabled(false);
        const auto [fill, label] = fillAndLabel(button);
        EXPECT_GE(contrast(label, fill), c.least) << qPrintable(label.name()) << " on " << qPrintable(fill.name());
        EXPECT_LT(contrast(label, fill), contrast(enabledLabel, enabledFill));
        // Grey or warm, where the enabled one is blue.
        EXPECT_GT(enabledFill.blue() - enabledFill.red(), 20);
        EXPECT_LE(fill.blue() - fill.red(), 8) << qPrintable(fill.name());
    }
}

TEST(VorraButton, ALongTitleIsCutShortOnOneLine)
{
    TestWindow window;
    auto* button = window.add(new VorraButton(VorraButton::Kind::secondary, u"A title far too long to fit"_s));
    button->setFixedWidth(60);
    window.open();
    EXPECT_EQ(button->height(), 27);
    EXPECT_FALSE(button->autoDefault());
    // Data with "&" shows it as typed.
    EXPECT_EQ(withoutMnemonics(escapeMnemonic(u"Software & subscriptions"_s)), u"Software & subscriptions"_s);
}

// A primary button at rest wears nothing a person could take for the keyboard's mark: no line runs
// round it inside its edge, at its sides or its foot, in either look.
TEST(VorraButton, APrimaryButtonAtRestHasNoRingInsideItsEdge)
{
    for (Appearance a : { Appearance::light, Appearance::dark }) {
        TestWindow window(a);
        auto* button = window.add(new VorraButton(VorraButton::Kind::primary, u"Invoice"_s));
        window.open();
        const QColor fill = over(Theme::color(Theme::tinBody, a), Theme::color(Theme::paper, a));
        const int w = button->width();
        const int h = button->height();
        for (int inset = 1; inset < 7; ++inset) {
            EXPECT_COLOR(pixelAt(button, QPoint(inset, h / 2)), fill) << "left " << inset;
            EXPECT_COLOR(pixelAt(button, QPoint(w - 1 - inset, h / 2)), fill) << "right " << inset;
            EXPECT_COLOR(pixelAt(button, QPoint(w / 2, h - 1 - inset)), fill) << "foot " << inset;
        }
    }
}

// The keyboard's mark goes round a button only when the keys brought the focus there (Tab, a
// shortcut): not when a click did, nor when the window moved it there by itself because the
// control that held it went away; a click takes the mark off again.
TEST(VorraButton, WearsTheKeyboardsMarkOnlyForFocusTheKeysBrought)
{
    TestWindow window;
    auto* field = window.add(new QLineEdit);
    auto* button = window.add(new VorraButton(VorraButton::Kind::primary, u"Invoice"_s));
    window.open();
    const QColor coin = Theme::color(Theme::coin, Appearance::light);
    const auto marked = [&] { return sameColor(pixelAt(button, QPoint(button->width() / 2, 0)), coin, 40); };

    button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_FALSE(marked()) << "a click";

    field->setFocus(Qt::MouseFocusReason);
    field->hide(); // the window hands the focus on "by Tab"
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_FALSE(marked()) << "handed on by the window";

    field->show();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_TRUE(marked()) << "Tab";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(marked()) << "clicked after Tab";

    field->setFocus(Qt::MouseFocusReason);
    button->setFocus(Qt::ShortcutFocusReason);
    EXPECT_TRUE(marked()) << "a shortcut";
}

TEST(EmptyState, ButtonOnlyWithBothTitleAndAction)
{
    int pressed = 0;
    EmptyState both(u"scroll"_s, u"No expenses"_s, u"Drop receipts."_s, u"New Expense"_s, [&] { ++pressed; });
    ASSERT_NE(both.button(), nullptr);
    both.button()->click();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(EmptyState(u"scroll"_s, u"t"_s, u"m"_s, u"Go"_s, nullptr).button(), nullptr);
    EXPECT_EQ(EmptyState(u"scroll"_s, u"t"_s, u"m"_s, std::nullopt, [] {}).button(), nullptr);
}

TEST(Labels, KickerRowLeaderAndPlainText)
{
    TestWindow window;
    auto* kicker = window.add(new Kicker(u"June 2025"_s, Theme::ink3));
    auto* content = new ThemedLabel(u"<b>x</b>"_s, Theme::Typo::body(), Theme::ink);
    auto* row = window.add(new Row(u"Vendor"_s, 110, content));
    auto* leader = window.add(new Leader);
    window.open();
    EXPECT_EQ(kicker->text(), u"June 2025"_s);
    EXPECT_EQ(leader->height(), 10);
    EXPECT_EQ(row->label()->geometry().right() + 1, 110);
    EXPECT_EQ(content->mapTo(row, QPoint(0, 0)).x(), 120);
    EXPECT_EQ(content->textFormat(), Qt::PlainText);
    // The dots sit 7 below the leader's top.
    bool dotted = false;
    for (int x = 0; x < 12 && !dotted; ++x)
        dotted = !sameColor(pixelAt(leader, QPoint(x, 7)), Theme::color(Theme::paper, Appearance::light));
    EXPECT_TRUE(dotted);
}

TEST(PageHeader, SubtitleOnlyWhenItHasText)
{
    PageHeader bare(u"Reports"_s, QString(), nullptr);
    EXPECT_EQ(bare.subtitleLabel(), nullptr);
    PageHeader spaces(u"Reports"_s, u" "_s, nullptr);
    ASSERT_NE(spaces.subtitleLabel(), nullptr);
    EXPECT_EQ(bare.layout()->contentsMargins(), QMargins(24, 30, 24, 14));
}

// A subtitle too long for the room beside the controls stays on one line, cut short, so the header
// stands as tall in a narrow window as in a wide one; the whole text is in its tip and is what
// assistive technology reads.
TEST(PageHeader, ALongSubtitleKeepsToOneLine)
{
    const QString text = u"Import a statement and Vorra pairs each line with an expense or an invoice payment"_s;
    TestWindow window;
    auto* header = window.add(
        new PageHeader(u"Bank"_s, text, new VorraButton(VorraButton::Kind::primary, u"Import Statement…"_s)));
    window.resize(1100, 300);
    window.open();
    const int wide = header->height();
    ThemedLabel* subtitle = header->subtitleLabel();
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->toolTip(), QString()) << "nothing is cut";

    window.resize(560, 300);
    QApplication::processEvents();
    EXPECT_LT(subtitle->width(), subtitle->fontMetrics().horizontalAdvance(text)) << "the room is short";
    EXPECT_EQ(header->height(), wide);
    EXPECT_EQ(subtitle->height(), subtitle->fontMetrics().height());
    EXPECT_EQ(subtitle->text(), text);
    EXPECT_EQ(subtitle->toolTip(), text);
}

TEST(ToastView, DrawsTheMessageAndReportsItsAction)
{
    TestWindow window(Appearance::dark);
    auto* toast = window.add(new ToastView);
    toast->setMessage(u"Deleted <b>Blue & Co</b>"_s, u"trash"_s, u"Undo"_s);
    window.open();
    EXPECT_EQ(toast->text(), u"Deleted <b>Blue & Co</b>"_s);
    EXPECT_TRUE(toast->actionButton()->isVisible());
    EXPECT_EQ(withoutMnemonics(toast->actionButton()->text()), u"Undo"_s);
    QSignalSpy pressed(toast, &ToastView::actionPressed);
    toast->actionButton()->click();
    EXPECT_EQ(pressed.count(), 1);
    const QRect capsule = toast->capsuleRect();
    EXPECT_COLOR(pixelAt(toast, QPoint(capsule.center().x(), capsule.top() + 3)),
        Theme::color(Theme::tinDeep, Appearance::dark));

    toast->setMessage(u"Saved"_s, u"tablecells"_s, std::nullopt);
    EXPECT_FALSE(toast->actionButton()->isVisible());
    EXPECT_EQ(toast->symbol(), u"tablecells"_s);
}

// A message the window has room for stands on one line, its last word too, whatever its characters'
// advances add up to.
TEST(ToastView, AMessageWithRoomStandsOnOneLine)
{
    TestWindow window;
    auto* toast = window.add(new ToastView);
    window.open();
    for (const QString& message : { u"Read Hotel Example \u00B7 \u20B90.00 \u00B7 6 Mar"_s,
             u"Read Fresh Mart \u00B7 \u20B91,250.00 \u00B7 5 Mar"_s,
             u"Filed 2 receipts \u00B7 1 already filed \u00B7 notes.csv is not a receipt"_s }) {
        SCOPED_TRACE(message.toStdString());
        for (const bool withAction : { false, true }) {
            toast->setAvailableWidth(1200);
            toast->setMessage(
                message, u"doc.text.viewfinder"_s, withAction ? std::optional<QString>(u"Show"_s) : std::nullopt);
            QApplication::processEvents();
            const auto* shown = toast->findChild<ThemedLabel*>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text(), message);
            EXPECT_LT(shown->height(), 2 * shown->fontMetrics().lineSpacing()) << "with an action: " << withAction;
        }
    }
}

// A page marks the focus the keys brought, not the focus the window moved there by itself when the
// control that held it went away.
TEST(FocusMark, APageMarksOnlyTheFocusTheKeysBrought)
{
    TestWindow window;
    auto* field = window.add(new QLineEdit);
    auto* page = window.add(new QScrollArea);
    page->setFocusPolicy(Qt::StrongFocus);
    auto* mark = new FocusMark(page, FocusMark::Shown::onlyFromTheKeys);
    window.open();

    field->setFocus(Qt::MouseFocusReason);
    field->hide(); // the window hands the focus on "by Tab"
    QApplication::processEvents();
    ASSERT_TRUE(page->hasFocus());
    EXPECT_FALSE(mark->isVisible());

    field->show();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(page->hasFocus());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_COLOR(pixelAt(page, QPoint(page->width() / 2, 0)), Theme::color(Theme::coin, Appearance::light));
}
