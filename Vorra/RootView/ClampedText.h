#pragma once

#include "Theme/Theme.h"

#include <QWidget>

// Plain text in a theme font and colour, wrapped to the width it is given and cut short with an
// ellipsis after a number of lines. Its height follows its width.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(const QFont& font, Theme::ColorName color, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    Theme::ColorName m_color;
    int m_maxLines;
};
