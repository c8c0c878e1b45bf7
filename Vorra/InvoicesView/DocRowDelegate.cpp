/*
 * Paints a document row in two columns, measuring the right one first and giving the left one what
 * remains. The vertical measures come from the fonts once and are shared by all rows, so a row's
 * height depends on neither its content nor the width. Texts are read straight from the list
 * model's row, which also stores the shortened party and day between paints. The selected id is
 * held here, and a row is drawn as chosen when its own id matches.
 */
#include "DocRowDelegate.h"

#include "DocListModel.h"

#include "Focus/ListFocusMark.h"
#include "Pieces/StatusChip.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kDocPadX = 12;
constexpr int kDocPadY = 9;
constexpr int kMinSpacer = 4;

const QFont& numberFont()
{
    // Built on first use and kept, so painting can take a reference without making a font each
    // time.
    static const QFont f = Theme::font(11, QFont::Normal, Theme::Design::mono);
    return f;
}

const QFont& docTotalFont()
{
    static const QFont f = Theme::font(12, QFont::DemiBold, Theme::Design::mono);
    return f;
}

const QFont& struckTotalFont()
{
    static const QFont f = [] {
        QFont struck = docTotalFont();
        struck.setStrikeOut(true);
        return struck;
    }();
    return f;
}

// The fixed measures of a row, worked out once from the fonts.
struct Metrics {
    int partyHeight;
    int partyAscent;
    int secondHeight; // the number and day line
    int numberAscent;
    int dayAscent;
    int totalHeight;
    int totalAscent;
    int content; // the height of the taller column
    int row; // the padded row, without the gap

    // Worked out on the first call and then fixed for the life of the program; a later change of
    // the theme's fonts would not be picked up.
    static const Metrics& get()
    {
        static const Metrics m = [] {
            const QFontMetrics party(Theme::Typo::bodyStrong());
            const QFontMetrics number(numberFont());
            const QFontMetrics day(Theme::Typo::small());
            const QFontMetrics total(docTotalFont());
            Metrics out {};
            out.partyHeight = party.height();
            out.partyAscent = party.ascent();
            out.secondHeight = std::max(number.height(), day.height());
            // The smaller of the two fonts is moved down by half the difference in height. With a
            // number 14 high beside a day 16 high, the number's baseline drops by 1.
            out.numberAscent = number.ascent() + (out.secondHeight - number.height()) / 2;
            out.dayAscent = day.ascent() + (out.secondHeight - day.height()) / 2;
            out.totalHeight = total.height();
            out.totalAscent = total.ascent();
            // The gaps of 3 and 4 here are the ones paint() leaves between its lines, and 18 is
            // the height kept for the chip. Changing one place without the other makes the columns
            // overrun the row.
            const int left = out.partyHeight + 3 + out.secondHeight;
            const int right = out.totalHeight + 4 + 18;
            out.content = std::max(left, right);
            // A content height of 40 gives a row of 40 + 2 * 9 = 58, and rowHeight() returns 64
            // with the gap.
            out.row = out.content + 2 * kDocPadY;
            return out;
        }();
        return m;
    }
};

} // namespace

DocRowDelegate::DocRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// DocListView multiplies this by the row count for its scroll range, so it must agree with the
// height sizeHint() gives.
int DocRowDelegate::rowHeight()
{
    return Metrics::get().row + kGap;
}

QSize DocRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), rowHeight() };
}

void DocRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked: the view's model must be the DocListModel itself, with no proxy in
    // between.
    const auto* list = static_cast<const DocListModel*>(index.model());
    const DocListModel::Row& row = list->row(index.row());
    const Metrics& m = Metrics::get();
    const Theme::Appearance a = Theme::appearance(option.widget);
    const bool selected = m_selected && *m_selected == row.id;
    const bool hover = option.state & QStyle::State_MouseOver;

    // The box stops at the row's height without the gap, which leaves the last 6 pixels of the
    // item unpainted.
    const QRectF box(option.rect.left() + kInset, option.rect.top(), option.rect.width() - 2 * kInset, m.row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        Shapes::fillRounded(*painter, box, 9, Theme::color(Theme::panel, a));
        Shapes::strokeInside(*painter, box, 9, Theme::color(Theme::coin, a), 1.4);
        // Only the selected row can wear the ring, drawn after the fill and outline so that it
        // stays visible.
        if (ListFocusMark::isShown(option.widget))
            Shapes::focusRing(*painter, box, 9, Theme::color(Theme::coin, a));
    } else if (hover) {
        Shapes::fillRounded(*painter, box, 9, Theme::color(Theme::wash, a));
    }
    // Comes after the fill so that it lies on top of it. It keeps 10 clear at both ends, so a box
    // 58 high gets a bar of 38.
    if (row.status == DocStatus::overdue) {
        const QRectF bar(box.left(), box.top() + 10, 3, box.height() - 20);
        Shapes::fillRounded(*painter, bar, 1.5, Theme::color(Theme::brick, a));
    }

    // The right column keeps its width: the total and the chip never shrink.
    const int top = int(box.top()) + kDocPadY;
    const int right = int(box.right()) - kDocPadX;
    const QFontMetrics totalMetrics(docTotalFont());
    const int totalWidth = totalMetrics.horizontalAdvance(row.total);
    const QSize chip = StatusChip::sizeFor(row.status);
    const int rightWidth = std::max(totalWidth, chip.width());
    const int left = int(box.left()) + kDocPadX;
    // An item 324 wide has its box from 12 to 312, so the texts run from 24 to 300. With a right
    // column of 80 the left gets 300 - 80 - 4 - 24 = 192. A very narrow list gives 0, not a
    // negative width.
    const int leftWidth = std::max(0, right - rightWidth - kMinSpacer - left);

    const QColor ink = Theme::color(Theme::ink, a);
    painter->setPen(ink);
    // Striking out does not alter the advance of the letters, so the width measured with the plain
    // font serves for both.
    painter->setFont(row.status == DocStatus::void_ ? struckTotalFont() : docTotalFont());
    painter->drawText(QPoint(right - totalWidth, top + m.totalAscent), row.total);
    StatusChip::paint(*painter, QPointF(right - chip.width(), top + m.totalHeight + 4), row.status, option.widget);

    // The number is never shortened; the party and the day are cut to what is left.
    const QFontMetrics numberMetrics(numberFont());
    const int numberWidth = numberMetrics.horizontalAdvance(row.number);
    // Cutting text is repeated only when the width has changed. The stored width starts at -1 and
    // leftWidth is never below 0, so a new row is cut on its first paint.
    if (row.fittedWidth != leftWidth) {
        row.fittedParty = QFontMetrics(Theme::Typo::bodyStrong()).elidedText(row.party, Qt::ElideRight, leftWidth);
        // The day gets what the number leaves: of 192, a number 60 wide and the gap of 6 leave
        // 126. The same 6 is used again where the day is drawn.
        row.fittedDay = QFontMetrics(Theme::Typo::small())
                            .elidedText(row.day, Qt::ElideRight, std::max(0, leftWidth - numberWidth - 6));
        row.fittedWidth = leftWidth;
    }
    painter->setFont(Theme::Typo::bodyStrong());
    painter->drawText(QPoint(left, top + m.partyAscent), row.fittedParty);
    const int second = top + m.partyHeight + 3;
    painter->setFont(numberFont());
    painter->setPen(Theme::color(Theme::ink2, a));
    painter->drawText(QPoint(left, second + m.numberAscent), row.number);
    painter->setFont(Theme::Typo::small());
    painter->setPen(Theme::color(Theme::ink3, a));
    painter->drawText(QPoint(left + numberWidth + 6, second + m.dayAscent), row.fittedDay);
    painter->restore();
}
