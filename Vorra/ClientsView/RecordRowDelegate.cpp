/*
 * Paints the rows of both lists and works out their height. The selection is not stored here:
 * paint() and isSelected() pass the row's id to the function given to the constructor, so the view
 * has to be repainted when that answer changes. rowHeight() and paint() rely on the same paddings,
 * gap and textColumnHeight(); a change to the layout of a row must keep the two in step.
 */
#include "RecordRowDelegate.h"

#include "ClientListModel.h"

#include "Focus/ListFocusMark.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QFontMetrics>
#include <QPainter>

// Both lists keep the identifier and the second line in the same roles.
static_assert(int(ClientListModel::IdRole) == int(ItemListModel::IdRole));
// paint() and isSelected() read these roles by ClientListModel's names even for catalogue rows, so
// differing numbers would fetch the wrong data; the build stops instead.
static_assert(int(ClientListModel::SecondLineRole) == int(ItemListModel::SecondLineRole));

namespace {

constexpr int kRecordPadX = 10;
constexpr int kRecordPadY = 8;
constexpr int kLineGap = 2;
constexpr qreal kRadius = 9;
constexpr qreal kOutline = 1.4;

const QFont& recordAmountFont()
{
    static const QFont font = Theme::font(11, QFont::Normal, Theme::Design::mono);
    return font;
}

// The height of the name, the gap and the second line together. It is measured once, on first use,
// and kept for the life of the program.
int textColumnHeight()
{
    static const int height
        = QFontMetrics(Theme::Typo::bodyStrong()).height() + kLineGap + QFontMetrics(Theme::Typo::small()).height();
    return height;
}

} // namespace

namespace Monogram {

const QFont& font()
{
    static const QFont font = Theme::font(11, QFont::DemiBold, Theme::Design::serif);
    return font;
}

void paint(QPainter& painter, const QRectF& square, const QString& letters, const QWidget* widget)
{
    const Theme::Appearance a = Theme::appearance(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(Theme::tinTint, a));
    painter.drawEllipse(square);
    painter.setFont(font());
    painter.setPen(Theme::color(Theme::tin, a));
    painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine, letters);
    painter.restore();
}

} // namespace Monogram

RecordRowDelegate::RecordRowDelegate(Kind kind, std::function<bool(const QUuid&)> isSelected, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
    , m_isSelected(std::move(isSelected))
{
}

// A client row is as tall as the larger of disc and text. With text 28 high, a client row is 8 +
// 30 + 8 + 4 = 50 and a catalogue row 8 + 28 + 8 + 4 = 48.
int RecordRowDelegate::rowHeight(Kind kind)
{
    const int content = kind == Kind::client ? std::max(Monogram::kSide, textColumnHeight()) : textColumnHeight();
    return kRecordPadY + content + kRecordPadY + kGap;
}

// The height does not depend on the index, which the list's setUniformItemSizes(true) requires.
QSize RecordRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), rowHeight(m_kind) };
}

bool RecordRowDelegate::isSelected(const QModelIndex& index) const
{
    return m_isSelected && m_isSelected(index.data(ClientListModel::IdRole).toUuid());
}

void RecordRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const Theme::Appearance a = Theme::appearance(widget);
    // The frame stops kGap above the bottom of the row, so the outlines of neighbouring rows do
    // not touch.
    const QRectF frame = QRectF(option.rect).adjusted(0, 0, 0, -kGap);
    const QUuid id = index.data(ClientListModel::IdRole).toUuid();
    if (m_isSelected && m_isSelected(id)) {
        Shapes::fillRounded(*painter, frame, kRadius, Theme::color(Theme::panel, a));
        Shapes::strokeInside(*painter, frame, kRadius, Theme::color(Theme::coin, a), kOutline);
        if (ListFocusMark::isShown(widget))
            Shapes::focusRing(*painter, frame, kRadius, Theme::color(Theme::coin, a));
    }

    // Takes off the paddings and the gap that rowHeight() added: a row 50 high leaves 50 - 8 - 12
    // = 30, just the disc.
    const QRect inner = option.rect.adjusted(kRecordPadX, kRecordPadY, -kRecordPadX, -kRecordPadY - kGap);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString second = index.data(ClientListModel::SecondLineRole).toString();
    QString amount;
    Theme::ColorName nameColor = Theme::ink;
    Theme::ColorName amountColor = Theme::ink;
    int left = inner.left();
    if (m_kind == Kind::client) {
        // QRect::center() rounds down, hence the + 1. For an inner area from 8 to 37 it gives 22;
        // 23 is the true middle, and the disc runs from 23 - 15 = 8 to 38.
        const QRectF badge(left, inner.center().y() + 1 - Monogram::kSide / 2.0, Monogram::kSide, Monogram::kSide);
        Monogram::paint(*painter, badge, index.data(ClientListModel::MonogramRole).toString(), widget);
        left += Monogram::kSide + 10;
        amount = index.data(ClientListModel::OwedTextRole).toString();
        amountColor = Theme::ink2;
        if (index.data(ClientListModel::ArchivedRole).toBool())
            nameColor = Theme::ink3;
    } else {
        amount = index.data(ItemListModel::PriceTextRole).toString();
    }

    // The name has the whole width; what is owed (or the price) stands at the right of the line
    // under it, on that line's baseline, and the second line takes the room left of it, up to a
    // word space before it.
    painter->save();
    // QRect::right() is the last column inside the rectangle, one less than left plus width;
    // adding 1 gives the edge itself.
    const int right = inner.right() + 1;
    const QFontMetrics nameMetrics(Theme::Typo::bodyStrong());
    const QFontMetrics smallMetrics(Theme::Typo::small());
    // Centres the two lines where the disc is the taller: with 30 inside and text 28 high, they
    // start 1 lower.
    const int top = inner.top() + (inner.height() - textColumnHeight()) / 2;
    const int secondTop = top + nameMetrics.height() + kLineGap;
    int secondRight = right;
    if (!amount.isEmpty()) {
        const QFontMetrics metrics(recordAmountFont());
        const int width = metrics.horizontalAdvance(amount);
        painter->setFont(recordAmountFont());
        painter->setPen(Theme::color(amountColor, a));
        // drawText with a point takes the baseline, not the top, so the ascent of the small font
        // is added; the amount then shares a baseline with the second line despite its different
        // font.
        painter->drawText(QPoint(right - width, secondTop + smallMetrics.ascent()), amount);
        secondRight -= width + Theme::Space::beforeAmount;
    }

    // Holds the width at 0 when the row is narrower than what stands to the left of the name. The
    // second line has the same guard, as a long amount can use up its room.
    const int room = std::max(0, right - left);
    painter->setFont(Theme::Typo::bodyStrong());
    painter->setPen(Theme::color(nameColor, a));
    painter->drawText(QRect(left, top, room, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(name, Qt::ElideRight, room));
    const int secondRoom = std::max(0, secondRight - left);
    painter->setFont(Theme::Typo::small());
    painter->setPen(Theme::color(Theme::ink3, a));
    painter->drawText(QRect(left, secondTop, secondRoom, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        smallMetrics.elidedText(second, Qt::ElideRight, secondRoom));
    painter->restore();
}
