/*
 * Picks the issued invoices that still have a balance out of the books, holds them as list rows
 * and paints each as a panel with a reminder button. The model hands the delegate ready-formatted
 * text through its roles, so painting does no money or date formatting. Painting, press handling
 * and the focus outline share the same row geometry, in which the bottom of each row is an empty
 * gap. A press on the button ends in a signal that carries the invoice's id.
 */
#include "OpenInvoices.h"

#include "ReportPaint.h"

#include "Books/DocumentStatus.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Pieces/StatusChip.h"
#include "Pieces/VorraButton.h"
#include "Presses/RowPress.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Horizontal measures of a row: the inner padding (also used above and below the content), the
// width kept for the balance, and the space between the pieces at the right.
constexpr qreal kOpenPad = 12;
constexpr qreal kBalance = 130;
constexpr qreal kOpenSpacing = 8;

const QString& remindText()
{
    static const QString text = u"Remind\u2026"_s;
    return text;
}

QString detailOf(const OpenInvoiceModel::Row& row)
{
    return row.number + u" \u00B7 due "_s + row.due.formatted(u"d MMM yyyy");
}

QString balanceOf(const OpenInvoiceModel::Row& row)
{
    return MoneyFormat::string(row.balance, Currency::of(row.currency));
}

// The taller of the two text lines with 2 pixels between them and the button, so that neither is
// cut off when the fonts change.
int contentHeight()
{
    const int texts
        = ReportPaint::lineHeight(Theme::Typo::bodyStrong()) + 2 + ReportPaint::lineHeight(Theme::Typo::small());
    return std::max(texts, VorraButton::sizeFor(VorraButton::Kind::secondary, remindText()).height());
}

} // namespace

QList<OpenInvoiceModel::Row> OpenInvoiceModel::rowsOf(
    const Library& library, const Day& today, const DocumentFigures& known)
{
    // The figures are brought up to this library first because they are read below by a document's
    // position in library.documents. With the default argument they start from an empty set.
    const DocumentFigures figures = known.updatedTo(library);
    QList<Row> rows;
    for (qsizetype i = 0; i < library.documents.size(); ++i) {
        const Document& d = library.documents.at(i);
        if (d.kind != DocKind::invoice || d.state != DocState::issued)
            continue;
        const qint64 balance = figures.at(i).balance;
        // Skips settled invoices, and those paid beyond their total.
        if (balance <= 0)
            continue;
        rows.append({ d.id, d.billTo ? d.billTo->name : QString(), d.displayNumber(), d.dueDate,
            figures.status(i, today), balance, d.currency });
    }
    // A stable sort keeps invoices with the same due date in the order of the library.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.due < b.due; });
    return rows;
}

void OpenInvoiceModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant OpenInvoiceModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->name;
    // Joins what the row paints in separate places into one sentence, with the status as a word
    // since the chip is only drawn.
    case Qt::AccessibleTextRole:
        return row->name + u", "_s + detailOf(*row) + u", "_s + title(row->status) + u", "_s + balanceOf(*row);
    case IdRole:
        return row->id;
    case DetailRole:
        return detailOf(*row);
    case StatusRole:
        return int(row->status);
    case BalanceRole:
        return balanceOf(*row);
    default:
        return {};
    }
}

// Padding above and below, the content and the gap to the next row: with content 36 high this
// gives 24 + 36 + 14 = 74. The gap has to be part of the height, as paint, buttonRect and
// focusRect all take it off again.
QSize OpenInvoiceDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return { 400, int(2 * kOpenPad) + contentHeight() + gap };
}

QRectF OpenInvoiceDelegate::buttonRect(const QRect& rect)
{
    // QRect::right() is the last pixel inside, hence the + 1. For a row from 0 that is 400 wide
    // and a button of 80, the left edge is 399 + 1 - 12 - 80 = 308. The button is centred in the
    // panel, not in the full height with its gap.
    const QSize size = VorraButton::sizeFor(VorraButton::Kind::secondary, remindText());
    const qreal body = rect.height() - gap;
    return { rect.right() + 1 - kOpenPad - size.width(), rect.top() + (body - size.height()) / 2, qreal(size.width()),
        qreal(size.height()) };
}

void OpenInvoiceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QWidget* widget = option.widget;
    const Theme::Appearance a = Theme::appearance(widget);
    const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -gap);
    Shapes::fillRounded(p, row, 10, Theme::color(Theme::panel, a));

    const QRectF button = buttonRect(option.rect);
    // Button 0 is the only entry that rowButtons returns, so the pressed look follows that entry.
    VorraButton::paint(
        p, button, VorraButton::Kind::secondary, remindText(), RowPress::isDown(widget, index, 0), widget);

    // From here right moves leftwards past the balance and the chip. What remains between it and
    // the left padding goes to the name and the detail line.
    qreal right = button.left() - kOpenSpacing;
    const QRectF balance(right - kBalance, row.top(), kBalance, row.height());
    ReportPaint::amount(p, balance, index.data(OpenInvoiceModel::BalanceRole).toString(), Theme::Typo::amountStrong(),
        Theme::color(Theme::ink, a), Qt::AlignRight | Qt::AlignVCenter);
    right = balance.left() - kOpenSpacing;
    const auto status = DocStatus(index.data(OpenInvoiceModel::StatusRole).toInt());
    const QSize chip = StatusChip::sizeFor(status);
    right -= chip.width();
    StatusChip::paint(p, QPointF(right, row.top() + (row.height() - chip.height()) / 2), status, widget);
    right -= kOpenSpacing;

    const qreal left = row.left() + kOpenPad;
    const int nameHeight = ReportPaint::lineHeight(Theme::Typo::bodyStrong());
    const int detailHeight = ReportPaint::lineHeight(Theme::Typo::small());
    const qreal top = row.top() + (row.height() - (nameHeight + 2 + detailHeight)) / 2;
    // In a narrow row the fixed pieces can use up all the space, so the text width stops at zero
    // instead of turning negative.
    const qreal width = std::max(0.0, right - left);
    ReportPaint::text(p, QRectF(left, top, width, nameHeight), index.data(Qt::DisplayRole).toString(),
        Theme::Typo::bodyStrong(), Theme::color(Theme::ink, a));
    ReportPaint::text(p, QRectF(left, top + nameHeight + 2, width, detailHeight),
        index.data(OpenInvoiceModel::DetailRole).toString(), Theme::Typo::small(), Theme::color(Theme::ink3, a));
    p.restore();
}

QList<RowActions::Button> OpenInvoiceDelegate::rowButtons(const QModelIndex&, const QRect& rowRect) const
{
    // Takes the rectangle from the function paint uses, so the clickable area stays under the
    // drawn button. Rounding outwards to whole pixels keeps its edges included.
    return { { remindText(), buttonRect(rowRect).toAlignedRect() } };
}

void OpenInvoiceDelegate::pressButton(const QModelIndex& index, int)
{
    emit remindClicked(index.data(OpenInvoiceModel::IdRole).toUuid());
}

QRect OpenInvoiceDelegate::focusRect(const QModelIndex&, const QRect& rowRect) const
{
    // Leaves out the gap, so the outline fits the painted panel.
    return rowRect.adjusted(0, 0, 0, -gap);
}
