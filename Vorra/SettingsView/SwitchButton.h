#pragma once

#include <QAbstractButton>

// An on/off switch: a pill in the tin colour with the knob at the trailing end when on, a sunk
// outlined pill with the knob at the leading end when off. Only the user's flips are reported
// (clicked); setChecked from the model reports nothing. Callers give it an accessible name.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
