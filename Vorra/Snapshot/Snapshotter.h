#pragma once

#include <QString>

#include <functional>

class AppModel;
class QWidget;

// The screenshot mode, started when VORRA_SNAPSHOT_DIR is set: it loads a throw-away copy of the
// sample books, photographs every screen in the main window and draws every sheet and settings
// tab on its own, in light and then in dark, as PNG files into the folder, writes five sample
// PDFs in the light pass, removes its copy and quits.
namespace Snapshotter {

// Starts the mode on the main thread and returns at once; the mode ends by quitting.
void run(const QString& folder);

// Whether the scene's file is to be written: always when VORRA_SNAPSHOT_ONLY is unset or empty,
// else when the name contains one of its comma-separated pieces (untrimmed, case counts).
bool wanted(const QString& scene);

// The application's main window: the first visible top-level window titled "Vorra" that is not a
// dialog; null when there is none.
QWidget* mainWindow();

// One pass over every scene, named by its suffix ("light" or "dark").
void screens(AppModel& model, const QString& out, const QString& suffix, const QString& work);

// Dismisses any toast, runs the set-up and, when the scene is wanted, waits and writes the main
// window as "<scene>-<suffix>.png" into `out`.
void shot(
    const QString& scene, double wait, const std::function<void()>& setUp, const QString& out, const QString& suffix);

// When the scene is wanted: shows the view alone in a window of its own size on the paper colour,
// waits 0.8 s, writes it as "<scene>-<suffix>.png" into `out` and deletes it. The view is deleted
// in every case.
void render(QWidget* view, const QString& scene, const QString& suffix, const QString& out);

} // namespace Snapshotter
