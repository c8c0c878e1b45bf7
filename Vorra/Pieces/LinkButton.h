#pragma once

#include "Theme/Theme.h"

#include <QAbstractButton>

// A button drawn as a link: its text alone, in a theme font and colour (the secondary actions
// inside cards, the toast's action). The text is a button text: a "&" of data must be doubled.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, const QFont& font, Theme::ColorName color, QWidget* parent = nullptr);

    void setColorName(Theme::ColorName color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme::ColorName m_color;
};
