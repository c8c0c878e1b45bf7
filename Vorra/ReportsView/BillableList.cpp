/*
 * Groups unbilled expenses into one card per client and shows the cards as a flat list of items.
 * cardsOf builds and sorts the cards, setCards flattens them into header and expense items, and
 * data answers for an item by looking up its card. The delegate knows only what the roles tell it:
 * it sizes and paints an item as a slice of its card and turns a press on a header's button into
 * addToInvoice. Its sizes and its painting share headerLine, rowLine and the spacing constants, so
 * a change to a height must be made in both.
 */
#include "BillableList.h"

#include "ReportPaint.h"

#include "Books/Expenses.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/Card.h"
#include "Pieces/Leader.h"
#include "Pieces/VorraButton.h"
#include "Presses/RowPress.h"
#include "Support/CodePointOrder.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QHash>
#include <QPainter>

#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kBillablePad = Theme::Space::l;
constexpr qreal kBillableSpacing = 8;
// Fixed, so that the vendors' names start at the same place in the rows whatever the date's
// length.
constexpr qreal kDate = 50;

const QString& addText()
{
    static const QString text = u"Add to Invoice"_s;
    return text;
}

// The taller of the heading and the button, so that neither is cut; buttonRect centres the button
// in it.
int headerLine()
{
    return std::max(ReportPaint::lineHeight(Theme::Typo::heading()),
        VorraButton::sizeFor(VorraButton::Kind::primary, addText()).height());
}

int rowLine()
{
    return std::max({ ReportPaint::lineHeight(Theme::Typo::small()), ReportPaint::lineHeight(Theme::Typo::body()),
        ReportPaint::lineHeight(Theme::Typo::amount()) });
}

} // namespace

QList<BillableModel::Card> BillableModel::cardsOf(const Library& library, const QList<Expense>& unbilled)
{
    QList<Card> cards;
    QHash<QUuid, qsizetype> cardOf;
    // Runs beside cards, index for index. The sums are kept in 128 bits so that adding many
    // amounts cannot overflow before they are saturated to 64.
    QList<__int128> totals;
    for (const Expense& expense : unbilled) {
        if (!expense.clientID)
            continue;
        auto it = cardOf.constFind(*expense.clientID);
        // A client's first expense opens the card, so a card is never without expenses. A client
        // that the library doesn't find still gets one, with an empty name.
        if (it == cardOf.cend()) {
            const std::optional<Client> client = library.client(expense.clientID);
            it = cardOf.insert(*expense.clientID, cards.size());
            cards.append({ *expense.clientID, client ? client->name : QString(), 0, {} });
            totals.append(0);
        }
        // The hash holds a place in the list, not a pointer, so it stays right when cards grows
        // and moves its elements.
        cards[*it].expenses.append(expense);
        // The total adds home-currency costs while the rows show each expense in its own currency,
        // so with foreign expenses the rows shown need not add up to the total.
        totals[*it] += homeCost(library, expense);
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i].total = MoneyMath::saturate(totals.at(i));
    // By name as plain text: canonically composed, compared by code point, capitals first.
    QList<QString> keys;
    for (const Card& card : std::as_const(cards))
        keys.append(card.name.normalized(QString::NormalizationForm_C));
    // Places are sorted instead of the cards, so that the keys, made once, still match the cards
    // they came from. Names "b", "A" and "a" give the order 1, 2, 0. The sort is stable: clients
    // with equal names stay in the order in which their first expenses came.
    QList<qsizetype> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return codePointLess(keys.at(a), keys.at(b)); });
    QList<Card> sorted;
    sorted.reserve(cards.size());
    // Each place occurs once in order, so no card is moved from twice; cards is not to be read
    // after this.
    for (qsizetype i : std::as_const(order))
        sorted.append(std::move(cards[i]));
    return sorted;
}

void BillableModel::setCards(QList<Card> cards, const QString& homeCurrency)
{
    // Items hold places in m_cards, so both lists are replaced within one reset and a view never
    // sees items that point into the old cards.
    beginResetModel();
    m_cards = std::move(cards);
    m_currency = homeCurrency;
    m_items.clear();
    for (qsizetype c = 0; c < m_cards.size(); ++c) {
        // Two cards with two expenses and one expense give {0,-1}, {0,0}, {0,1}, {1,-1}, {1,0}:
        // five rows, in the order in which they are drawn.
        m_items.append({ c, -1 });
        for (qsizetype e = 0; e < m_cards.at(c).expenses.size(); ++e)
            m_items.append({ c, e });
    }
    endResetModel();
}

int BillableModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant BillableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item& item = m_items.at(index.row());
    const Card& card = m_cards.at(item.card);
    if (item.expense < 0) {
        switch (role) {
        case Qt::DisplayRole:
            return card.name;
        case Qt::AccessibleTextRole:
            return card.name + u", "_s + MoneyFormat::string(card.total, Currency::of(m_currency));
        case KindRole:
            return int(Kind::header);
        case ClientRole:
            return card.client;
        // The ids of the whole card, which the button hands on, so one press takes in the client's
        // expenses without asking the model for the rows below.
        case ExpensesRole: {
            QList<QUuid> ids;
            for (const Expense& e : card.expenses)
                ids.append(e.id);
            return QVariant::fromValue(ids);
        }
        case AmountRole:
            return MoneyFormat::string(card.total, Currency::of(m_currency));
        default:
            return {};
        }
    }
    const Expense& e = card.expenses.at(item.expense);
    switch (role) {
    case Qt::DisplayRole:
        return e.vendor;
    case Qt::AccessibleTextRole:
        return e.date.formatted(u"d MMM") + u", "_s + e.vendor + u", "_s
            + MoneyFormat::string(e.cost(), Currency::of(e.currency));
    case KindRole:
        return int(Kind::expense);
    case ClientRole:
        return card.client;
    case AmountRole:
        return MoneyFormat::string(e.cost(), Currency::of(e.currency));
    case DateRole:
        return e.date.formatted(u"d MMM");
    case LastRole:
        // True for the expense that closes its card; the delegate then adds the bottom padding and
        // the gap below. A header answers this role with nothing, which reads as false.
        return item.expense == card.expenses.size() - 1;
    default:
        return {};
    }
}

QSize BillableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (BillableModel::Kind(index.data(BillableModel::KindRole).toInt()) == BillableModel::Kind::header)
        return { 400, int(kBillablePad + headerLine() + kBillableSpacing) };
    const bool last = index.data(BillableModel::LastRole).toBool();
    // An item's height includes the space under it: 8 between rows, or for the last row the card's
    // padding and the gap of 12 before the next card. Paint has to leave that gap bare.
    return { 400, rowLine() + int(last ? kBillablePad + cardGap : kBillableSpacing) };
}

// Painting and rowButtons both take the button's place from here, so the button pressed is the one
// seen.
QRectF BillableDelegate::buttonRect(const QRect& rect)
{
    const QSize size = VorraButton::sizeFor(VorraButton::Kind::primary, addText());
    const qreal top = rect.top() + kBillablePad + (headerLine() - size.height()) / 2.0;
    // QRect's right() is the last pixel inside, hence the 1: a rectangle from 0 with width 400 has
    // right() 399 and ends at 400.
    return { rect.right() + 1 - kBillablePad - size.width(), top, qreal(size.width()), qreal(size.height()) };
}

void BillableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QWidget* widget = option.widget;
    const Theme::Appearance a = Theme::appearance(widget);
    const QRectF item = QRectF(option.rect);
    const bool header = BillableModel::Kind(index.data(BillableModel::KindRole).toInt()) == BillableModel::Kind::header;
    const bool last = !header && index.data(BillableModel::LastRole).toBool();

    // This item's slice of its card: the card drawn past the item's edges that continue, clipped.
    const qreal reach = 2 * Theme::Radius::card;
    // Reaching twice the corner radius past a continuing edge keeps the rounded corners out of the
    // clip, so a row in the middle shows only the card's straight sides.
    QRectF card = item.adjusted(0, header ? 0 : -reach, 0, last ? -cardGap : reach);
    p.save();
    p.setClipRect(item.adjusted(0, 0, 0, last ? -cardGap : 0));
    Card::paint(p, card, Card::Surface::raised, widget);
    p.restore();

    const QColor ink = Theme::color(Theme::ink, a);
    const qreal left = item.left() + kBillablePad;
    const qreal right = item.right() + 1 - kBillablePad;
    if (header) {
        const QRectF button = buttonRect(option.rect);
        VorraButton::paint(
            p, button, VorraButton::Kind::primary, addText(), RowPress::isDown(widget, index, 0), widget);
        const QRectF line(left, item.top() + kBillablePad, 0, headerLine());
        const QString total = index.data(BillableModel::AmountRole).toString();
        const qreal totalWidth = QFontMetricsF(Theme::Typo::amountStrong()).horizontalAdvance(total) + 1;
        // The header is laid out from the right: button, total, then the name in what is left. On
        // a narrow card the name's width stops at 0 instead of going negative.
        const qreal totalX = button.left() - kBillableSpacing - totalWidth;
        ReportPaint::text(p, QRectF(totalX, line.top(), totalWidth, line.height()), total, Theme::Typo::amountStrong(),
            ink, Qt::AlignRight | Qt::AlignVCenter);
        ReportPaint::text(p, QRectF(left, line.top(), std::max(0.0, totalX - kBillableSpacing - left), line.height()),
            index.data(Qt::DisplayRole).toString(), Theme::Typo::heading(), ink);
    } else {
        const QRectF line(left, item.top(), 0, rowLine());
        ReportPaint::text(p, QRectF(left, line.top(), kDate, line.height()),
            index.data(BillableModel::DateRole).toString(), Theme::Typo::small(), Theme::color(Theme::ink3, a));
        const QString amount = index.data(BillableModel::AmountRole).toString();
        const qreal amountWidth = QFontMetricsF(Theme::Typo::amount()).horizontalAdvance(amount) + 1;
        const qreal amountX = right - amountWidth;
        ReportPaint::text(p, QRectF(amountX, line.top(), amountWidth, line.height()), amount, Theme::Typo::amount(),
            ink, Qt::AlignRight | Qt::AlignVCenter);
        const qreal vendorX = left + kDate + kBillableSpacing;
        const QString vendor = index.data(Qt::DisplayRole).toString();
        // The vendor takes its own width, or the room before the amount when that is less.
        const qreal vendorWidth = std::min(QFontMetricsF(Theme::Typo::body()).horizontalAdvance(vendor) + 1,
            std::max(0.0, amountX - kBillableSpacing - vendorX));
        ReportPaint::text(p, QRectF(vendorX, line.top(), vendorWidth, line.height()), vendor, Theme::Typo::body(), ink);
        const qreal leaderFrom = vendorX + vendorWidth + kBillableSpacing;
        const qreal leaderTo = amountX - kBillableSpacing;
        // A vendor that fills its room leaves no place for a leader: with vendorX 74 and amountX
        // 300 it gets 218, so the leader would run from 300 to 292 and is left out.
        if (leaderTo > leaderFrom) {
            const QFontMetricsF fm(Theme::Typo::body());
            // The baseline of a body-font line centred in the row, worked out here because the
            // leader is drawn at a baseline and not in a cell.
            const qreal baseline = line.top() + (line.height() - fm.height()) / 2 + fm.ascent();
            Leader::paint(p, leaderFrom, leaderTo, baseline, widget);
        }
    }
    p.restore();
}

QList<RowActions::Button> BillableDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    if (BillableModel::Kind(index.data(BillableModel::KindRole).toInt()) != BillableModel::Kind::header)
        return {};
    // Rounded outwards to whole pixels, so the area to press covers the whole painted button.
    return { { addText(), buttonRect(rowRect).toAlignedRect() } };
}

// The button's number is ignored because a header offers just one and expense rows offer none.
void BillableDelegate::pressButton(const QModelIndex& index, int)
{
    emit addToInvoice(
        index.data(BillableModel::ExpensesRole).value<QList<QUuid>>(), index.data(BillableModel::ClientRole).toUuid());
}
