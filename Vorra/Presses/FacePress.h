#pragma once

#include "PointerPress.h"

#include <functional>

class QWidget;

// The presses of a widget that is one control as a whole, though no button (a card, a slip, a bar
// of a chart), taken as PointerPress and PressKeys say: the left button let go over the widget, where it went down,
// or a press key while it has the keyboard (Return or Enter going down, Space coming up), acts
// once. Made as a child of
// the widget, it takes the widget's own mouse and key events before the widget does; a control
// inside the widget (a button) keeps its own.
class FacePress : public Press::Target {
    Q_OBJECT
public:
    FacePress(QWidget* control, std::function<void()> act);

    bool actsAt(QPoint at) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
    std::function<void()> m_act;
    Press::Pointer<bool> m_pointer; // one spot: the face
};
