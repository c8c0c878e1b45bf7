#pragma once

#include "Theme/Theme.h"

#include <QToolButton>

// A borderless button that shows only a symbol image in a theme colour (the remove buttons, the
// "More actions" menu button). It has no text, so its caller gives it an accessible name.
class SymbolButton : public QToolButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, qreal side, Theme::ColorName color, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_side;
    Theme::ColorName m_color;
};
