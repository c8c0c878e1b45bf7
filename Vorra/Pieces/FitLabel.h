#pragma once

#include "Theme/Theme.h"

#include <QFont>
#include <QWidget>

// One line of plain text in a theme font and colour that shrinks to fit its width, down to a
// smallest scale of its font, then gives a shorter form of itself when it has one, and is cut short
// with an ellipsis only below that (big amounts in narrow columns). While it shows less than the
// whole text, the whole text is its tip.
class FitLabel : public QWidget {
    Q_OBJECT
public:
    FitLabel(const QFont& font, Theme::ColorName color, qreal minimumScale, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // `shorter`, when given, is said instead of the text where the text does not fit.
    void setText(const QString& text, const QString& shorter = QString());
    Theme::ColorName colorName() const { return m_color; }
    void setColorName(Theme::ColorName color);
    void setAlignment(Qt::Alignment alignment);
    // The text as drawn in the current width.
    QString shownText() const { return m_elided; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QFont m_font;
    QFont m_shown;
    QString m_text;
    QString m_shorter;
    QString m_elided;
    Theme::ColorName m_color;
    qreal m_minimumScale;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
