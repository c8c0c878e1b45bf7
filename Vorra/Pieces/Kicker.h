#pragma once

#include "Theme/Theme.h"

#include <QWidget>

// The small label in capitals that heads a section or a month group: the text upper-cased in the
// kicker font with 0.8 pixels between letters, on one line, cut short with an ellipsis.
class Kicker : public QWidget {
    Q_OBJECT
public:
    Kicker(const QString& text, Theme::ColorName color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The font with the kicker's tracking.
    static QFont font();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Theme::ColorName m_color;
};
