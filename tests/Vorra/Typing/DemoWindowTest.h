#pragma once

#include "Typist.h"

#include "Vorra/AppModel/ModelTestSupport.h"

#include "AppModel/AppModel.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/RootView.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"

#include <memory>

// The real window over the demo books, shown and active as a person finds it, with room for the
// settings window beside it: what the tests that type and Tab through the program start from.
class DemoWindowTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        m_model->load();
        m_model->screenState().setSheet(std::nullopt);
        prepare();
        m_root = std::make_unique<RootView>(*m_model, std::make_unique<StandardViews>());
        m_root->resize(1320, 820);
        m_root->show();
        QApplication::setActiveWindow(m_root.get());
        (void)QTest::qWaitForWindowActive(m_root.get());
    }

    void TearDown() override
    {
        m_model->screenState().setSheet(std::nullopt);
        Typist::settle();
        m_settings.reset();
        m_root.reset();
        ModelTest::TearDown();
    }

    // What a test sets on the model once the books are read, before the window is made.
    virtual void prepare() { }

public:
    std::unique_ptr<RootView> m_root;
    std::unique_ptr<SettingsWindow> m_settings;
};
