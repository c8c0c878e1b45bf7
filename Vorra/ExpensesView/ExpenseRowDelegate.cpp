/*
 * Draws month headers and expense slips, and puts the same facts into words for speech. A row is
 * built from the slip picture up: mark, vendor, then the figures from the right edge leftwards,
 * and last the day, category and tags in the room the figures leave. Slip pictures are cached in
 * m_slips under a key that painting, preparing and the readiness check share. The column and
 * detail-line helpers serve both the painting and shownCategory, so the two agree on what fits.
 * Row and header heights are fixed once from the fonts, which lets a view place rows without
 * measuring them.
 */
#include "ExpenseRowDelegate.h"

#include "ExpenseListModel.h"

#include "AppModel/OpenBooks.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "Pieces/CategoryMark.h"
#include "Pieces/Kicker.h"
#include "Theme/Icons.h"
#include "Theme/Shapes.h"
#include "Theme/SlipShape.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kExpensePadX = 12;
constexpr int kPadTop = 9;
constexpr int kPadBottom = 13; // the torn edge
constexpr int kExpenseMark = 26;
constexpr int kTagHeight = 15;
// Stands in when an expense's category is not found; plain digits without a #, as handed to
// Theme::fromHex.
const QString kNoCategoryColor = u"7D7466"_s;

// The fonts here are function statics, built at first use and then kept. As namespace constants
// they would be built at program start, before the application object that QFont needs.
const QFont& expenseAmountFont()
{
    static const QFont font = Theme::font(12.5, QFont::DemiBold, Theme::Design::mono);
    return font;
}
const QFont& smallMonoFont()
{
    static const QFont font = Theme::font(10, QFont::Normal, Theme::Design::mono);
    return font;
}
const QFont& tagFont()
{
    static const QFont font = Theme::font(10, QFont::Medium);
    return font;
}
const QFont& needsFont()
{
    static const QFont font = Theme::font(10, QFont::DemiBold);
    return font;
}
const QFont& expenseTotalFont()
{
    static const QFont font = Theme::font(11, QFont::Medium, Theme::Design::mono);
    return font;
}
const QFont& kickerFont()
{
    static const QFont font = Kicker::font();
    return font;
}

// Ascent plus descent, without the leading between lines; the layout adds its own spacing.
int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

// The width an amount takes at the right of a line of the text column (the advances are rounded
// down, hence the pixel more): all it needs, up to the whole column, in which it is drawn smaller.
int moneyWidth(const QString& text, const QFontMetrics& metrics, int textWidth)
{
    // An advance of 61 asks for 62; in a column of 50 it gets 50, and drawMoney then fits the type
    // to that.
    return std::min(metrics.horizontalAdvance(text) + 1, textWidth);
}

} // namespace

ExpenseRowDelegate::ExpenseRowDelegate(AppModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

int ExpenseRowDelegate::rowHeight()
{
    // With text lines of 18 and 15 this is 9 + 18 + 3 + 15 + 3 + 15 + 13 = 76. The two 3s are the
    // same steps paintRow takes to detailTop and tagTop, and must change together with them.
    static const int height = kPadTop + lineHeight(Theme::Typo::bodyStrong()) + 3 + lineHeight(Theme::Typo::small()) + 3
        + kTagHeight + kPadBottom;
    return height;
}

int ExpenseRowDelegate::headerHeight()
{
    // The 6 above and below is what paintHeader insets; the taller of the two fonts decides, as
    // title and total share a line.
    static const int height = 6 + std::max(lineHeight(kickerFont()), lineHeight(expenseTotalFont())) + 6;
    return height;
}

// The order is also the precedence: paintRow stops at the first chip that does not fit, so later
// tags go first when room is short. A tag without a symbol is drawn as plain text, and one without
// text as a bare icon; spokenRow tells the latter by its symbol.
QList<ExpenseRowDelegate::Tag> ExpenseRowDelegate::tags(const Expense& expense)
{
    QList<Tag> shown;
    if (!expense.attachments.isEmpty())
        shown.append({ u"paperclip"_s, u"Receipt"_s });
    if (expense.billable) {
        if (expense.rebilledInvoiceID)
            shown.append({ u"checkmark"_s, u"Re-billed"_s });
        else
            shown.append({ u"arrow.uturn.forward"_s, u"Billable"_s });
    }
    if (expense.bankTxnID)
        shown.append({ u"building.columns"_s, u"Matched"_s });
    if (expense.recurringID)
        shown.append({ u"repeat"_s, QString() });
    if (expense.amount == 0)
        shown.append({ QString(), u"Needs an amount"_s });
    return shown;
}

// Gives symbol and colour. Mileage has a symbol of its own but keeps its category's colour.
std::pair<QString, QString> ExpenseRowDelegate::mark(const AppModel& model, const Expense& expense)
{
    const std::optional<Category> category = OpenBooks::of(model).lib().category(expense.categoryID);
    const QString color = category ? category->colorHex : kNoCategoryColor;
    if (expense.kind == ExpenseKind::mileage)
        return { u"road.lanes"_s, color };
    return { category ? category->symbol : u"tray"_s, color };
}

void ExpenseRowDelegate::paintHeader(
    QPainter& painter, const QRect& rect, const QString& title, const QString& total, const QWidget* widget) const
{
    painter.fillRect(rect, Theme::color(Theme::paper, widget));
    const QRect inner = rect.adjusted(kInset + 4, 6, -(kInset + 4), -6);
    painter.setFont(expenseTotalFont());
    painter.setPen(Theme::color(Theme::ink2, widget));
    // The total is measured first because the title gets only what it leaves: of 300 pixels, a
    // total of 70 and the space of 8 leave 222.
    const int totalWidth = QFontMetrics(expenseTotalFont()).horizontalAdvance(total);
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, total);
    painter.setFont(kickerFont());
    painter.setPen(Theme::color(Theme::ink3, widget));
    const QRect titleRect = inner.adjusted(0, 0, -(totalWidth + 8), 0);
    // Put in capitals before it is shortened, since capitals are wider and would overrun a cut
    // made for the original text.
    const QString shown = QFontMetrics(kickerFont()).elidedText(title.toUpper(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

QSize ExpenseRowDelegate::slipSize(int rowWidth)
{
    return { rowWidth - 2 * kInset, rowHeight() };
}

QString ExpenseRowDelegate::slipKey(const QSize& size, bool selected, const QWidget* widget)
{
    // The key must name everything that changes the picture, or a slip from another theme or
    // screen density would be reused. A selected slip of 400 by 76, with appearance 0 and ratio 2,
    // gives 400x76/1/0/2.
    const Theme::Appearance look = Theme::appearance(widget);
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return QString::number(size.width()) + u'x' + QString::number(size.height()) + u'/' + QString::number(int(selected))
        + u'/' + QString::number(int(look)) + u'/' + QString::number(ratio);
}

bool ExpenseRowDelegate::slipsReady(int rowWidth, const QWidget* widget) const
{
    const QSize size = slipSize(rowWidth);
    // Both states have to be there, as prepareSlips makes them as a pair.
    return m_slips.contains(slipKey(size, false, widget)) && m_slips.contains(slipKey(size, true, widget));
}

void ExpenseRowDelegate::prepareSlips(int rowWidth, const QWidget* widget) const
{
    // Called for the cache entries they leave behind; the pictures returned are dropped.
    for (const bool selected : { false, true })
        slipPicture(slipSize(rowWidth), selected, widget);
}

QPixmap ExpenseRowDelegate::slipPicture(const QSize& size, bool selected, const QWidget* widget) const
{
    const QString key = slipKey(size, selected, widget);
    if (const auto kept = m_slips.constFind(key); kept != m_slips.constEnd())
        return *kept;
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    const int margin = SlipPainter::shadowMargin;
    // Sized in device pixels, with room for the shadow on every side: a slip of 400 by 76 with a
    // margin of 8 at ratio 2 makes 832 by 184. Setting the ratio afterwards lets the painter work
    // in logical units.
    QPixmap picture((size + QSize(2 * margin, 2 * margin)) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and what the slip and shadow leave bare must show the
    // paper beneath.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    SlipPainter::paint(p, QRectF(QPointF(margin, margin), QSizeF(size)), selected, true, widget);
    // Painting has to end before the pixmap is copied into the cache and returned, as the copies
    // share its data.
    p.end();
    // Each new width adds up to two pictures, so resizing would pile them up. The cache grows to
    // 17 entries and the next new picture empties it first. Pictures already handed out are copies
    // and stay valid.
    if (m_slips.size() > 16)
        m_slips.clear();
    m_slips.insert(key, picture);
    return picture;
}

void ExpenseRowDelegate::paintRow(
    QPainter& painter, const QRect& rect, const Expense& expense, const QWidget* widget) const
{
    const bool selected = m_selected == expense.id;
    const QSize slipSize = ExpenseRowDelegate::slipSize(rect.width());
    const QRectF slip(QPointF(rect.left() + kInset, rect.top()), slipSize);
    // The slip with its shadow is the same for every row of a width: drawn once, then copied.
    const int margin = SlipPainter::shadowMargin;
    // Moved up and left by the margin so that the slip itself, not its shadow, lands on the row's
    // rectangle.
    painter.drawPixmap(QPointF(slip.left() - margin, slip.top() - margin), slipPicture(slipSize, selected, widget));

    const Library& library = OpenBooks::of(m_model).lib();
    const QRect content = slip.toRect().adjusted(kExpensePadX, kPadTop, -kExpensePadX, -kPadBottom);
    const auto [left, right] = textColumn(slip.toRect());
    const auto [symbol, hex] = mark(m_model, expense);
    CategoryMark::paint(
        painter, QRectF(content.left(), content.top(), kExpenseMark, kExpenseMark), symbol, Theme::fromHex(hex));

    // The vendor has the text column's whole width: the amount stands at the right of the line
    // under it, on that line's baseline, and the home amount and the tax at the right of the tag
    // line; the day and category, and the tags, keep to the room left of them.
    const Currency currency = Currency::of(expense.currency);
    const QString amount = MoneyFormat::string(expense.amount, currency);
    QString home;
    // The home amount is shown only for an expense in another currency.
    if (expense.currency != library.business.homeCurrency)
        home = u"≈ "_s + MoneyFormat::string(homeAmount(library, expense), library.home());
    QString tax;
    // Tax counts only when it is claimed; it goes without a symbol because the amount above
    // already shows the currency.
    if (expense.tax > 0 && expense.claimTax)
        tax = u"tax "_s + MoneyFormat::string(expense.tax, currency, { .symbol = false });
    const int textWidth = std::max(0, right - left);
    const QFontMetrics vendorMetrics(Theme::Typo::bodyStrong());
    const QFontMetrics smallTextMetrics(Theme::Typo::small());
    const QFontMetrics amountMetrics(expenseAmountFont());
    const QFontMetrics smallMetrics(smallMonoFont());
    const int detailTop = content.top() + vendorMetrics.height() + 3;
    const int tagTop = detailTop + smallTextMetrics.height() + 3;

    painter.setFont(Theme::Typo::bodyStrong());
    painter.setPen(Theme::color(Theme::ink, widget));
    const QString vendor = expense.vendor.isEmpty() ? u"Untitled slip"_s : expense.vendor;
    // simplified() turns line breaks and runs of spaces into single spaces, which keeps the vendor
    // on one line.
    painter.drawText(QRect(left, content.top(), textWidth, vendorMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        vendorMetrics.elidedText(vendor.simplified(), Qt::ElideRight, textWidth));

    // A figure drawn whole, right-aligned at `end` on a baseline, in the width moneyWidth gives it
    // (in smaller type where the column is narrower still, down to the smallest size); returns
    // where it begins.
    const auto drawMoney = [&](const QString& text, const QFontMetrics& metrics, int end, int baseline) {
        // Works with the font set on the painter at the call, so the caller must set the one that
        // the metrics belong to.
        const int width = moneyWidth(text, metrics, textWidth);
        const QFont font = painter.font();
        const QFont fitted = Theme::fitting(font, text, width);
        const QString shown = Theme::fittedText(fitted, text, width);
        painter.setFont(fitted);
        // Placed by the width of what is really drawn, so a figure in smaller type still ends at
        // the right edge.
        painter.drawText(QPoint(end - QFontMetrics(fitted).horizontalAdvance(shown), baseline), shown);
        painter.setFont(font);
        // Measured from the reserved width, not the drawn one, which is also how shownCategory
        // reckons it.
        return end - width;
    };
    painter.setFont(expenseAmountFont());
    painter.setPen(Theme::color(Theme::ink, widget));
    const int amountLeft = drawMoney(amount, amountMetrics, right, detailTop + smallTextMetrics.ascent());
    painter.setFont(smallMonoFont());
    // Centres the small figures in the tag line: with a height of 13 and an ascent of 10 the
    // baseline is 1 + 10 = 11 below tagTop.
    const int tagBaseline = tagTop + (kTagHeight - smallMetrics.height()) / 2 + smallMetrics.ascent();
    int tagEnd = right;
    if (!tax.isEmpty()) {
        painter.setPen(Theme::color(Theme::tin, widget));
        // Figures are set from the right, 8 apart. With the edge at 400, a tax of 50 moves the end
        // to 342, and a home amount of 60 moves it to 274, where the tags must stop.
        tagEnd = drawMoney(tax, smallMetrics, tagEnd, tagBaseline) - 8;
    }
    if (!home.isEmpty()) {
        painter.setPen(Theme::color(Theme::ink3, widget));
        tagEnd = drawMoney(home, smallMetrics, tagEnd, tagBaseline) - 8;
    }

    // Needs amountLeft, so the amount has to be drawn first.
    const DetailLine detail = detailLine(expense, left, amountLeft, detailTop);
    painter.setFont(Theme::Typo::small());
    painter.setPen(Theme::color(Theme::ink3, widget));
    painter.drawText(detail.dayRect, Qt::AlignLeft | Qt::AlignVCenter, detail.day);
    if (!detail.category.isEmpty()) {
        painter.setPen(Theme::color(Theme::ink2, widget));
        painter.drawText(detail.categoryRect, Qt::AlignLeft | Qt::AlignVCenter, detail.category);
    }

    // The tags: chips on the wash, then "Needs an amount" as plain text.
    int x = left;
    const int y = tagTop;
    // Wide figures may reach past the column's start; the limit then stays at left and no chip
    // fits.
    const int limit = std::max(left, tagEnd);
    const QFontMetrics tagMetrics(tagFont());
    // Left on at the end, like the font and pen: callers save and restore the painter around this
    // method.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Tag& tag : tags(expense)) {
        if (tag.symbol.isEmpty()) {
            const QFontMetrics needsMetrics(needsFont());
            painter.setFont(needsFont());
            painter.setPen(Theme::color(Theme::brick, widget));
            // After a chip, x stands 5 past its end and may be beyond the limit, hence the floor
            // of 0.
            const int width = std::min(needsMetrics.horizontalAdvance(tag.text), std::max(0, limit - x));
            painter.drawText(QRect(x, y, width, kTagHeight), Qt::AlignLeft | Qt::AlignVCenter,
                needsMetrics.elidedText(tag.text, Qt::ElideRight, width));
            x += width + 5;
            continue;
        }
        const qreal glyph = Icons::sizeFor(8.5);
        // Padding of 5 on each side and the glyph rounded up: a glyph of 8.5 with text of 40 takes
        // 5 + 9 + 5 + 2 + 40 = 61.
        int width = 5 + int(std::ceil(glyph)) + 5;
        if (!tag.text.isEmpty())
            width += 2 + tagMetrics.horizontalAdvance(tag.text);
        // A chip is drawn whole or not at all, and the first that does not fit ends the line,
        // "Needs an amount" included.
        if (x + width > limit)
            break;
        const QRectF chip(x, y, width, kTagHeight);
        QPainterPath capsule;
        capsule.addRoundedRect(chip, kTagHeight / 2.0, kTagHeight / 2.0);
        painter.fillPath(capsule, Theme::color(Theme::wash, widget));
        const QColor ink = Theme::color(Theme::ink2, widget);
        Icons::paint(painter, tag.symbol, QRectF(x + 5, y + (kTagHeight - glyph) / 2, glyph, glyph), ink);
        if (!tag.text.isEmpty()) {
            painter.setFont(tagFont());
            painter.setPen(ink);
            painter.drawText(QRectF(x + 5 + glyph + 2, y, tagMetrics.horizontalAdvance(tag.text) + 1, kTagHeight),
                Qt::AlignLeft | Qt::AlignVCenter, tag.text);
        }
        x += width + 5;
    }
}

std::pair<int, int> ExpenseRowDelegate::textColumn(const QRect& slip)
{
    const QRect content = slip.adjusted(kExpensePadX, 0, -kExpensePadX, 0);
    // QRect::right is the last pixel inside, so 1 is added to give the end just past the column. A
    // slip at 10 and 380 wide has its text from 10 + 12 + 26 + 10 = 58 to 378.
    return { content.left() + kExpenseMark + 10, content.right() + 1 };
}

ExpenseRowDelegate::DetailLine ExpenseRowDelegate::detailLine(
    const Expense& expense, int left, int amountLeft, int top) const
{
    // The day and the category take the whole line up to a word space before the amount.
    const QFontMetrics metrics(Theme::Typo::small());
    // With left at 58, the amount at 300 and a space of 4, the room is 238. A day 40 wide then
    // puts the category at 103 with 193 to fill.
    const int room = std::max(0, amountLeft - Theme::Space::beforeAmount - left);
    DetailLine line;
    const QString day = expense.date.formatted(u"d MMM");
    line.day = metrics.elidedText(day, Qt::ElideRight, room);
    line.dayRect = QRect(left, top, room, metrics.height());
    // Uses the width of the whole day, not the shortened one: when the day had to be cut, no room
    // is left over and the category is dropped.
    const int categoryLeft = left + metrics.horizontalAdvance(day) + 5;
    const int categoryRoom = amountLeft - Theme::Space::beforeAmount - categoryLeft;
    // Without room the category stays empty, and paintRow draws nothing for it.
    if (categoryRoom > 0) {
        const std::optional<Category> category = OpenBooks::of(m_model).lib().category(expense.categoryID);
        line.category
            = metrics.elidedText(category ? category->name : u"Uncategorised"_s, Qt::ElideRight, categoryRoom);
        line.categoryRect = QRect(categoryLeft, top, categoryRoom, metrics.height());
    }
    return line;
}

QString ExpenseRowDelegate::shownCategory(const Expense& expense, int rowWidth) const
{
    // Rebuilds the slip as it lies in a row starting at 0. Only the text is wanted, so its height
    // on the page does not matter and the line is laid out at 0.
    const auto [left, right] = textColumn(QRect(QPoint(kInset, 0), slipSize(rowWidth)));
    const QString amount = MoneyFormat::string(expense.amount, Currency::of(expense.currency));
    const int amountLeft = right - moneyWidth(amount, QFontMetrics(expenseAmountFont()), std::max(0, right - left));
    return detailLine(expense, left, amountLeft, 0).category;
}

void ExpenseRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast fails for a different model, such as a proxy in front of the list, and nothing is
    // drawn.
    const auto* list = qobject_cast<const ExpenseListModel*>(index.model());
    if (!list)
        return;
    painter->save();
    const int item = index.row();
    if (list->isHeader(item)) {
        const int group = list->groupOfItem(item);
        paintHeader(*painter, option.rect, list->monthTitle(group), list->totalText(group), option.widget);
    } else {
        paintRow(*painter, option.rect, list->expenseAt(item), option.widget);
    }
    painter->restore();
}

QSize ExpenseRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool header = index.data(ExpenseListModel::HeaderRole).toBool();
    // Includes the gap, so it matches the strides by which ExpenseListView places its items.
    return { option.rect.width(), (header ? headerHeight() : rowHeight()) + kGap };
}

void ExpenseRowDelegate::paintFocus(QPainter& painter, const QRect& rect, const QWidget* widget) const
{
    // The same rectangle paintRow gives the slip, so the ring follows the slip's edge and not the
    // row's full width.
    const QRectF slip(rect.left() + kInset, rect.top(), rect.width() - 2 * kInset, rowHeight());
    Shapes::focusRing(painter, slip, 5, Theme::color(Theme::coin, widget));
}

QString ExpenseRowDelegate::spokenRow(const Expense& expense) const
{
    const Library& library = OpenBooks::of(m_model).lib();
    // Starts like the drawn row, with the same fallback name and the same day format, so speech
    // and screen agree.
    QStringList parts { expense.vendor.isEmpty() ? u"Untitled slip"_s : expense.vendor.simplified(),
        expense.date.formatted(u"d MMM"), MoneyFormat::string(expense.amount, Currency::of(expense.currency)) };
    // The sign for "about" is spoken as the word.
    if (expense.currency != library.business.homeCurrency)
        parts.append(u"about "_s + MoneyFormat::string(homeAmount(library, expense), library.home()));
    if (expense.tax > 0 && expense.claimTax)
        parts.append(u"tax "_s + MoneyFormat::string(expense.tax, Currency::of(expense.currency)));
    const std::optional<Category> category = library.category(expense.categoryID);
    parts.append(category ? category->name : u"Uncategorised"_s);
    // Said outright, because on screen a missing receipt shows only as a missing chip.
    if (expense.attachments.isEmpty())
        parts.append(u"no receipt"_s);
    for (const Tag& tag : tags(expense)) {
        // The repeat tag has no text of its own, and adding it as it is would leave an empty part
        // between two commas.
        if (tag.symbol == u"repeat")
            parts.append(u"repeats"_s);
        else
            parts.append(tag.text.toLower());
    }
    return parts.join(u", "_s);
}
