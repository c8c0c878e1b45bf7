/*
 * Builds a row of checkable buttons, one per title, and reports which one the person clicks or
 * reaches with an arrow key. The choice stays with the caller: neither path moves m_selection,
 * which setSelection alone writes, so the mark moves once the caller answers selectionChosen.
 * setSelection also hands out the checked state, the font and the Tab stop, and setItems runs it
 * again after rebuilding the segments.
 */
#include "SegmentPicker.h"

#include "Accessibility/Accessible.h"
#include "Theme/PlainText.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <functional>

namespace {

class Segment : public QAbstractButton {
public:
    explicit Segment(const QString& title, std::function<void(Segment*, int)> arrowed, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_arrowed(std::move(arrowed))
    {
        // The ampersands of a title are escaped because QAbstractButton reads a single one as the
        // mark of a shortcut.
        setText(escapeMnemonic(title));
        setCheckable(true);
        Accessible::setRole(this, QAccessible::RadioButton);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        restyle();
    }

    // Reads the checked state, so it has to run after setChecked.
    void restyle()
    {
        setFont(isChecked() ? Theme::Typo::smallStrong() : Theme::Typo::small());
        update();
    }

    // Sized for the bold label it wears when chosen, so that choosing another segment moves none.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(Theme::Typo::smallStrong());
        // Ten pixels of room on either side of the label; the height of 24 and the picker's
        // margins of 2 make the 28 that setItems asks for.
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
        // Drawn last and on the same edge, so that the focus line covers the rule of a chosen
        // segment.
        if (hasFocus())
            Shapes::strokeInside(p, box, 6, Theme::color(Theme::coin, a), 1);
        p.setPen(Theme::color(isChecked() ? Theme::ink : Theme::ink2, a));
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, text());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Arrow keys can carry the keypad modifier, which must not count as a held key here.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        int by = 0;
        if (modifiers == Qt::NoModifier) {
            if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
                by = 1;
            else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
                by = -1;
        }
        // Other keys, and arrows held with a modifier, keep what QAbstractButton does with them,
        // such as the space bar's click.
        if (by == 0) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        m_arrowed(this, by);
        event->accept();
    }

private:
    // Called with the segment itself and +1 or -1; a segment does not know its own place, so the
    // picker looks it up.
    std::function<void(Segment*, int)> m_arrowed;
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
    // The same titles again keep the segments, and with them the keyboard focus one may hold.
    if (titles == m_titles)
        return;
    m_titles = titles;
    qDeleteAll(m_segments);
    m_segments.clear();
    // The keyboard comes to the segments where the picker stands, after what comes before it.
    QWidget* before = previousStop();
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new Segment(
            titles[i], [this](Segment* from, int by) { step(int(m_segments.indexOf(from)), by); }, this);
        // Puts the new segment right after the one before it in the Tab order, so that the order
        // follows the row.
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
    // The index outlives the segments: a selection of 2 set before there were items marks the
    // third one here.
    setSelection(m_selection);
    // An empty trough keeps its 2-pixel padding.
    setMinimumSize(4, titles.isEmpty() ? 4 : 28);
}

QWidget* SegmentPicker::previousStop() const
{
    // The focus chain is a ring, so a walk that finds no stop comes back to the picker and ends.
    for (QWidget* widget = previousInFocusChain(); widget && widget != this; widget = widget->previousInFocusChain()) {
        // The picker's own children are passed over, and so are widgets that take focus by a click
        // alone.
        if (!isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

void SegmentPicker::setSelection(int index)
{
    // Kept even when it is outside the items, so that selection() returns what the caller set.
    m_selection = index;
    const bool marked = index >= 0 && index < m_segments.size();
    for (int i = 0; i < m_segments.size(); ++i) {
        auto* segment = static_cast<Segment*>(m_segments[i]);
        // setChecked sends no clicked signal, so marking a segment here does not report a choice.
        segment->setChecked(i == index);
        // The Tab key stops at the group once, where the arrows start.
        segment->setFocusPolicy(i == (marked ? index : 0) ? Qt::TabFocus : Qt::NoFocus);
        segment->restyle();
    }
}

void SegmentPicker::step(int from, int by)
{
    // The ends do not wrap: with three segments, a step of 1 from 2 gives 3 and nothing happens. A
    // segment not found in the list comes in as -1 and is dropped too.
    const int to = from + by;
    if (from < 0 || to < 0 || to >= m_segments.size())
        return;
    // setFocus works whatever the focus policy, so it reaches a segment that is not the Tab stop
    // yet.
    m_segments[to]->setFocus(by > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    emit selectionChosen(to);
}

QAbstractButton* SegmentPicker::segment(int index) const
{
    // Null for an index outside the items.
    return m_segments.value(index);
}

void SegmentPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Shapes::fillRounded(p, QRectF(rect()), 8, Theme::color(Theme::wash, this));
}
