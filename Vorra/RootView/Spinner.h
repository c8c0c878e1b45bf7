#pragma once

#include "Theme/Theme.h"

#include <QWidget>

class QVariantAnimation;

// A small spinning arc in one theme colour, turning only while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    Spinner(int side, Theme::ColorName color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Theme::ColorName m_color;
    QVariantAnimation* m_turn;
    int m_angle = 0;
};
