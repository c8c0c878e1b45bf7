#pragma once

#include "ThemedLabel.h"

// A themed label kept to one line whatever its width: where the text does not fit, its shorter form
// (when it has one) stands in its place, and what still does not fit is cut with an ellipsis (at the
// end, or in the middle for names whose both ends matter); while it shows less than the whole text,
// the whole text is its tip. Its text, and so what assistive technology reads, is always the whole text; it asks for
// no width of its own beyond none.
class OneLineLabel : public ThemedLabel {
    Q_OBJECT
public:
    OneLineLabel(const QString& text, const QFont& font, Theme::ColorName color,
        Qt::TextElideMode elide = Qt::ElideRight, QWidget* parent = nullptr);

    // Said in place of the text where the text does not fit; empty for none.
    void setShorterText(const QString& shorter);
    // The text as drawn in the current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip(const QString& shown);

    Qt::TextElideMode m_elide;
    QString m_shorter;
};
