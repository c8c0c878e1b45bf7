/*
 * Shows bank lines as painted cards and turns presses on them into actions on the books. Painting,
 * hit testing and the accessible buttons all take their places from BankRow::layout(), so they
 * agree on where a part stands. Heights live in one cache by row, good for one viewport width:
 * rowHeight() fills it on demand, and measureNearView() replaces the estimates near the view after
 * a layout or a scroll, with another layout when a height changed. Model changes keep the cache in
 * step with the rows; booksChanged() and suggestionsReady() empty it.
 */
#include "BankListView.h"

#include "AppModel/BankSuggestions.h"
#include "BankLineModel.h"

#include "Accessibility/Accessible.h"
#include "AppModel/AppModel.h"
#include "AppModel/BankActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Focus/RowFocus.h"
#include "Pieces/ActionsMenu.h"
#include "Presses/ButtonKeys.h"
#include "Presses/RowPress.h"
#include "Views/MeasuredColumn.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

class BankRowDelegate : public QStyledItemDelegate {
public:
    BankRowDelegate(BankListView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return { m_view->viewport()->width(), m_view->rowHeight(index.row()) };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    BankListView* m_view;
};

// Menus take a single & as the mark of a shortcut key, so a name's own & is doubled: "Nuts &
// Bolts" goes in as "Nuts && Bolts" and is shown with one.
QString menuText(QString text)
{
    return text.replace(u'&', u"&&"_s);
}

} // namespace

BankListView::BankListView(AppModel& model, BankLineModel& lines, BankSuggestions& suggestions, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_lines(lines)
    , m_suggestions(suggestions)
    , m_focus(new RowFocus(this))
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // Tab brings the keyboard in; a click on a card's button acts without moving the focus.
    setFocusPolicy(Qt::TabFocus);
    new RowPress(this);
    setAccessibleName(u"Bank lines"_s);
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent() could not
    // change the cursor on hover.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // keepToMeasure() leaves room for the bar only when there is something to scroll, so the
    // margins must follow as the list outgrows the view or shrinks back.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &BankListView::keepToMeasure);
    setModel(&m_lines);
    setItemDelegate(new BankRowDelegate(this));
    // Rows come and go with their heights; a row that changed is measured again.
    connect(&m_lines, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // A negative width means no height was asked for yet; heightEntry() brings the cache to
        // size later. Otherwise rows 2 to 3 put into five entries leave seven: two at 0, and the
        // old entry 2 at 4 with its height kept.
        if (m_heightsWidth >= 0 && size_t(first) <= m_heights.size())
            m_heights.insert(m_heights.begin() + first, size_t(last - first + 1), Height());
    });
    connect(&m_lines, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (size_t(last) < m_heights.size())
            m_heights.erase(m_heights.begin() + first, m_heights.begin() + last + 1);
    });
    connect(&m_lines, &QAbstractItemModel::modelReset, this, [this] { m_heights.clear(); });
    connect(
        &m_lines, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
            for (int row = first.row(); row <= last.row() && size_t(row) < m_heights.size(); ++row)
                m_heights[size_t(row)] = Height();
            scheduleDelayedItemsLayout();
        });
}

// Brings the cache to the current width and row count before it finds the entry. The row must be
// one of the model's, and the reference holds only until the cache is next resized or emptied.
BankListView::Height& BankListView::heightEntry(int row) const
{
    const int width = viewport()->width();
    if (width != m_heightsWidth) {
        m_heights.clear();
        m_heightsWidth = width;
    }
    if (m_heights.size() != size_t(m_lines.rowCount()))
        m_heights.resize(size_t(m_lines.rowCount()));
    return m_heights[size_t(row)];
}

// Works the height out on the first asking. 0 can mark an unknown height because BankRow::height()
// includes the card's padding and so is above 0.
int BankListView::rowHeight(int row) const
{
    Height& entry = heightEntry(row);
    if (entry.height == 0) {
        const Library& library = OpenBooks::of(m_model).lib();
        const int width = viewport()->width();
        // Outside doItemsLayout() m_measuredUpTo is -1, so a height first asked for there is an
        // estimate.
        entry.measured = row <= m_measuredUpTo;
        entry.height = BankRow::height(entry.measured
                ? BankRow::shape(library, m_lines.line(row), m_suggestions, width)
                : BankRow::estimatedShape(library, m_lines.line(row), m_suggestions, width));
    }
    return entry.height;
}

bool BankListView::rowMeasured(int row) const
{
    return heightEntry(row).measured;
}

void BankListView::booksChanged()
{
    // The layout is put off to the event loop, so several changes in a row cost one layout.
    m_heights.clear();
    scheduleDelayedItemsLayout();
}

// While waiting, a card keeps room for suggestions. Now one without any may shrink to a line of
// text, and one with them keeps its height but has to be drawn anew.
void BankListView::suggestionsReady()
{
    m_heights.clear();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// With a view of 600 and a default card of 100, a layout from the top measures rows 0 to 2 * 600 /
// 100 = 12 outright. measureNearView() reads the positions of the rows, so it comes after the base
// class has placed them; the second pass only places them again by the corrected heights.
void BankListView::doItemsLayout()
{
    // The first screenful and the screen below it are measured as they are laid out.
    m_measuredUpTo = verticalOffset() == 0 ? 2 * viewport()->height() / BankRow::height({}) : -1;
    QListView::doItemsLayout();
    m_measuredUpTo = -1;
    if (measureNearView())
        QListView::doItemsLayout();
}

void BankListView::resizeEvent(QResizeEvent* event)
{
    // The margins go first, as they decide the viewport's width, which the layout and the cached
    // heights go by.
    keepToMeasure();
    QListView::resizeEvent(event);
}

void BankListView::keepToMeasure()
{
    // The cards keep to the screen's measure, flush with the header above them, and the scroll bar
    // to the edge of the screen: on a wide screen the cards are as wide with the bar as without.
    const QScrollBar* bar = verticalScrollBar();
    const int room = width() - (bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0);
    // At a width of 1000 and a bar of 14 the room is 986. For a span from 100 to 900 the margins
    // are then 100 and 86, without the bar 100 and 100, and the cards are 800 wide either way.
    const Measure::Span span = Measure::span(width(), Measure::content + 2 * BankRow::kSideMargin, room);
    const QMargins margins(span.left, 0, room - span.right, 0);
    // Setting margins resizes the viewport and can lead back to resizeEvent(); the comparison ends
    // that round.
    if (margins != viewportMargins())
        setViewportMargins(margins);
}

void BankListView::scrollContentsBy(int dx, int dy)
{
    // The base class moves the rows first, so the measuring sees where they stand now. Rows
    // already measured are passed over, so a small scroll measures just the few that came near.
    QListView::scrollContentsBy(dx, dy);
    if (measureNearView())
        QListView::doItemsLayout();
}

// Walks from about a screen above the top row to a screen below the view and measures each row
// there still held as an estimate. The positions are those of the last layout, so a caller has to
// lay out again when this returns true.
bool BankListView::measureNearView()
{
    const int rows = m_lines.rowCount();
    const int viewHeight = viewport()->height();
    if (rows == 0 || viewHeight <= 0)
        return false;
    const QModelIndex top = indexAt(QPoint(1, 0));
    const int topRow = top.isValid() ? top.row() : 0;
    int first = topRow;
    // Steps upward until the heights passed, estimates included, add up to a view: four rows for a
    // view of 600 and cards of 150.
    for (int above = 0; first > 0 && above < viewHeight; above += rowHeight(--first)) { }
    const Library& library = OpenBooks::of(m_model).lib();
    const int width = viewport()->width();
    bool changed = false;
    // Negative when the top card is partly scrolled away: from -40 the walk takes 1240 of card
    // heights to reach twice a view of 600.
    int y = top.isValid() ? visualRect(top).top() : 0;
    for (int row = first; row < rows && (row < topRow || y < 2 * viewHeight); ++row) {
        Height& entry = heightEntry(row);
        if (!entry.measured) {
            const int measured = BankRow::height(BankRow::shape(library, m_lines.line(row), m_suggestions, width));
            changed = changed || entry.height != measured;
            entry = { measured, true };
        }
        // Rows above the top one are measured too, but y counts from the top row down.
        if (row >= topRow)
            y += entry.height;
    }
    return changed;
}

BankRow::Content BankListView::content(int row) const
{
    return BankRow::content(OpenBooks::of(m_model).lib(), m_lines.line(row), m_suggestions);
}

BankRow::Geometry BankListView::rowGeometry(int row) const
{
    // Laid out at 0, so the parts are placed from the row's own top; a caller with a viewport
    // point takes the row's top off first.
    const BankTransaction& line = m_lines.line(row);
    return BankRow::layout(
        line, content(row), BankRow::amountText(OpenBooks::of(m_model).lib(), line), viewport()->width(), 0);
}

void BankRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const BankRow::Content content = m_view->content(row);
    const BankTransaction& line = m_view->line(row);
    const QString amount = m_view->amount(row);
    const BankRow::Geometry g = BankRow::layout(line, content, amount, m_view->viewport()->width(), option.rect.top());
    // The Match buttons follow the link among the row's buttons (rowButtons()).
    const int firstMatch = g.link.isEmpty() ? 0 : 1;
    qsizetype pressed = -1;
    for (qsizetype i = 0; i < g.matchButtons.size(); ++i) {
        if (RowPress::isDown(m_view, index, firstMatch + int(i)))
            pressed = i;
    }
    BankRow::paint(*painter, line, content, amount, g, option.widget, pressed);
}

const BankTransaction& BankListView::line(int row) const
{
    return m_lines.line(row);
}

QString BankListView::amount(int row) const
{
    return BankRow::amountText(OpenBooks::of(m_model).lib(), m_lines.line(row));
}

// A matched or set-aside line gets only Unmatch and Delete Line; an open one gets what the sign of
// its amount allows. The actions carry ids rather than the line, whose reference may no longer
// hold when one is chosen. They are bound to the menu and end with it, and the model has to
// outlive it.
QMenu* BankListView::actionsMenu(AppModel& model, const BankTransaction& line, QWidget* parent)
{
    auto* menu = new ActionsMenu(parent);
    menu->setAccessibleName(u"Actions for this bank line"_s);
    const QUuid id = line.id;
    // Chosen with the keys, the two items that take a line or its link away ask first: a key meant
    // for the menu's neighbour never removes what a pointer would have to aim at.
    const QString named = u"\u201c"_s + line.text.simplified() + u"\u201d"_s;
    const auto addDelete = [&] {
        QAction* remove = menu->addAction(u"Delete Line"_s, menu, [&model, id] { BankActions::deleteLine(model, id); });
        ActionsMenu::setDestructive(remove);
        ButtonKeys::askFirst(remove, confirming(model, [named, matched = line.isMatched()] {
            return Question { u"Delete the bank line "_s + named + u"?"_s,
                matched ? u"What it was matched to stays, without it; a payment recorded from it is taken off its "
                          u"invoice."_s
                        : QString(),
                u"Delete Line"_s };
        }));
    };
    if (line.isMatched() || line.ignored) {
        QAction* unmatch = menu->addAction(u"Unmatch"_s, menu, [&model, id] { BankActions::unmatch(model, id); });
        // Being set aside is tested first, then a payment; what is left is a link to an expense.
        ButtonKeys::askFirst(unmatch, confirming(model, [named, paid = line.paymentID.has_value(), set = line.ignored] {
            return Question { u"Unmatch the bank line "_s + named + u"?"_s,
                set        ? u"It goes back among the lines to match."_s
                    : paid ? u"The payment recorded from it is taken off its invoice."_s
                           : u"The expense stays, without its link to the line."_s,
                u"Unmatch"_s };
        }));
        menu->addSeparator();
        addDelete();
        return menu;
    }
    if (line.amount < 0) {
        menu->addAction(u"Create Expense"_s, menu, [&model, id] { BankActions::createExpense(model, id); });
        const QList<BankActions::Choice> expenses = BankActions::expenseCandidates(OpenBooks::of(model).lib(), line);
        // Without candidates the submenu is left out rather than shown empty.
        if (!expenses.isEmpty()) {
            QMenu* sub = menu->addMenu(u"Match to Expense"_s);
            for (const BankActions::Choice& choice : expenses) {
                const QUuid expense = choice.id;
                sub->addAction(menuText(choice.title), menu,
                    [&model, id, expense] { BankActions::matchExpense(model, id, expense); });
            }
        }
    } else {
        const QList<BankActions::Choice> invoices
            = BankActions::openInvoices(OpenBooks::of(model).lib(), model.documentFigures());
        if (!invoices.isEmpty()) {
            QMenu* sub = menu->addMenu(u"Record as Payment On"_s);
            for (const BankActions::Choice& choice : invoices) {
                const QUuid invoice = choice.id;
                sub->addAction(menuText(choice.title), menu,
                    [&model, id, invoice] { BankActions::payInvoice(model, id, invoice); });
            }
        }
    }
    menu->addSeparator();
    menu->addAction(u"Set Aside"_s, menu, [&model, id] { BankActions::setAside(model, id); });
    menu->addSeparator();
    addDelete();
    return menu;
}

// Pointer and keyboard presses both take effect here, with the point counted from the row's own
// top. The card is laid out afresh, then the menu button, the link and the Match buttons are tried
// in turn; a press elsewhere on the card does nothing.
void BankListView::clickAt(int row, QPoint point)
{
    if (row < 0 || row >= m_lines.rowCount())
        return;
    // A copy, since matching changes the books and the model may be refreshed meanwhile, and
    // matchTo() still needs the id afterwards.
    const BankTransaction line = m_lines.line(row);
    const BankRow::Content content = this->content(row);
    const BankRow::Geometry g = BankRow::layout(line, content, amount(row), viewport()->width(), 0);
    // Four pixels more on each side make the 20 by 20 button a target of 28 by 28, with the
    // margins rowButtons() gives it.
    if (g.menu.adjusted(-4, -4, 4, 4).contains(point)) {
        QMenu* menu = actionsMenu(m_model, line, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        Accessible::closeOnChoice(menu);
        // Kept for openMenu(); the pointer turns null by itself once the closed menu is deleted.
        m_menu = menu;
        m_menuRow = row;
        const QRect at = visualRect(m_lines.index(row));
        menu->popup(viewport()->mapToGlobal(QPoint(g.menu.left(), at.top() + g.menu.bottom() + 2)));
        return;
    }
    if (g.link.contains(point)) {
        if (content.block == BankRow::Content::Block::expenseLink) {
            Selection::of(m_model).setSelectedExpense(content.linkTarget);
            ScreenState::of(m_model).setScreen(Screen::expenses);
        } else {
            // A filter left from before could keep the invoice out of the list, so kind and filter
            // are set first, then the invoice, and the screen last.
            ScreenState::of(m_model).setDocKind(DocKind::invoice);
            ScreenState::of(m_model).setDocFilter(DocFilter::all);
            Selection::of(m_model).setSelectedDoc(content.linkTarget);
            ScreenState::of(m_model).setScreen(Screen::invoices);
        }
        return;
    }
    for (qsizetype i = 0; i < g.matchButtons.size(); ++i) {
        if (g.matchButtons.at(i).contains(point)) {
            matchTo(line.id, content.suggestions.at(i));
            return;
        }
    }
}

void BankListView::matchTo(const QUuid& line, const BankRow::Content::Suggestion& suggestion)
{
    BankActions::matchSuggestion(m_model, line, suggestion.suggestion);
    // The line leaves the list with nothing shown in its place (a refusal is told in a toast): a
    // screen reader hears what the press did, however it came.
    const RecordList<BankTransaction>& lines = OpenBooks::of(m_model).lib().transactions;
    // Looked up in the books rather than in m_lines, whose copy dates from its last refresh and
    // may not show the match yet.
    const auto matched
        = std::find_if(lines.begin(), lines.end(), [&](const BankTransaction& t) { return t.id == line; });
    if (matched != lines.end() && matched->isMatched())
        Accessible::sayAtOnce(this, u"Matched to "_s + suggestion.title + u'.');
}

void BankListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    bool active = false;
    if (index.isValid()) {
        const QPoint inside = at - QPoint(0, visualRect(index).top());
        const BankRow::Geometry g = rowGeometry(index.row());
        active = g.menu.contains(inside) || g.link.contains(inside)
            || std::any_of(
                g.matchButtons.begin(), g.matchButtons.end(), [&](const QRect& r) { return r.contains(inside); });
    }
    viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

// Reads the card as one phrase: date, narration, amount, then what its block shows. While the
// books are being indexed there are neither suggestions nor a note, so it ends with the amount.
QString BankListView::rowName(const QModelIndex& index) const
{
    const int row = index.row();
    const BankTransaction& line = m_lines.line(row);
    const BankRow::Content content = this->content(row);
    QStringList parts { line.date.formatted(u"d MMM"), BankRow::narration(line), amount(row) };
    switch (content.block) {
    case BankRow::Content::Block::expenseLink:
    case BankRow::Content::Block::paymentLink:
        parts.append(u"matched to "_s + content.linkTitle);
        break;
    case BankRow::Content::Block::setAside:
        parts.append(content.noCandidate);
        break;
    case BankRow::Content::Block::suggestions:
        if (content.suggestions.isEmpty() && !content.noCandidate.isEmpty())
            parts.append(content.noCandidate);
        for (const BankRow::Content::Suggestion& s : content.suggestions)
            parts.append(u"suggested "_s + s.title + u", "_s + s.suggestion.reason);
        break;
    }
    return parts.join(u", "_s);
}

// The order matters to others: the link if there is one, the Match buttons, the menu last. The
// delegate counts its pressed button from after the link, and openMenu() takes the last index for
// the menu.
QList<RowActions::Button> BankListView::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    const int row = index.row();
    const BankRow::Content content = this->content(row);
    const BankRow::Geometry g = BankRow::layout(line(row), content, amount(row), viewport()->width(), rowRect.top());
    QList<Button> buttons;
    if (!g.link.isEmpty())
        buttons.append({ u"Open "_s + content.linkTitle, g.link });
    for (qsizetype i = 0; i < g.matchButtons.size(); ++i)
        buttons.append({ u"Match "_s + content.suggestions.at(i).title, g.matchButtons.at(i) });
    buttons.append({ u"Actions for this bank line"_s, g.menu, true, QMargins(4, 4, 4, 4) });
    return buttons;
}

// Presses the middle of the button through clickAt(), so the keyboard does just what the pointer
// does. An index the card has no button for is ignored.
void BankListView::pressButton(const QModelIndex& index, int button)
{
    const QRect rowRect = visualRect(index);
    const QList<Button> buttons = rowButtons(index, rowRect);
    if (button >= 0 && button < buttons.size())
        clickAt(index.row(), buttons.at(button).rect.center() - QPoint(0, rowRect.top()));
}

QMenu* BankListView::openMenu(const QModelIndex& index, int button) const
{
    // The menu's index moves with the card: 0 when it is the only button, 2 after two Match
    // buttons.
    const bool actions = button == rowButtons(index, visualRect(index)).size() - 1;
    return actions && index.row() == m_menuRow ? m_menu.data() : nullptr;
}

QRect BankListView::focusRect(const QModelIndex& index, const QRect& rowRect) const
{
    const int row = index.row();
    return BankRow::layout(line(row), content(row), amount(row), viewport()->width(), rowRect.top()).card;
}

void BankListView::paintEvent(QPaintEvent* event)
{
    // The cards go first, so that the focus mark lies over them.
    QListView::paintEvent(event);
    QPainter painter(viewport());
    m_focus->paint(painter);
}
