/*
 * Checks that a screen's widget is built at its first showing and then kept, and that a burst of
 * refresh requests costs one run. The screen test swaps in a factory that counts its builds of the
 * reports screen; the refresh test drives a bare widget through turns of the event loop.
 */
#include "ShellTestSupport.h"

#include "RootView/ScreenStack.h"
#include "RootView/StandardViews.h"
#include "Views/DeferredRefresh.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {
// The program's screens, but a label of the tests' own for reports, counting how often it is made.
class CountingViews : public StandardViews {
public:
    explicit CountingViews(int& made)
        : m_made(made)
    {
    }
    QWidget* screen(Screen screen, AppModel& model) const override
    {
        if (screen != Screen::reports)
            return StandardViews::screen(screen, model);
        ++m_made;
        return new QLabel(u"Reports here"_s);
    }

private:
    int& m_made;
};

class ScreenStackTest : public ShellTest {
protected:
    std::unique_ptr<const ViewFactory> views() const override { return std::make_unique<CountingViews>(made); }
    // Mutable because views() is const yet hands the factory a writable reference to it.
    mutable int made = 0;
};
} // namespace

TEST_F(ScreenStackTest, EachScreenIsMadeOnceWhenFirstShown)
{
    auto* screens = child<ScreenStack>(&root(), u"screens"_s);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(screens->current()->objectName(), u"screen.vorra"_s);

    // No settle() follows, so the switch has to happen within setScreen() itself.
    m_model->screenState().setScreen(Screen::reports);
    EXPECT_EQ(made, 1);
    auto* reports = qobject_cast<QLabel*>(screens->current());
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->text(), u"Reports here"_s);
    EXPECT_EQ(reports->objectName(), u"screen.reports"_s);

    m_model->screenState().setScreen(Screen::bank);
    EXPECT_EQ(screens->current()->objectName(), u"screen.bank"_s);
    // Coming back from another screen must find the same label: the count stays 1 and the pointer
    // matches.
    m_model->screenState().setScreen(Screen::reports);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(screens->current(), reports);
}

TEST(DeferredRefresh, RunsOncePerTurnAndWaitsWhileHidden)
{
    QWidget view;
    int runs = 0;
    auto* refresh = new DeferredRefresh(&view, [&runs] { ++runs; });
    view.show();
    for (int i = 0; i < 5; ++i)
        refresh->request();
    EXPECT_EQ(runs, 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    // A second turn shows that the five requests left nothing queued.
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    view.hide();
    refresh->request();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(refresh->isPending());
    // The held request runs during show() itself, with no turn of the loop before runs reaches 2.
    view.show();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(refresh->isPending());
}
