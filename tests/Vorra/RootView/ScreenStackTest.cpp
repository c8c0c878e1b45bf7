#include "ShellTestSupport.h"

#include "RootView/DeferredRefresh.h"
#include "RootView/ScreenStack.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {
class ScreenStackTest : public ShellTest { };
} // namespace

TEST_F(ScreenStackTest, EachScreenIsMadeOnceWhenFirstShown)
{
    registerStandardScreens();
    const ScreenStack::Factory standard = ScreenStack::factory(Screen::reports);
    int made = 0;
    ScreenStack::registerFactory(Screen::reports, [&made](AppModel&) {
        ++made;
        return new QLabel(u"Reports here"_s);
    });
    RootView& view = root();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(view.screens()->current()->objectName(), u"screen.vorra"_s);

    m_model->setScreen(Screen::reports);
    EXPECT_EQ(made, 1);
    auto* reports = qobject_cast<QLabel*>(view.screens()->current());
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->text(), u"Reports here"_s);
    EXPECT_EQ(reports->objectName(), u"screen.reports"_s);

    m_model->setScreen(Screen::bank);
    EXPECT_EQ(view.screens()->current()->objectName(), u"screen.bank"_s);
    m_model->setScreen(Screen::reports);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(view.screens()->current(), reports);
    ScreenStack::registerFactory(Screen::reports, standard);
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
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    view.hide();
    refresh->request();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(refresh->isPending());
    view.show();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(refresh->isPending());
}
