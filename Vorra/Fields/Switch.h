#pragma once

#include <QAbstractButton>

// An on-off switch without a visible title: a rounded track, tin while on, with a knob at the end
// that is on. It toggles on a click or the space bar; the caller gives it an accessible name.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 34, 20 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
