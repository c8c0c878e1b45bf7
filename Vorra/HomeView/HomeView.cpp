/*
 * Assembles the home screen and feeds its cards with values worked out from the books for one
 * chosen month. The month buttons, the year strip and a return to the screen change m_month and
 * refresh at once, while a change in the books asks for a refresh through requestRefresh. refresh
 * compares the books' revision, the day and the financial year with the keys of its caches,
 * recalculates what is stale and hands the results to the cards.
 */
#include "HomeView.h"

#include "FirstSteps.h"
#include "LatestSlips.h"
#include "MonthLedger.h"
#include "WaitingOnCard.h"
#include "YearStrip.h"

#include "AppModel/AppModel.h"
#include "AppModel/BookFigures.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Reports/Reports.h"
#include "Views/MeasuredColumn.h"
#include "Views/PageFit.h"
#include "Views/PageHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

class VerticalRule : public QWidget {
public:
    VerticalRule() { setFixedSize(1 + 2 * 4, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(4, 0, 1, height()), Theme::color(Theme::rule, this));
    }
};

// A value together with the key it was worked out for. The key is empty until the first fill, and
// an empty optional differs from every real key, so the first comparison always leads to a
// calculation.
template <typename Key, typename Value>
struct Cached {
    std::optional<Key> key;
    Value value {};
};

} // namespace

// What the screen last worked out, each part under the state of the books (and the month or the
// year) it was worked out for.
struct HomeView::Caches {
    // The day belongs to the key because these values are worked out from today as well as the
    // books, so they go stale at midnight even if nothing was edited.
    struct BooksKey {
        quint64 revision;
        Day today;
        bool operator==(const BooksKey&) const = default;
    };
    // The month is not part of the key, so moving between months of one financial year reuses the
    // rows.
    struct YearKey {
        quint64 revision;
        FinancialYear year;
        bool operator==(const YearKey&) const = default;
    };
    struct Books {
        QList<WaitingOnCard::Row> waiting;
        qint64 outstanding = 0;
        QList<LatestSlips::Entry> slips;
        LooseEnds::Counts ends;
        bool firstStepsWanted = false;
        // Left empty when the card is not wanted.
        QList<FirstSteps::Step> steps;
    };

    Cached<BooksKey, Books> books;
    Cached<YearKey, QList<MonthRow>> year;
};

HomeView::HomeView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
    , m_month(Day::today().firstOfMonth())
    , m_caches(std::make_unique<Caches>())
{
    auto* scroll = new QScrollArea;
    scroll->setAccessibleName(Screens::title(Screen::vorra));
    // No stop of the Tab key, which would say only the screen's name: the keys go from control to
    // control, and the page scrolls to each. A click on the page lets the arrows and Page keys
    // scroll it.
    scroll->setFocusPolicy(Qt::ClickFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // headerControls() also sets m_previous, m_thisMonth and m_next, and refresh() uses the last
    // two, so the header has to be built before the first refresh.
    m_header = new PageHeader(
        m_month.formatted(u"MMMM yyyy"), u"What went into the vorra, and what came out"_s, headerControls());
    column->addWidget(m_header);

    auto* stack = new MeasuredColumn;
    stack->setContentsMargins(24, 0, 24, 30);
    stack->setSpacing(18);
    m_ledger = new MonthLedger;
    stack->addWidget(m_ledger);

    // Two columns under the ledger: who owes and the year strip on the left, the latest slips and
    // the loose ends on the right, the first steps across both. The right column is 300 wide, or as
    // wide as the longest line of the loose ends needs ("3 billable expenses to re-bill" and their
    // amount), so that no line is cut short; both rows keep to it, so their edges line up.
    auto* columns = new QGridLayout;
    columns->setHorizontalSpacing(16);
    columns->setVerticalSpacing(stack->spacing());
    columns->setColumnStretch(0, 1);
    columns->setColumnMinimumWidth(1, 300);
    m_waiting = new WaitingOnCard(m_model);
    m_slips = new LatestSlips(m_model);
    // As wide as the column, whatever width its own lines would ask for.
    m_slips->setSizePolicy(QSizePolicy::Ignored, m_slips->sizePolicy().verticalPolicy());
    columns->addWidget(m_waiting, 0, 0, Qt::AlignTop);
    columns->addWidget(m_slips, 0, 1, Qt::AlignTop);

    m_firstSteps = new FirstSteps(m_model);
    // A hidden widget takes no room in the grid, so the row between the two others closes up until
    // refresh() shows the card.
    m_firstSteps->hide();
    columns->addWidget(m_firstSteps, 1, 0, 1, 2);

    m_yearStrip = new YearStrip;
    connect(m_yearStrip, &YearStrip::monthChosen, this, &HomeView::setMonth);
    m_looseEnds = new LooseEnds(m_model);
    // With the Minimum policy the size hint is the least width, which is how this card can push
    // the column beyond 300.
    m_looseEnds->setSizePolicy(QSizePolicy::Minimum, m_looseEnds->sizePolicy().verticalPolicy());
    columns->addWidget(m_yearStrip, 2, 0, Qt::AlignTop);
    columns->addWidget(m_looseEnds, 2, 1, Qt::AlignTop);
    stack->addLayout(columns);
    stack->addStretch(1);
    column->addLayout(stack);

    scroll->setWidget(page);
    fitPageToView(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // refresh() writes to the widgets made above, so it has to stay after them. It is called
    // directly here, which gives the screen its content before it is first shown.
    bind();
    refresh();
}

// Defined here, where Caches is complete: the unique_ptr needs the full type to delete it, and the
// header only declares it.
HomeView::~HomeView() = default;

// The box is returned without a parent, and the constructor hands it to the page header.
QWidget* HomeView::headerControls()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_previous = new VorraButton(VorraButton::Kind::quiet, {});
    m_previous->setObjectName(u"previousMonth"_s);
    m_previous->setSymbol(u"chevron.left"_s);
    m_previous->setToolTip(u"Previous month"_s);
    // The button has no text, only a symbol, so its name has to be set separately.
    m_previous->setAccessibleName(u"Previous month"_s);
    connect(m_previous, &QAbstractButton::clicked, this, &HomeView::showPreviousMonth);

    m_thisMonth = new VorraButton(VorraButton::Kind::quiet, u"This month"_s);
    m_thisMonth->setObjectName(u"thisMonth"_s);
    connect(m_thisMonth, &QAbstractButton::clicked, this, &HomeView::showThisMonth);

    m_next = new VorraButton(VorraButton::Kind::quiet, {});
    m_next->setObjectName(u"nextMonth"_s);
    m_next->setSymbol(u"chevron.right"_s);
    m_next->setToolTip(u"Next month"_s);
    m_next->setAccessibleName(u"Next month"_s);
    connect(m_next, &QAbstractButton::clicked, this, &HomeView::showNextMonth);

    auto* expense = new VorraButton(VorraButton::Kind::secondary, u"Expense"_s);
    expense->setObjectName(u"newExpense"_s);
    expense->setSymbol(u"plus"_s);
    connect(expense, &QAbstractButton::clicked, this, [this] { ExpenseActions::newExpense(m_model, false); });
    auto* invoice = new VorraButton(VorraButton::Kind::primary, u"Invoice"_s);
    invoice->setObjectName(u"newInvoice"_s);
    invoice->setSymbol(u"plus"_s);
    connect(
        invoice, &QAbstractButton::clicked, this, [this] { DocumentActions::newDocument(m_model, DocKind::invoice); });

    // The casts give the list a single element type. Its order is the order on screen, with the
    // rule between the month buttons and the two that create something.
    for (QWidget* w :
        { static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_thisMonth), static_cast<QWidget*>(m_next),
            static_cast<QWidget*>(new VerticalRule), static_cast<QWidget*>(expense), static_cast<QWidget*>(invoice) })
        row->addWidget(w, 0, Qt::AlignVCenter);
    return box;
}

void HomeView::bind()
{
    connect(&OpenBooks::of(m_model), &OpenBooks::libChanged, this, &HomeView::requestRefresh);
    connect(&ScreenState::of(m_model), &ScreenState::screenChanged, this, &HomeView::screenChanged);
    // Starts from the screen shown now, so that a signal arriving while this screen is already up
    // is not taken for an entry.
    m_entered = ScreenState::of(m_model).screen() == Screen::vorra;
}

void HomeView::screenChanged()
{
    const bool entered = ScreenState::of(m_model).screen() == Screen::vorra;
    // Only a change from another screen to this one resets the month. A signal that comes while
    // this screen stays up keeps the month the person chose.
    if (entered && !m_entered && m_month != Day::today().firstOfMonth()) {
        m_month = Day::today().firstOfMonth();
        refresh(); // before the screen is first drawn again
    }
    m_entered = entered;
}

void HomeView::setMonth(const Day& month)
{
    // A day stands for its whole month: 17 March becomes 1 March, and another day of the month
    // already shown changes nothing. Keeping m_month on a first day is what lets the comparisons
    // elsewhere use it directly.
    const Day first = month.firstOfMonth();
    if (first == m_month)
        return;
    m_month = first;
    refresh();
}

void HomeView::showPreviousMonth()
{
    setMonth(m_month.addingMonths(-1));
}

void HomeView::showNextMonth()
{
    // Stops at the current month, the same limit refresh() uses to enable the button. setMonth
    // itself has no such limit.
    if (m_month < Day::today().firstOfMonth())
        setMonth(m_month.addingMonths(1));
}

void HomeView::showThisMonth()
{
    setMonth(Day::today().firstOfMonth());
}

// Runs in two stages: first the stale caches are filled, then every card gets its values, whether
// or not they changed. The cards can therefore be given the same content again.
void HomeView::refresh()
{
    const Library& lib = OpenBooks::of(m_model).lib();
    const quint64 revision = OpenBooks::of(m_model).revision();
    const Day today = Day::today();
    std::optional<Reports> reports;
    // Builds the Reports on first use and shares it between the two caches below. When both keys
    // match, as when stepping within one financial year, none is built.
    auto calculator = [&]() -> const Reports& {
        if (!reports)
            reports.emplace(lib, today, m_model.documentFigures());
        return *reports;
    };

    const Caches::BooksKey booksKey { revision, today };
    if (m_caches->books.key != booksKey) {
        Caches::Books& b = m_caches->books.value;
        b.waiting = WaitingOnCard::rowsOf(lib, today, m_model.documentFigures());
        b.outstanding = calculator().outstanding();
        b.slips = LatestSlips::entriesOf(lib);
        b.ends = LooseEnds::countsOf(calculator(), m_model.openBankCount());
        b.firstStepsWanted = FirstSteps::wanted(lib);
        b.steps = b.firstStepsWanted ? FirstSteps::stepsOf(lib) : QList<FirstSteps::Step>();
        // Stored after the values, so a calculation that throws does not leave half-filled ones
        // marked as current.
        m_caches->books.key = booksKey;
    }
    // The year follows the month shown, not today. Only one year is kept, so going back and forth
    // between two financial years works the rows out each time.
    const FinancialYear year = lib.fy(m_month);
    const Caches::YearKey yearKey { revision, year };
    if (m_caches->year.key != yearKey) {
        m_caches->year.value = calculator().months(year, IncomeBasis::accrual);
        m_caches->year.key = yearKey;
    }

    const QString currency = lib.business.homeCurrency;
    const Caches::Books& b = m_caches->books.value;
    const Day thisMonth = today.firstOfMonth();
    m_header->titleLabel()->setTextIfChanged(m_month.formatted(u"MMMM yyyy"));
    // If today is 17 May and April is shown, both buttons are available; on May the first is
    // hidden and Next is disabled.
    m_thisMonth->setVisible(m_month != thisMonth);
    m_next->setEnabled(m_month < thisMonth);

    // Figures count from the ones shown only within the same books.
    if (m_shownLoad != OpenBooks::of(m_model).loadCount())
        m_ledger->forgetFigures();
    m_shownLoad = OpenBooks::of(m_model).loadCount();
    // These figures have no entry in m_caches; they are asked for on each refresh, as they depend
    // on the month shown as well as the books.
    m_ledger->setFigures(m_model.bookFigures().month(m_month, today), lib.business);
    m_waiting->setContent(b.waiting, MoneyFormat::string(b.outstanding, Currency::of(currency)));
    m_slips->setEntries(b.slips);
    m_firstSteps->setVisible(b.firstStepsWanted);
    // When the card is not wanted the cached list is empty, and passing it on would only clear the
    // hidden card's rows.
    if (b.firstStepsWanted)
        m_firstSteps->setSteps(b.steps);
    m_yearStrip->setYear(year, m_caches->year.value, m_month, today, currency);
    m_looseEnds->setCounts(b.ends, currency);
}
