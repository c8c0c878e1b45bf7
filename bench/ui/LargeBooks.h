#pragma once

// What the screens' benchmarks share: one offscreen application with a model over the large
// library, whose time moves on a manual scheduler only when a benchmark says so, so no save is ever
// written; and a screen shown in a window of the main window's size less the rail.
#include "AppModel/AppModel.h"
#include "Theme/Appearance.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

struct LargeBooks {
    QApplication* app;
    QTemporaryDir temp;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<AppModel> model;
    // The books as loaded, for benchmarks that put them back.
    Library large;

    // Made at first use and kept to the end of the program.
    static LargeBooks& get()
    {
        static LargeBooks instance;
        return instance;
    }

private:
    LargeBooks()
    {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        Theme::setUpApplication();
        model = std::make_unique<AppModel>(temp.filePath(QStringLiteral("Library")), scheduler);
        large = makeLargeLibrary();
        model->setLib(large);
    }
};

template <typename View>
struct ScreenWindow {
    QWidget window;
    View* view;

    ScreenWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new View(*LargeBooks::get().model);
        layout->addWidget(view);
        window.resize(1124, 820);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};
