/*
 * Wraps a text to a width and paints at most a set number of lines. linesFor does the wrapping for
 * both heightForWidth and paintEvent, so the height asked for matches the lines drawn at that
 * width. Nothing is cached: each call lays the text out anew from the current font and text.
 */
#include "ClampedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

ClampedText::ClampedText(const QFont& font, Theme::ColorName color, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_maxLines(maxLines)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The new text may wrap to another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

QStringList ClampedText::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    QTextOption option;
    // Breaks inside a word only when the word alone is wider than the line, such as a long path.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 2, the first line is added whole, and at size 1 the second takes the
        // rest of the text. elidedText leaves a rest that fits uncut.
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed takes all the rest, cut short to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList ClampedText::shownLines() const
{
    return linesFor(width());
}

int ClampedText::heightForWidth(int width) const
{
    // An empty text or a width of 0 gives no lines, yet still keeps the height of one.
    const int lines = std::max<int>(1, int(linesFor(width).size()));
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize ClampedText::sizeHint() const
{
    const int natural = QFontMetrics(font()).horizontalAdvance(m_text);
    // A long text asks for 600 at most and wraps from there; the height is for a single line, as
    // heightForWidth gives the real one.
    return { std::min(natural, 600), QFontMetrics(font()).lineSpacing() };
}

QSize ClampedText::minimumSizeHint() const
{
    return { 40, QFontMetrics(font()).lineSpacing() };
}

void ClampedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(Theme::color(m_color, this));
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString& line : shownLines()) {
        p.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}
