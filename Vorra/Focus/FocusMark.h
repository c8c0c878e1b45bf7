#pragma once

#include <QFocusFrame>

// The keyboard's mark on a widget that draws none of its own (a scrolling page the arrows and Page
// keys move, a button drawn by hand): a ring just inside the widget's edge while it has the focus,
// unless a click gave it. It lies over the widget, lets every click through and shows only then;
// being a focus frame, it is no part of what assistive technology reads.
//
// A whole page marks only the focus the person brought with the keys (Tab, a shortcut): the focus
// the window moves there by itself, when the control that held it goes with the screen that showed
// it, would otherwise ring the whole page.
class FocusMark : public QFocusFrame {
    Q_OBJECT
public:
    enum class Shown { unlessClicked, onlyFromTheKeys };

    explicit FocusMark(QWidget* target, Shown shown = Shown::unlessClicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool marks(Qt::FocusReason reason) const;

    Shown m_shown;
    bool m_fromTheKeys = false; // the focus last came with the keys, so it is marked again on return
};
