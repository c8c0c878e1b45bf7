#pragma once

#include <QFocusFrame>

// The keyboard's mark on a widget that draws none of its own (a scrolling page the arrows and Page
// keys move, a button drawn by hand): a ring just inside the widget's edge while it has the focus,
// unless a click gave it. It lies over the widget, lets every click through and shows only then;
// being a focus frame, it is no part of what assistive technology reads.
class FocusMark : public QFocusFrame {
    Q_OBJECT
public:
    explicit FocusMark(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
