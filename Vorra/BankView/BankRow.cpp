/*
 * Works out and paints one bank line's card. content() decides what the card says, layout() where
 * each part stands, and paint() draws into those rectangles, so a press tested against the same
 * geometry meets what is seen. A row's height comes by a shorter way, from a Shape through
 * height(): shape() measures the narration and asks for suggestions, estimatedShape() counts
 * characters instead. Both ways add up the same paddings, columns and gaps, so a change to
 * layout() has to be made in height() and middleWidthOf() as well.
 */
#include "BankRow.h"

#include "AppModel/BankSuggestions.h"

#include "Money/MoneyFormat.h"
#include "Pieces/VorraButton.h"
#include "Theme/Icons.h"
#include "Theme/LineHeight.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace BankRow {

namespace {

// The narration starts 12 + 36 + 14 = 62 pixels from the card's left edge, the same in each card,
// as the date column has a fixed width.
constexpr int kBankPad = 12;
constexpr int kColumnGap = 14;
constexpr int kDateWidth = 36;
constexpr int kMenuSide = 20;
constexpr int kNarrationLines = 2;

const QFont& dayFont()
{
    // Built on the first call, once the application that fonts need is there, and then kept, like
    // the other fonts and metrics here: measuring a long list would otherwise make them again for
    // each row.
    static const QFont font = Theme::font(18, QFont::DemiBold, Theme::Design::serif);
    return font;
}

const QFont& narrationFont()
{
    static const QFont font = Theme::font(12, QFont::Normal, Theme::Design::mono);
    return font;
}

const QFont& bankAmountFont()
{
    static const QFont font = Theme::font(13, QFont::DemiBold, Theme::Design::mono);
    return font;
}

const QString kMatch = u"Match"_s;

int smallHeight()
{
    static const int height = QFontMetrics(Theme::Typo::small()).height();
    return height;
}

int suggestionTextWidth(const Content::Suggestion& s)
{
    return std::max(QFontMetrics(Theme::Typo::smallStrong()).horizontalAdvance(s.title),
        QFontMetrics(Theme::Typo::small()).horizontalAdvance(s.suggestion.reason));
}

int suggestionHeight()
{
    // The taller of the two text lines, 1 pixel apart, and the Match button, with 5 above and
    // below: lines of 16 and 15 beside a button of 24 give 5 + 32 + 5 = 42.
    static const int height = 5
        + std::max(QFontMetrics(Theme::Typo::smallStrong()).height() + 1 + smallHeight(),
            VorraButton::sizeFor(VorraButton::Kind::secondary, kMatch).height())
        + 5;
    return height;
}

// The width left to the narration and the suggestions in a card of a row's width, beside an amount
// of the given width.
int middleWidthOf(int rowWidth, int amountWidth)
{
    // A card 600 wide has 576 inside its padding; an amount of 80 leaves 576 - 36 - 14 - 80 - 14 =
    // 432. layout() has to come to the same width, or the narration could wrap otherwise than its
    // height was taken for.
    const int innerWidth = std::max(0, rowWidth - 2 * kSideMargin) - 2 * kBankPad;
    const int rightWidth = std::max(amountWidth, kMenuSide);
    return std::max(40, innerWidth - kDateWidth - kColumnGap - rightWidth - kColumnGap);
}

const QFontMetrics& narrationMetrics()
{
    static const QFontMetrics metrics(narrationFont());
    return metrics;
}

const QFontMetrics& amountMetrics()
{
    static const QFontMetrics metrics(bankAmountFont());
    return metrics;
}

// One line when the narration fits, else two (the most a card shows).
int narrationLines(const BankTransaction& line, int width)
{
    // A narration that would need three lines or more still counts as two; paint() clips the rest.
    return narrationMetrics().horizontalAdvance(narration(line)) <= width ? 1 : kNarrationLines;
}

// The spacing of the narration's lines: as tall as every sign it holds is drawn.
int narrationLineSpacing(const BankTransaction& line)
{
    return LineHeight::of(narration(line), narrationFont());
}

// The height of an open line's suggestion area (one row of suggestions side by side), or of the one
// line of text that stands in its place (what the line is linked to, or that nothing looks like it).
int areaHeight(bool suggestionArea)
{
    return suggestionArea ? suggestionHeight() : smallHeight();
}

// The widths of the suggestions side by side in the width given: each as wide as its content when
// they fit together; else a short one keeps its width and the others share the rest.
QList<int> suggestionWidths(const QList<int>& natural, int width)
{
    const qsizetype count = natural.size();
    const int available = std::max(0, width - int(count - 1) * kGap);
    QList<int> widths = natural;
    int total = 0;
    for (const int w : natural)
        total += w;
    if (count == 0 || total <= available)
        return widths;
    // With 400 to share among 60, 200 and 300, the even share is 133, so 60 stays and leaves 340
    // for two. The next pass finds neither within 170, and both get 170.
    QList<bool> fixed(count, false);
    int left = available;
    qsizetype open = count;
    // Widths below an even share stay; the share of the rest grows by what they leave.
    for (bool settled = false; !settled && open > 0;) {
        // A pass that fixes nothing ends the loop. Taking out a width within the share never
        // lowers the share of the rest, so a width once fixed stays right.
        settled = true;
        for (qsizetype i = 0; i < count; ++i) {
            if (!fixed[i] && natural[i] <= left / open) {
                fixed[i] = true;
                left -= natural[i];
                --open;
                settled = false;
            }
        }
    }
    for (qsizetype i = 0; i < count && open > 0; ++i) {
        if (fixed[i])
            continue;
        // Dividing anew for each one hands out the rounding too: 101 for two becomes 50 and 51.
        widths[i] = left / int(open);
        left -= widths[i];
        --open;
    }
    return widths;
}

// Whether the line's card shows suggestions: an open line has no expense, and shows a payment link
// when its invoice is in the books.
bool showsSuggestions(const Library& library, const BankTransaction& line, BankSuggestions& suggestions)
{
    // The invoice is looked up, as its id alone does not settle it: an open line whose invoice is
    // gone from the books shows suggestions again, as in content().
    return line.isOpen() && !(line.invoiceID && suggestions.document(library, line.invoiceID));
}

} // namespace

// Writes out the amount and may ask for suggestions, which is why the list calls it just for cards
// near the view. showsSuggestions() is tested first, so a line showing a link costs no matching.
Shape shape(const Library& library, const BankTransaction& line, BankSuggestions& suggestions, int rowWidth)
{
    const int middle = middleWidthOf(rowWidth, amountMetrics().horizontalAdvance(amountText(library, line)));
    // Until the books are indexed, the room is kept; then only a line with suggestions has it.
    const bool area = showsSuggestions(library, line, suggestions)
        && (suggestions.waiting() || !suggestions.forLine(library, line).isEmpty());
    return { narrationLines(line, middle), area, narrationLineSpacing(line) };
}

namespace {

// The length of the line's amount as shown. Amounts with as many digits are as long (the grouping
// and the decimals are the home currency's), so a length is written out once for each count of
// digits: a long list is estimated without writing out every amount.
qsizetype amountLength(const Library& library, const BankTransaction& line)
{
    // Remembered between calls, for each thread, and good for one home currency; another one
    // empties the table.
    thread_local QString currency;
    // A quint64 has at most 20 digits, so with 21 places the digit count is itself the index, and
    // place 0 stays unused.
    thread_local std::array<qsizetype, 21> lengths {};
    if (currency != library.business.homeCurrency) {
        currency = library.business.homeCurrency;
        lengths.fill(0);
    }
    // Negated as unsigned, where even the lowest signed value has its magnitude without
    // overflowing.
    quint64 magnitude = line.amount < 0 ? 0 - quint64(line.amount) : quint64(line.amount);
    // 1250 and -9999 both count 4 digits and share a length, as either sign is one character; 0
    // counts as 1 digit.
    size_t digits = 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++digits;
    qsizetype& length = lengths[digits];
    if (length == 0)
        length = amountText(library, line).size();
    return length;
}

} // namespace

Shape estimatedShape(const Library& library, const BankTransaction& line, BankSuggestions& suggestions, int rowWidth)
{
    // Both fonts are asked for in the monospaced design, so a digit's width times the number of
    // characters comes close to the text's width without measuring it.
    static const int narrationAdvance = narrationMetrics().horizontalAdvance(u'0');
    static const int amountAdvance = amountMetrics().horizontalAdvance(u'0');
    const int middle = middleWidthOf(rowWidth, int(amountLength(library, line)) * amountAdvance);
    const qsizetype characters = line.text.isEmpty() ? narration(line).size() : line.text.size();
    // At 7 pixels a character and 432 of room, 50 characters (350) take one line and 70 (490) take
    // two. The suggestion area is assumed wherever it could be shown, without asking the matcher.
    // The line spacing stays at its default, and height() takes at least the font's own.
    return { characters * narrationAdvance <= middle ? 1 : kNarrationLines,
        showsSuggestions(library, line, suggestions) };
}

int height(const Shape& shape)
{
    static const int narrationLine = narrationMetrics().lineSpacing();
    static const int dateHeight = QFontMetrics(dayFont()).height() + 1 + smallHeight();
    static const int rightHeight = amountMetrics().height() + kGap + kMenuSide;
    const int middle = shape.narrationLines * std::max(shape.narrationLineSpacing, narrationLine) + kGap
        + areaHeight(shape.suggestionArea);
    // The tallest column decides: if that is 90, the card is 12 + 90 + 12 = 114 tall, and the row
    // is kGap more for the space below it.
    return kBankPad + std::max({ dateHeight, middle, rightHeight }) + kBankPad + kGap;
}

// The order is the rule: an expense found in the books wins over an invoice, and either over a
// line set aside. A link whose record is gone falls through to the next case. Titles and ids are
// copied out, so the content keeps no pointer to a record.
Content content(const Library& library, const BankTransaction& line, BankSuggestions& suggestions)
{
    Content c;
    if (const Expense* expense = suggestions.expense(library, line.expenseID)) {
        c.block = Content::Block::expenseLink;
        c.linkTitle = u"Expense: "_s + expense->vendor;
        c.linkTarget = expense->id;
        return c;
    }
    if (const Document* document = suggestions.document(library, line.invoiceID)) {
        c.block = Content::Block::paymentLink;
        c.linkTitle = u"Payment on "_s + document->displayNumber() + u" \u00B7 "_s
            + (document->billTo ? document->billTo->name : QString());
        c.linkTarget = document->id;
        return c;
    }
    if (line.ignored) {
        c.block = Content::Block::setAside;
        c.noCandidate = u"Set aside (not business, or a transfer)"_s;
        return c;
    }
    c.block = Content::Block::suggestions;
    if (suggestions.waiting())
        return c; // drawn again once the books are indexed
    for (const MatchSuggestion& s : suggestions.forLine(library, line)) {
        QString title;
        if (s.target.kind == MatchSuggestion::Kind::invoice) {
            const Document* document = suggestions.document(library, s.target.id);
            title = u"Invoice "_s + (document ? document->displayNumber() : QString()) + u" \u00B7 "_s
                + (document && document->billTo ? document->billTo->name : QString());
        } else {
            const Expense* expense = suggestions.expense(library, s.target.id);
            title = u"Expense: "_s + (expense ? expense->vendor : QString());
        }
        c.suggestions.append({ s, title });
    }
    // Not reached while waiting, so an empty note with no suggestions tells layout() that the
    // answer is not known yet.
    if (c.suggestions.isEmpty())
        c.noCandidate
            = line.amount < 0 ? u"No expense looks like this one."_s : u"No open invoice looks like this one."_s;
    return c;
}

QString amountText(const Library& library, const BankTransaction& line)
{
    const QString sign = line.amount > 0 ? u"+"_s : u"\u2212"_s;
    return sign + MoneyFormat::string(std::abs(line.amount), library.home(), { .symbol = false });
}

QString narration(const BankTransaction& line)
{
    // Measuring, painting and the row's spoken name all go through here, so the words for an empty
    // text get their room too.
    return line.text.isEmpty() ? u"No description"_s : line.text;
}

Geometry layout(const BankTransaction& line, const Content& content, const QString& amount, int rowWidth, int top)
{
    Geometry g;
    const QRect card(kSideMargin, top, std::max(0, rowWidth - 2 * kSideMargin), 0);
    const int innerLeft = card.left() + kBankPad;
    // QRect's right() is the last pixel inside, hence the + 1: a card from 20, 600 wide, has
    // right() at 619, and its inner edge is 620 - 12 = 608. The same goes for bottom() + 1 below.
    const int innerRight = card.right() + 1 - kBankPad;
    const int innerTop = top + kBankPad;

    const int rightWidth = std::max(amountMetrics().horizontalAdvance(amount), kMenuSide);
    g.amount = QRect(innerRight - rightWidth, innerTop, rightWidth, amountMetrics().height());
    g.menu = QRect(innerRight - kMenuSide, g.amount.bottom() + 1 + kGap, kMenuSide, kMenuSide);
    const int rightHeight = amountMetrics().height() + kGap + kMenuSide;

    const QFontMetrics dayMetrics(dayFont());
    g.date = QRect(innerLeft, innerTop, kDateWidth, dayMetrics.height() + 1 + smallHeight());

    const int middleLeft = innerLeft + kDateWidth + kColumnGap;
    const int middleWidth = std::max(40, innerRight - rightWidth - kColumnGap - middleLeft);
    const int lines = narrationLines(line, middleWidth);
    g.narration = QRect(middleLeft, innerTop, middleWidth, lines * narrationLineSpacing(line));
    int y = g.narration.bottom() + 1 + kGap;

    switch (content.block) {
    case Content::Block::expenseLink:
    case Content::Block::paymentLink: {
        // 16 for the icon and its space and 2 to spare: a title of 150 makes a link of 168. The
        // link ends with its text, so a press to the right of it does nothing.
        const int width
            = std::min(middleWidth, 16 + QFontMetrics(Theme::Typo::small()).horizontalAdvance(content.linkTitle) + 2);
        g.link = QRect(middleLeft, y, width, smallHeight());
        y += smallHeight();
        break;
    }
    case Content::Block::setAside:
        g.note = QRect(middleLeft, y, middleWidth, smallHeight());
        y += smallHeight();
        break;
    case Content::Block::suggestions: {
        // The suggestions side by side, or the line saying that nothing looks like this one; while
        // the books are being indexed (neither is known yet) the suggestions' room is kept.
        const bool known = !content.suggestions.isEmpty() || !content.noCandidate.isEmpty();
        if (content.suggestions.isEmpty())
            g.note = QRect(middleLeft, y, middleWidth, smallHeight());
        const QSize button = VorraButton::sizeFor(VorraButton::Kind::secondary, kMatch);
        // A text of 120 and a button of 60 want 8 + 11 + 8 + 120 + 8 + 60 + 8 = 223, the 11 being
        // the icon. paint() steps by the same numbers.
        QList<int> natural;
        for (const Content::Suggestion& suggestion : content.suggestions)
            natural.append(8 + 11 + 8 + suggestionTextWidth(suggestion) + 8 + button.width() + 8);
        int x = middleLeft;
        for (const int width : suggestionWidths(natural, middleWidth)) {
            const QRect chip(x, y, width, suggestionHeight());
            g.suggestions.append(chip);
            // The button keeps its full width at the right end; in a chip narrower than it wants
            // to be, the text gives way.
            g.matchButtons.append(QRect(chip.right() + 1 - 8 - button.width(),
                chip.top() + (chip.height() - button.height()) / 2, button.width(), button.height()));
            x += width + kGap;
        }
        // shape() has to come to the same choice for the row's height, or the card would overrun
        // its row or leave a hole below.
        y += areaHeight(line.isOpen() && (!content.suggestions.isEmpty() || !known));
        break;
    }
    }
    const int middleHeight = y - innerTop;
    const int inner = std::max({ g.date.height(), middleHeight, rightHeight });
    g.height = kBankPad + inner + kBankPad + kGap;
    g.card = QRect(card.left(), top, card.width(), kBankPad + inner + kBankPad);
    return g;
}

// The content has to be the one the geometry was laid out from, as suggestions and buttons are
// paired by index. The painter's state is restored at the end.
void paint(QPainter& painter, const BankTransaction& line, const Content& content, const QString& amount,
    const Geometry& g, const QWidget* widget, qsizetype pressedMatch)
{
    const Theme::Appearance a = Theme::appearance(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stays in force for what follows, so a set-aside card fades as a whole, amount and icons
    // included.
    painter.setOpacity(line.ignored ? 0.6 : 1.0);
    Shapes::fillRounded(painter, QRectF(g.card), 10, Theme::color(Theme::panel, a));
    Shapes::strokeInside(
        painter, QRectF(g.card), 10, Theme::color(line.isOpen() ? Theme::ruleStrong : Theme::rule, a), 1);

    // The day over the month.
    const QFontMetrics dayMetrics(dayFont());
    painter.setFont(dayFont());
    painter.setPen(Theme::color(Theme::ink, a));
    const QString day = line.date.formatted(u"d");
    const QString month = line.date.formatted(u"MMM");
    // Day and month share a left edge, and the wider of them is centred in the date column: widths
    // of 20 and 24 start (36 - 24) / 2 = 6 pixels in.
    const int columnWidth
        = std::max(dayMetrics.horizontalAdvance(day), QFontMetrics(Theme::Typo::small()).horizontalAdvance(month));
    const int columnLeft = g.date.left() + (g.date.width() - columnWidth) / 2;
    painter.drawText(
        QRect(columnLeft, g.date.top(), columnWidth + 4, dayMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, day);
    painter.setFont(Theme::Typo::small());
    painter.setPen(Theme::color(Theme::ink3, a));
    painter.drawText(QRect(columnLeft, g.date.top() + dayMetrics.height() + 1, columnWidth + 4, smallHeight()),
        Qt::AlignLeft | Qt::AlignVCenter, month);

    // The narration, two lines at most.
    painter.setFont(narrationFont());
    painter.setPen(Theme::color(Theme::ink, a));
    // The wrapped text may run on past two lines; the clip cuts it at the rectangle, and the inner
    // save and restore lift the clip before the other parts are drawn.
    painter.save();
    painter.setClipRect(g.narration);
    painter.drawText(
        g.narration, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, narration(line));
    painter.restore();

    const QFontMetrics small(Theme::Typo::small());
    // layout() leaves the rectangle empty for a part the card does not have, which is the test
    // here and for the note.
    if (!g.link.isEmpty()) {
        Icons::paint(
            painter, u"link", QRectF(g.link.left(), g.link.center().y() - 5, 10, 10), Theme::color(Theme::tin, a));
        painter.setFont(Theme::Typo::small());
        painter.setPen(Theme::color(Theme::tin, a));
        const QRect text = g.link.adjusted(16, 0, 0, 0);
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter, small.elidedText(content.linkTitle, Qt::ElideRight, text.width()));
    }
    if (!g.note.isEmpty()) {
        painter.setFont(Theme::Typo::small());
        painter.setPen(Theme::color(Theme::ink3, a));
        painter.drawText(g.note, Qt::AlignLeft | Qt::AlignVCenter,
            small.elidedText(content.noCandidate, Qt::ElideRight, g.note.width()));
    }
    for (qsizetype i = 0; i < g.suggestions.size(); ++i) {
        const QRect row = g.suggestions.at(i);
        const Content::Suggestion& s = content.suggestions.at(i);
        Shapes::fillRounded(painter, QRectF(row), 7, Theme::color(Theme::coinTint, a));
        Icons::paint(painter, u"sparkle.magnifyingglass", QRectF(row.left() + 8, row.center().y() - 5.5, 11, 11),
            Theme::color(Theme::coin, a));
        const QRect button = g.matchButtons.at(i);
        const int textLeft = row.left() + 8 + 11 + 8;
        const int textWidth = std::max(0, button.left() - 8 - textLeft);
        const QFontMetrics strong(Theme::Typo::smallStrong());
        // Centres the two lines: in a chip of 42, lines of 16 and 15 with the pixel between them
        // start at (42 - 32) / 2 = 5.
        const int textTop = row.top() + (row.height() - (strong.height() + 1 + small.height())) / 2;
        painter.setFont(Theme::Typo::smallStrong());
        painter.setPen(Theme::color(Theme::ink, a));
        painter.drawText(QRect(textLeft, textTop, textWidth, strong.height()), Qt::AlignLeft | Qt::AlignVCenter,
            strong.elidedText(s.title, Qt::ElideRight, textWidth));
        painter.setFont(Theme::Typo::small());
        painter.setPen(Theme::color(Theme::ink3, a));
        painter.drawText(QRect(textLeft, textTop + strong.height() + 1, textWidth, small.height()),
            Qt::AlignLeft | Qt::AlignVCenter, small.elidedText(s.suggestion.reason, Qt::ElideRight, textWidth));
        VorraButton::paint(painter, QRectF(button), VorraButton::Kind::secondary, kMatch, i == pressedMatch, widget);
    }

    painter.setFont(bankAmountFont());
    painter.setPen(Theme::color(line.amount > 0 ? Theme::tin : Theme::ink, a));
    painter.drawText(g.amount, Qt::AlignRight | Qt::AlignVCenter, amount);
    // The icon is 16 across inside the 20 of the button's rectangle.
    Icons::paint(painter, u"ellipsis.circle", QRectF(g.menu).adjusted(2, 2, -2, -2), Theme::color(Theme::ink2, a));
    painter.restore();
}

} // namespace BankRow
