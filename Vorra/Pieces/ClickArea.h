#pragma once

#include "Accessibility/Pressable.h"

#include <QWidget>

// A container that answers a click anywhere on it, gaps and plain labels included (buttons inside
// keep their own clicks), and Space or Return while it has the keyboard focus, each taken as a press
// of any control is (FacePress). The pointer turns into a hand over it. Assistive technology sees
// a button; its press is a click.
class ClickArea : public QWidget, public Pressable {
    Q_OBJECT
public:
    explicit ClickArea(QWidget* parent = nullptr);

    void press() override { emit clicked(); }

signals:
    void clicked();
};
