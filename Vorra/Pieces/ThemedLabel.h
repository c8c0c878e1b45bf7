#pragma once

#include "Theme/Theme.h"

#include <QLabel>

// A label of plain text (markup shows as typed) in a theme font and colour, following the window's
// appearance.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    ThemedLabel(const QString& text, const QFont& font, Theme::ColorName color, QWidget* parent = nullptr);

    Theme::ColorName colorName() const { return m_color; }
    void setColorName(Theme::ColorName color);
    // Sets the text only when it differs, so a selection in it stays.
    void setTextIfChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    Theme::ColorName m_color;
};
