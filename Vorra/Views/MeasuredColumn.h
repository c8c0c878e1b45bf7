#pragma once

#include <QPointer>
#include <QVBoxLayout>

class QAbstractScrollArea;

// The widest a screen's content reads well at. On a wide window the home, bank and reports
// screens keep their cards, lines and tables in a column of this width (plus the screen's side
// padding) in the middle of the screen, rather than stretching figures far from the names they
// belong to. The window's usual size is narrower, and fills its screens as before.
namespace Measure {

inline constexpr int content = 1080;

// Where a column `column` wide, centred on a screen `screen` wide, stands in a part of the screen
// `width` wide from its leading edge: from `left` up to `right` (exclusive). On a screen narrower
// than the column, it is the whole part.
struct Span {
    int left = 0;
    int right = 0;
};
Span span(int screen, int column, int width);

} // namespace Measure

// A column of a screen kept to the measure: its items are laid out in a span at most
// Measure::content wide plus its side margins, in the middle of the screen. It lays out the whole
// of a widget that spans the screen: a band across it, or the page of a scroll area across it (or
// a band across that page). In a scroll area, the column is centred on the area, scroll bar
// included, so that it stays flush with the bands above the area whether the bar is shown or not.
class MeasuredColumn : public QVBoxLayout {
public:
    explicit MeasuredColumn(QWidget* parent = nullptr);

    // The widest the column's items are laid out, its side margins aside: Measure::content unless
    // set (a pane's own column, narrower than a screen's).
    void setMeasure(int measure) { m_measure = measure; }

    void setGeometry(const QRect& rect) override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The part of `rect` (in the coordinates of the widget laid out) that the measure leaves.
    QRect measured(const QRect& rect) const;
    // The scroll area whose page holds what this column lays out, if there is one.
    QAbstractScrollArea* area() const;

    QPointer<QAbstractScrollArea> m_watched; // laid out again when it changes width
    int m_measure = Measure::content;
};
