#include "SegmentPicker.h"

#include "Theme/Accessible.h"
#include "Theme/PlainText.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

class Segment : public QAbstractButton {
public:
    explicit Segment(const QString& title, QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(escapeMnemonic(title));
        setCheckable(true);
        Accessible::setRole(this, QAccessible::RadioButton);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        restyle();
    }

    void restyle()
    {
        setFont(isChecked() ? Theme::Typo::smallStrong() : Theme::Typo::small());
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(isChecked() ? Theme::Typo::smallStrong() : Theme::Typo::small());
        return { fm.horizontalAdvance(withoutMnemonics(text())) + 20, 24 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const Theme::Appearance a = Theme::appearance(this);
        const QRectF box = QRectF(rect());
        if (isChecked()) {
            Shapes::fillRounded(p, box, 6, Theme::color(Theme::panel, a));
            Shapes::strokeInside(p, box, 6, Theme::color(Theme::ruleStrong, a), 1);
        }
        if (hasFocus())
            Shapes::strokeInside(p, box, 6, Theme::color(Theme::coin, a), 1);
        p.setPen(Theme::color(isChecked() ? Theme::ink : Theme::ink2, a));
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, text());
    }
};

} // namespace

SegmentPicker::SegmentPicker(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(2);
    Accessible::setRole(this, QAccessible::Grouping);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentPicker::setItems(const QStringList& titles)
{
    if (titles == m_titles)
        return;
    m_titles = titles;
    qDeleteAll(m_segments);
    m_segments.clear();
    // The keyboard comes to the segments where the picker stands, after what comes before it.
    QWidget* before = previousStop();
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new Segment(titles[i], this);
        if (before)
            QWidget::setTabOrder(before, segment);
        before = segment;
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            setSelection(m_selection); // the click toggled the segment: the caller decides
            emit selectionChosen(i);
        });
        m_row->addWidget(segment);
        m_segments.append(segment);
    }
    setSelection(m_selection);
    // An empty trough keeps its 2-pixel padding.
    setMinimumSize(4, titles.isEmpty() ? 4 : 28);
}

QWidget* SegmentPicker::previousStop() const
{
    for (QWidget* widget = previousInFocusChain(); widget && widget != this; widget = widget->previousInFocusChain()) {
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

void SegmentPicker::setSelection(int index)
{
    m_selection = index;
    for (int i = 0; i < m_segments.size(); ++i) {
        auto* segment = static_cast<Segment*>(m_segments[i]);
        segment->setChecked(i == index);
        segment->restyle();
    }
}

QAbstractButton* SegmentPicker::segment(int index) const
{
    return m_segments.value(index);
}

void SegmentPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Shapes::fillRounded(p, QRectF(rect()), 8, Theme::color(Theme::wash, this));
}
