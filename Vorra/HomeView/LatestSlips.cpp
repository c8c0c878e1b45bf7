/*
 * Picks the newest expenses from the library, turns them into ready-made text and shows each as a
 * slip that leads to its expense. entriesOf touches no widget, so its result can be kept by the
 * caller and passed to setEntries, which rebuilds the slips only if an entry differs. Pressing a
 * slip selects the expense and switches to the expenses screen. With no entries, a hint about
 * dropping receipts takes their place.
 */
#include "LatestSlips.h"

#include "Views/ScreenPieces.h"

#include "Accessibility/Pressable.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Pieces/CategoryMark.h"
#include "Pieces/FitLabel.h"
#include "Pieces/Slip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Presses/FacePress.h"
#include "Theme/Shapes.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A slip that opens its expense when pressed.
class SlipButton : public Slip, public Pressable {
public:
    explicit SlipButton(std::function<void()> action)
        : Slip(Edge::torn)
        , m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // FacePress is given press(), the same method that Pressable offers, so both ways of
        // pressing end in m_action.
        new FacePress(this, [this] { press(); });
    }

    void press() override { m_action(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The slip is painted first so that the focus ring lies over it.
        Slip::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring's box reaches 2 beyond the slip on each side: a slip of 200 by 50 gets a box of
        // 204 by 54.
        Shapes::strokeInside(p, slipRect().adjusted(-2, -2, 2, 2), 6, Theme::color(Theme::coin, this), 1.5);
    }

private:
    std::function<void()> m_action;
};

// Newer: a later date, or on the same date a record made later.
bool newer(const Expense& a, const Expense& b)
{
    if (a.date != b.date)
        return a.date > b.date;
    // Two expenses with the same date and creation time are not newer than each other, which is
    // what lets entriesOf keep them in the library's order.
    return a.createdAt > b.createdAt;
}

} // namespace

LatestSlips::LatestSlips(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_list(new QVBoxLayout)
{
    setObjectName(u"latestSlips"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new ThemedLabel(u"Latest slips"_s, Theme::Typo::heading(), Theme::ink));
    header->addStretch(1);
    auto* all = new VorraButton(VorraButton::Kind::quiet, u"All"_s);
    all->setObjectName(u"allExpenses"_s);
    connect(all, &QAbstractButton::clicked, this, [this] { ScreenState::of(m_model).setScreen(Screen::expenses); });
    header->addWidget(all);
    column->addLayout(header);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    column->addLayout(m_list);
    column->addStretch(1);
}

QList<LatestSlips::Entry> LatestSlips::entriesOf(const Library& library)
{
    // The newest few in one pass; an expense equal to one already kept goes after it, as a stable
    // sort of the whole list would put it.
    QList<const Expense*> newest;
    // Keeps a short list sorted from newest to oldest. If maxSlips were 3 and days 9, 7 and 5 were
    // kept, day 8 would go in before 7 and push 5 out, while day 4 would find no place and be
    // skipped.
    for (const Expense& expense : library.expenses) {
        const auto at
            = std::find_if(newest.begin(), newest.end(), [&](const Expense* kept) { return newer(expense, *kept); });
        if (at == newest.end() && newest.size() >= maxSlips)
            continue;
        // While the list is not full, the end is a valid place too, and an older expense is
        // appended there. The pointers refer into library.expenses and are used only within this
        // call; the entries below copy what they need.
        newest.insert(at, &expense);
        if (newest.size() > maxSlips)
            newest.removeLast();
    }

    QList<Entry> entries;
    for (const Expense* e : std::as_const(newest)) {
        // An expense whose category is not found still gets a slip, with a stand-by symbol and
        // colour.
        const std::optional<Category> category = library.category(e->categoryID);
        // The date and amount are stored as the text shown, so an edit that alters none of these
        // fields leaves the entry equal and the slips untouched.
        entries.append({ e->id, e->vendor.isEmpty() ? u"Untitled"_s : e->vendor, e->date.formatted(u"d MMM"),
            MoneyFormat::string(e->amount, Currency::of(e->currency)), category ? category->symbol : u"tray"_s,
            category ? category->colorHex : u"7D7466"_s });
    }
    return entries;
}

void LatestSlips::setEntries(const QList<Entry>& entries)
{
    // m_built lets the first call through even when both lists are empty; without it the hint for
    // empty books would not be made.
    if (m_built && entries == m_entries)
        return;
    m_entries = entries;
    m_built = true;
    rebuild();
}

void LatestSlips::rebuild()
{
    ScreenPieces::clear(m_list);
    if (m_entries.isEmpty()) {
        auto* slip = new Slip(Slip::Edge::torn);
        auto* text = new ThemedLabel(
            u"Drop a receipt anywhere in this window and Vorra reads the vendor, date, total and tax."_s,
            Theme::Typo::small(), Theme::ink2);
        text->setWordWrap(true);
        slip->contentLayout()->addWidget(text);
        m_list->addWidget(slip);
        return;
    }
    for (const Entry& entry : std::as_const(m_entries)) {
        // The id is copied into the action, so the slip does not depend on m_entries staying as it
        // is.
        const QUuid id = entry.id;
        auto* slip = new SlipButton([this, id] {
            // The expense is selected before the screen changes, so the expenses screen comes up
            // with it already chosen.
            Selection::of(m_model).setSelectedExpense(id);
            ScreenState::of(m_model).setScreen(Screen::expenses);
        });
        slip->setObjectName(u"slip"_s);
        // Joins the three texts of the slip into one name, since the whole slip acts as a single
        // button.
        slip->setAccessibleName(entry.vendor + u", "_s + entry.date + u", "_s + entry.amount);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new CategoryMark(entry.symbol, entry.colorHex, 22));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* vendor = new FitLabel(Theme::Typo::bodyStrong(), Theme::ink, 1);
        vendor->setText(entry.vendor);
        texts->addWidget(vendor);
        texts->addWidget(new ThemedLabel(entry.date, Theme::Typo::small(), Theme::ink3));
        // The texts take all spare width, which pushes the amount to the right edge.
        row->addLayout(texts, 1);
        row->addWidget(new ThemedLabel(entry.amount, Theme::font(12, QFont::Medium, Theme::Design::mono), Theme::ink));
        slip->contentLayout()->addLayout(row);
        m_list->addWidget(slip);
    }
}
