#pragma once

#include <QWidget>

// The keyboard's mark on a widget that draws none of its own (a scrolling page the arrows and Page
// keys move): a ring just inside the widget's edge while it has the focus. It lies over the widget,
// lets every click through and shows only while the widget has the focus.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    explicit FocusMark(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
