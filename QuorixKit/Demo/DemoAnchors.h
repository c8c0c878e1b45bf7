#pragma once

#include <QHash>
#include <QRectF>
#include <QString>

class QWidget;

// The frames of the widgets tagged for a demo script, by anchor identifier, in global screen
// coordinates (pixels of the virtual desktop, y growing downward). Entries are added or replaced,
// never removed: an entry outlives the widget that wrote it.
class DemoAnchors {
public:
    static DemoAnchors& shared();

    QHash<QString, QRectF> frames;
};

// Tags `widget` with the anchor `id`: whenever it is shown, moved or resized while visible, its
// frame is stored under `id` in `DemoAnchors::shared()`. Tagging again replaces the identifier.
void demoAnchor(QWidget* widget, const QString& id);
