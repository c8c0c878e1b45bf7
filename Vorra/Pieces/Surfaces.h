#pragma once

#include "Theme/Theme.h"

#include <QWidget>

// A widget filled with one theme colour: the paper behind a column, the sunk backdrop of the
// preview.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(Theme::ColorName color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme::ColorName m_color;
};

// A hairline one pixel thick in the rule colour, across (horizontal) or down (vertical) the space
// it is given.
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
