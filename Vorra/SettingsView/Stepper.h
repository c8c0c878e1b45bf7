#pragma once

#include <QWidget>

class QToolButton;

// A pair of small buttons that step a whole number up or down by one within a range. The caller
// owns the number: it sets it with setValue and hears each step through stepped, with the new
// number. A step that would leave the range does nothing; a number stored outside the range is
// shown as it is, and the first step brings it back inside.
class Stepper : public QWidget {
    Q_OBJECT
public:
    Stepper(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);

signals:
    void stepped(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int by);

    QToolButton* m_down;
    QToolButton* m_up;
    int m_minimum;
    int m_maximum;
    int m_value = 0;
};
