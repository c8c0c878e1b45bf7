/*
 * Tests what sheets get from SheetDialog and its frame, using a small sheet whose only action is
 * to count presses. It covers the room given to the title and subtitle, the Return and Escape
 * keys, the colours, and closing when the model's open sheet changes. The tests open it under
 * Sheet::recurring(), which here only says which sheet the model is to count as open.
 */
#include "SheetTesting.h"

#include "Pieces/VorraButton.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A sheet with a cancel button and a primary action that counts its presses.
class CountingSheet : public SheetDialog {
public:
    CountingSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
        : SheetDialog(
            model, sheet, 480, u"A title long enough to need a second line in a sheet this narrow"_s, QString(), parent)
    {
        VorraButton* primary = makePrimaryButton(u"Act"_s);
        connect(primary, &QAbstractButton::clicked, this, [this] { ++presses; });
        cancel = makeCancelButton();
        frame()->addItem(buttonRow({ cancel, primary }));
        // Comes last, when both buttons have been made and placed in the frame.
        refreshNow();
    }

    int presses = 0;
    VorraButton* cancel = nullptr;
};

} // namespace

using SheetFrameTest = SheetTest;

TEST_F(SheetFrameTest, TitleWrapsWithinTheWidthAndAnEmptySubtitleTakesNoLine)
{
    auto* sheet = open<CountingSheet>(Sheet::recurring());
    EXPECT_EQ(sheet->width(), 480);
    auto* titleLabel = child<ThemedLabel>(u"sheetTitle"_s);
    // About two lines of text or more; the 4 pixels allow for small differences in line height.
    EXPECT_GT(titleLabel->height(), 2 * QFontMetrics(titleLabel->font()).height() - 4) << "the title wraps";
    EXPECT_FALSE(child<ThemedLabel>(u"sheetSubtitle"_s)->isVisible());
    EXPECT_EQ(titleLabel->geometry().top(), 24);
    // The least height without a subtitle: 16 between the title and the buttons, and 24 below
    // them.
    EXPECT_GE(sheet->height(), titleLabel->geometry().bottom() + 16 + child<VorraButton>(u"primary"_s)->height() + 24);

    child<SheetFrame>(u"sheetFrame"_s)->setSubtitle(u"A subtitle"_s);
    EXPECT_TRUE(child<ThemedLabel>(u"sheetSubtitle"_s)->isVisibleTo(sheet));
}

TEST_F(SheetFrameTest, ReturnPressesTheEnabledPrimaryAndEscapeClosesWithoutActing)
{
    auto* sheet = open<CountingSheet>(Sheet::recurring());
    child<VorraButton>(u"primary"_s)->setEnabled(false);
    press(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet->presses, 0);

    child<VorraButton>(u"primary"_s)->setEnabled(true);
    sheet->cancel->setFocus();
    press(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet->presses, 1) << "Return presses the primary button, not the focused Cancel";
    EXPECT_FALSE(closed());

    // Made before the key press so that it catches the signal; a sheet that finished twice would
    // count 2.
    QSignalSpy finished(sheet, &QDialog::finished);
    press(sheet, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(closed()) << "closed and deleted";
}

TEST_F(SheetFrameTest, FollowsTheAppearanceOfTheWindowBelow)
{
    for (Theme::Appearance appearance : { Theme::Appearance::dark, Theme::Appearance::light }) {
        auto* sheet = open<CountingSheet>(Sheet::recurring(), appearance);
        EXPECT_EQ(Theme::appearance(sheet), appearance);
        // The point lies in the margin, above the title's top at 24, so it shows the bare
        // background.
        EXPECT_COLOR(sheet->grab().toImage().pixelColor(4, 4), Theme::color(Theme::paper, appearance));
        EXPECT_COLOR(child<ThemedLabel>(u"sheetTitle"_s)->palette().color(QPalette::WindowText),
            Theme::color(Theme::ink, appearance));
        delete sheet;
    }
}

TEST_F(SheetFrameTest, ClosesWhenTheModelOpensAnotherSheetOrNone)
{
    open<CountingSheet>(Sheet::recurring());
    // Setting the sheet that is already open changes nothing; another sheet, or none, closes this
    // one.
    model().screenState().setSheet(Sheet::recurring());
    EXPECT_FALSE(closed());
    model().screenState().setSheet(Sheet::rates());
    EXPECT_TRUE(closed());

    open<CountingSheet>(Sheet::recurring());
    model().screenState().setSheet(std::nullopt);
    EXPECT_TRUE(closed());
}
