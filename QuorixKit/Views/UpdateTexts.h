#pragma once

#include "Updater/UpdaterPhase.h"

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QString>

#include <optional>

// The texts and colours the update window and the Updates settings share.
namespace UpdateTexts {

// How long ago `then` was, seen at `now`: "now", "5 minutes ago", "yesterday", "3 days ago".
QString relativeTime(const QDateTime& then, const QDateTime& now);

// What the window and the settings say in a build made without an update feed.
QString noFeed(const QString& appName);

// The settings' status line for a phase.
QString status(const UpdaterPhase& phase, const std::optional<QDateTime>& lastChecked, const QDateTime& now);

// Dimmed text for details and notes, and the orange of a warning, for the palette's appearance.
QColor secondaryText(const QPalette& palette);
QColor warningText(const QPalette& palette);

} // namespace UpdateTexts
