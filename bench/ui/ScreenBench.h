#pragma once

// What the screen benchmarks share: an offscreen application with the look set up, a model holding
// the large fixture library on a fixed day within its books, and drawing a screen into a picture.

#include "AppModel.h"
#include "Theme/Appearance.h"
#include "Theme/Theme.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace ScreenBench {

// The last month of the large library's books.
inline constexpr char today[] = "2025-03-20";

inline AppModel& model()
{
    static QTemporaryDir folder;
    static AppModel instance(folder.filePath(QStringLiteral("Library")), std::make_shared<ManualScheduler>());
    static const bool filled = [] {
        instance.setLib(makeLargeLibrary());
        instance.setReportFY(instance.lib().fy(Day::today()));
        return true;
    }();
    (void)filled;
    return instance;
}

// A change of the books that every figure must be worked out again for.
inline void touchBooks()
{
    model().changeLib([](Library& lib) { lib.business.phone += QLatin1Char('1'); });
}

// The screen at the window's size less the rail, shown, as a user would see it.
inline void show(QWidget& screen)
{
    screen.resize(1320 - Theme::railWidth, 820);
    screen.show();
    QApplication::processEvents();
}

// Draws the screen as it shows now into a picture of its size.
inline void paint(QWidget& screen)
{
    static QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.size() != screen.size())
        image = QImage(screen.size(), QImage::Format_ARGB32_Premultiplied);
    screen.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

inline int run(int argc, char** argv)
{
    qputenv("VORRA_TODAY", today);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::setUpApplication();
    benchmark::Initialize(&argc, argv);
    model();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ScreenBench
