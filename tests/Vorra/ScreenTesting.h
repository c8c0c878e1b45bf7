#pragma once

#include "AppModel/AppModel.h"
#include "Vorra/WidgetTesting.h"
#include "VorraCore/Reports/ReportsTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A screen over a model of its own (in a temporary folder, time driven by hand) in a window at the
// size of the main window less the rail. Today is the pinned 15 June 2025.
class ScreenTest : public ::testing::Test {
public:
    // Books of a Karnataka business in rupees, with their financial year starting in April.
    static Library books() { return ReportsTest::books(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_model = std::make_unique<AppModel>(m_temp.filePath(QStringLiteral("Library")), m_time);
    }

    AppModel& model() { return *m_model; }

    // Puts the screen in a shown window of the main window's size less the rail.
    template <typename Screen>
    Screen* open(Screen* screen, Theme::Appearance appearance = Theme::Appearance::light)
    {
        m_window = std::make_unique<TestWindow>(appearance);
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_window->add(screen);
        m_window->resize(1320 - Theme::railWidth, 820);
        m_window->open();
        return screen;
    }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_time = std::make_shared<ManualScheduler>();
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TestWindow> m_window;
};
