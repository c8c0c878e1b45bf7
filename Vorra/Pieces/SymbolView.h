#pragma once

#include "Theme/Theme.h"

#include <QWidget>

// One symbol image in a theme colour, in a square of fixed side. An unknown name shows nothing.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbol, qreal side, Theme::ColorName color, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColorName(Theme::ColorName color);
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_side;
    Theme::ColorName m_color;
};
