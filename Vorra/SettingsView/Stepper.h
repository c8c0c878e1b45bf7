#pragma once

#include "Accessibility/SteppedNumber.h"

#include <QWidget>

class QToolButton;

// A pair of small buttons that step a whole number up or down by one within a range. The caller
// owns the number: it sets it with setValue and hears each step through stepped, with the new
// number. A step that would leave the range does nothing; a number stored outside the range is
// shown as it is, and the first step brings it back inside. The keyboard comes to the pair as one
// stop, where Up and Down step; assistive technology meets one spin button.
class Stepper : public QWidget, public SteppedNumber {
    Q_OBJECT
public:
    Stepper(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);

    int number() const override { return m_value; }
    int minimumNumber() const override { return m_minimum; }
    int maximumNumber() const override { return m_maximum; }
    void stepTo(int number) override { step(number - m_value); }

signals:
    void stepped(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int by);

    QToolButton* m_down;
    QToolButton* m_up;
    int m_minimum;
    int m_maximum;
    int m_value = 0;
};
