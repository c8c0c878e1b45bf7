#pragma once

#include "RootView/RootView.h"
#include "RootView/StandardViews.h"
#include "Theme/Appearance.h"
#include "Vorra/AppModel/ModelTestSupport.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The root view over a model of its own, in a window of one appearance, shown.
class ShellTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_model->load();
        m_model->screenState().setSheet(std::nullopt); // no onboarding over the views under test
    }

    void TearDown() override
    {
        m_root.reset();
        ModelTest::TearDown();
    }

    RootView& root(Theme::Appearance appearance = Theme::Appearance::light)
    {
        if (!m_root) {
            m_root = std::make_unique<RootView>(*m_model, views());
            Theme::forceAppearance(m_root.get(), appearance);
            m_root->resize(1320, 820);
            m_root->show();
            (void)QTest::qWaitForWindowExposed(m_root.get(), kPatientMs);
        }
        return *m_root;
    }

    // The screens and sheets the root view is made with: the program's own unless a test says.
    virtual std::unique_ptr<const ViewFactory> views() const { return std::make_unique<StandardViews>(); }

    // Lets the views catch up with the model (their refresh runs at the next turn of the loop).
    static void settle() { QApplication::processEvents(); }

    std::unique_ptr<RootView> m_root;
};
