/*
 * Packs notes into lines at the foot of a container and widens its bottom margin to make room for
 * them. hold() and release() keep the list of notes, and arrange() works out the whole band afresh
 * from it. Notes are placed in their window's coordinates, while the room is made in the
 * container's margins. A note needs its size before hold(), since arrange() reads it and changes
 * only the position.
 */
#include "RefusalBand.h"

#include <QWidget>

#include <algorithm>

namespace {

// A line of the band: the notes in it, and how high the highest is.
struct BandLine {
    QList<QWidget*> notes;
    int height = 0;

    bool fits(int left, int right) const
    {
        return std::none_of(notes.cbegin(), notes.cend(), [&](const QWidget* other) {
            const int otherLeft = other->x();
            // Notes need a full gap between them: beside one from 0 to 100, a note starting at 102
            // crosses it and one at 103 fits.
            return left < otherLeft + other->width() + RefusalBand::kGap && otherLeft < right + RefusalBand::kGap;
        });
    }
};

} // namespace

RefusalBand::RefusalBand(QWidget* container)
    : QObject(container)
    , m_container(container)
{
}

RefusalBand* RefusalBand::of(QWidget* container)
{
    if (auto* band = container->findChild<RefusalBand*>(QString(), Qt::FindDirectChildrenOnly))
        return band;
    return new RefusalBand(container);
}

void RefusalBand::hold(QWidget* note, int left)
{
    m_held.removeIf([](const Held& held) { return !held.note; });
    if (m_held.isEmpty())
        m_margins = m_container->contentsMargins();
    const auto found
        = std::find_if(m_held.begin(), m_held.end(), [note](const Held& held) { return held.note == note; });
    if (found != m_held.end())
        found->left = left;
    else
        m_held.append({ note, left });
    arrange();
}

void RefusalBand::release(QWidget* note)
{
    const qsizetype before = m_held.size();
    m_held.removeIf([note](const Held& held) { return !held.note || held.note == note; });
    if (m_held.size() != before)
        arrange();
}

void RefusalBand::arrange()
{
    // Changing the margins can resize the container and lead back here through hold(); the outer
    // call finishes the layout.
    if (m_arranging)
        return;
    m_arranging = true;
    if (m_held.isEmpty()) {
        m_container->setContentsMargins(m_margins);
        m_arranging = false;
        return;
    }
    // From the left, each note in the first line where it crosses none.
    QList<Held> held = m_held;
    std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.left < b.left; });
    QList<BandLine> lines;
    for (const Held& h : held) {
        // The x is set now because fits() reads it from the notes already in a line; the y waits
        // until all heights are known.
        h.note->move(h.left, h.note->y());
        auto line = std::find_if(
            lines.begin(), lines.end(), [&](const BandLine& l) { return l.fits(h.left, h.left + h.note->width()); });
        if (line == lines.end())
            line = lines.insert(lines.end(), BandLine());
        line->notes.append(h.note);
        line->height = std::max(line->height, h.note->height());
    }
    // Starts at minus one gap so that gaps fall only between lines: lines of 20 and 30 give -3 +
    // 23 + 33 = 53, and the margin grows by 59.
    int height = -kGap;
    for (const BandLine& line : std::as_const(lines))
        height += line.height + kGap;
    QMargins margins = m_margins;
    margins.setBottom(margins.bottom() + height + 2 * kGap);
    if (m_container->contentsMargins() != margins)
        m_container->setContentsMargins(margins);
    // The band lies at the foot of the container, as it stands now: a container that grows for it
    // moves it again as it does.
    QWidget* window = m_container->window();
    int top = m_container->mapTo(window, QPoint(0, m_container->height())).y() - kGap - height;
    for (const BandLine& line : std::as_const(lines)) {
        for (QWidget* note : line.notes)
            note->move(note->x(), top);
        top += line.height + kGap;
    }
    m_arranging = false;
}
