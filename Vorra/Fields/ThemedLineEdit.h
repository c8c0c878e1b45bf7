#pragma once

#include "Fields/TextBox.h"
#include "Theme/Theme.h"

// A borderless one-line box in a theme font and text colour, for the fields inside a line row.
// setTextIfChanged leaves the box alone (caret and undo history) when the text is the same; every
// other change of the text is reported through edited.
class ThemedLineEdit : public TextBox {
    Q_OBJECT
public:
    ThemedLineEdit(const QString& placeholder, const QFont& font, Theme::ColorName color, QWidget* parent = nullptr);

    void setTextIfChanged(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    Theme::ColorName m_color;
    bool m_applying = false;
};
