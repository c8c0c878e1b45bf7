#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QAction;
class QObject;
class Updater;

// The application kit's front door. The application calls `start` once when launching has finished,
// puts `makeCheckForUpdatesAction` in its Help menu (when it gives one) and draws the Updates
// settings of `updater()` in its settings window (UpdateSettingsModel); the kit owns the process's
// one self-updater from then on.
namespace Quorix {

// Once per run: keeps the brand colours (one colour counts twice; none keeps the default) and starts
// the updater's automatic checks. Later calls do nothing.
void start(const QList<QColor>& brand);

// The process's one updater, made on first use from the running application's bundle.
Updater* updater();

// Starts a user-initiated update check of `of` and returns at once; the update window shows its course.
void checkForUpdates(Updater* of = updater());

// The application's name as the update texts show it ("App" when the bundle has none).
QString appName();

// The brand colours kept by `start`; two copies of the palette's accent colour before it.
QList<QColor> brand();

// The "Check for Updates…" command of `of` (no shortcut, always enabled), owned by `parent`; none
// for an updater without a feed, so that a menu offers only what the build can do.
QAction* makeCheckForUpdatesAction(QObject* parent, Updater* of = updater());

// Shows the update window of `updater` ("Software Update", 420 wide), or brings it to the front.
void showUpdateWindow(Updater* updater);

// The brand rule on its own: what `start` keeps of `given`, with `current` the colours kept so far.
QList<QColor> keptBrand(const QList<QColor>& given, const QList<QColor>& current);

} // namespace Quorix
