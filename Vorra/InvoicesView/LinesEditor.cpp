/*
 * Shows a draft's lines with the buttons that add to them and the totals beneath. Rows, buttons
 * and menu write to the stored draft through m_draft or DocumentActions, and refresh() then shows
 * whatever draft it is handed. Rows are made again only when the line ids, their order or the
 * regime differ from those last built; otherwise they are updated in place, so a box being typed
 * in survives. The actions that add a line raise m_focusNewLine before the change, and keepFocus()
 * takes it down at the end of the next rebuild to place the keyboard.
 */
#include "LinesEditor.h"
#include "AppModel/OpenBooks.h"

#include "Accessibility/Accessible.h"
#include "AppModel/Question.h"
#include "DocTexts.h"
#include "Fields/ThemedLineEdit.h"
#include "LineRow.h"
#include "Pieces/Surfaces.h"
#include "Presses/ButtonKeys.h"
#include "TotalsColumn.h"
#include "Views/TabOrder.h"

#include "AppModel/DocumentActions.h"
#include "Books/Expenses.h"
#include "Fields/PullDown.h"
#include "Pieces/Kicker.h"
#include "Pieces/SymbolButton.h"
#include "Pieces/VorraButton.h"
#include "Tax/IndianState.h"
#include "Tax/TaxRegime.h"
#include "Theme/PlainText.h"
#include "Theme/Shapes.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The rounded panel behind the line rows.
class LinesCard : public QWidget {
public:
    // Without margins or spacing the rows and hairlines reach the card's edges. The minimum height
    // keeps a strip of the panel in sight when the draft has no lines.
    explicit LinesCard(QWidget* parent = nullptr)
        : QWidget(parent)
        , m_column(new QVBoxLayout(this))
    {
        setObjectName(u"linesCard"_s);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        setMinimumHeight(12);
    }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF box(rect());
        // The fill goes first, so that the outline, drawn inside the same box, lies over it.
        Shapes::fillRounded(p, box, Theme::Radius::card, Theme::color(Theme::panel, this));
        Shapes::strokeInside(p, box, Theme::Radius::card, Theme::color(Theme::rule, this), 1);
    }

private:
    QVBoxLayout* m_column;
};

namespace {

// Only the name and the price count: a line with just a detail, a unit or a tax rate is still
// blank, and addFromCatalogue() drops it.
bool isBlankLine(const Line& line)
{
    return line.name.isEmpty() && line.priceMinor == 0;
}

} // namespace

// Shared by refresh() and by the actions that give a new line its tax rate, so that a line added
// to an untaxed draft starts at rate 0.
bool LinesEditor::taxes(const Business& business, const Document& draft)
{
    return chargesTax(business.regime) && !chargesNoTax(draft.supply);
}

LinesEditor::LinesEditor(const DraftHandle& draft, DocKind kind, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_billable(new VorraButton(VorraButton::Kind::quiet, QString()))
    , m_catalogue(new PullDown(Theme::Typo::body()))
    , m_addLine(new VorraButton(VorraButton::Kind::quiet, u"Line"_s))
    , m_card(new LinesCard)
    , m_totals(new TotalsColumn)
{
    setObjectName(u"linesEditor"_s);
    Q_UNUSED(kind);
    m_billable->setObjectName(u"addBillable"_s);
    connect(m_billable, &QPushButton::clicked, this, &LinesEditor::addBillableExpenses);
    m_catalogue->setObjectName(u"fromCatalogue"_s);
    m_catalogue->setText(u"From Catalogue"_s);
    // The menu is made once, empty; rebuildCatalogue() clears and refills this same object.
    m_catalogue->setMenu(new QMenu(m_catalogue));
    m_addLine->setObjectName(u"addLine"_s);
    m_addLine->setSymbol(u"plus"_s);
    connect(m_addLine, &QPushButton::clicked, this, &LinesEditor::addBlankLine);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new Kicker(u"Lines"_s, Theme::ink3), 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_billable, 0, Qt::AlignVCenter);
    header->addWidget(m_catalogue, 0, Qt::AlignVCenter);
    header->addWidget(m_addLine, 0, Qt::AlignVCenter);

    // The choice is not kept here: it goes into the draft, and the totals get it back at the next
    // refresh().
    connect(m_totals, &TotalsColumn::roundOffToggled, this,
        [this](bool on) { m_draft.change([on](Document& d) { d.roundOff = on; }); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(header);
    column->addWidget(m_card);
    column->addWidget(m_totals);
}

QList<QWidget*> LinesEditor::lineMakers() const
{
    return { m_billable, m_catalogue, m_addLine };
}

// The rows must match the draft's lines one for one before the loop that fills them, because it
// takes each row by its line's index.
void LinesEditor::refresh(const Document& draft)
{
    const Library& library = OpenBooks::of(m_draft.model()).lib();
    const Business& business = library.business;
    const DocTotals totals = DocMath::totals(draft);
    const bool india = business.isIndia();
    const bool taxed = taxes(business, draft);

    // A draft without a client gets an empty list, which also hides the button.
    const QList<Expense> unbilled = draft.clientID ? unbilledExpenses(library, draft.clientID) : QList<Expense>();
    const qsizetype count = unbilled.size();
    m_billable->setVisible(count > 0 && draft.kind == DocKind::invoice);
    if (count > 0) {
        // One expense gives "Add 1 billable expense", three give "Add 3 billable expenses".
        const QString title
            = u"Add "_s + QString::number(count) + u" billable expense"_s + (count == 1 ? u""_s : u"s"_s);
        if (m_billable->text() != title)
            m_billable->setText(title);
    }
    m_catalogue->setVisible(!library.items.isEmpty());
    rebuildCatalogue(library, draft.currency);

    QList<QUuid> ids;
    ids.reserve(draft.lines.size());
    for (const Line& line : draft.lines)
        ids.append(line.id);
    // The ids are compared in order, so adding, removing or moving a line makes the rows again,
    // while a new name or price does not. The regime counts too, as a row takes it only when it is
    // constructed.
    if (ids != m_rowIDs || india != m_rowsIndia)
        rebuildRows(draft, india);
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const Line& line = draft.lines.at(i);
        // The totals of the first line with this id.
        const qsizetype first = ids.indexOf(line.id);
        // With ids A, B, A the third row looks up position 0 and shows the first A's totals. An
        // edit made in that row also reaches the first A, since the edit callback stops at the
        // first match.
        const LineTotals& lineTotals = totals.lines.value(first < 0 ? 0 : first);
        m_rows.at(i)->refresh(line, draft.supply, draft.currency, taxed, lineTotals);
    }

    // A place of supply that yields no state counts as not utgst.
    const std::optional<IndianState> state = IndianState::of(draft.placeOfSupply);
    m_totals->refresh(draft, totals, taxed, state && state->utgst, business.taxName);
}

const QList<Expense>& LinesEditor::unbilled(const Library& library, const std::optional<QUuid>& client)
{
    if (!m_unbilledKnown || client != m_unbilledClient || !m_expensesSeen.isSharedWith(library.expenses)) {
        m_unbilled = client ? unbilledExpenses(library, client) : QList<Expense>();
        m_unbilledClient = client;
        m_expensesSeen = library.expenses;
        m_unbilledKnown = true;
    }
    return m_unbilled;
}

// Fills m_rows, m_rules and m_rowIDs in step, so that one index serves all three. The rows are
// made without their line's values, which refresh() gives them straight afterwards.
void LinesEditor::rebuildRows(const Document& draft, bool india)
{
    // Where the keyboard is among the rows, before they go.
    qsizetype focusedRow = -1;
    QString focusedControl;
    // Read before the old rows are hidden, since Qt moves the focus away from a widget that is
    // hidden.
    if (QWidget* focus = window()->focusWidget()) {
        for (qsizetype i = 0; i < m_rows.size() && focusedRow < 0; ++i) {
            if (!m_rows.at(i)->isAncestorOf(focus))
                continue;
            focusedRow = i;
            // The focus may be on an unnamed inner widget, so the walk climbs to the nearest one
            // with an object name and stops at the row. If none has a name, keepFocus() falls back
            // to the line's name box.
            for (QWidget* w = focus; w != m_rows.at(i) && focusedControl.isEmpty(); w = w->parentWidget())
                focusedControl = w->objectName();
        }
    }
    const QUuid focusedLine = focusedRow >= 0 ? m_rowIDs.at(focusedRow) : QUuid();

    for (QWidget* widget : std::as_const(m_rows)) {
        // A rebuild can be set off from a control inside one of these rows, whose handler may
        // still be running. deleteLater() keeps the row alive until control is back in the event
        // loop, and hiding it frees its place in the layout meanwhile.
        widget->hide();
        widget->deleteLater();
    }
    for (QWidget* rule : std::as_const(m_rules))
        delete rule;
    m_rows.clear();
    m_rules.clear();
    m_rowIDs.clear();
    for (const Line& line : draft.lines) {
        const QUuid id = line.id;
        // Holds the line's id, not an index or a reference, because lines can move or go while the
        // row stands. If no line has the id any more, nothing is changed.
        auto edit = [this, id](const std::function<void(Line&)>& change) {
            m_draft.change([&](Document& d) {
                for (Line& candidate : d.lines) {
                    if (candidate.id == id) {
                        change(candidate);
                        return;
                    }
                }
            });
        };
        auto* row = new LineRow(india, edit, [this, id] { removeLine(id); });
        // The name is looked up when the question is put together, so it is the one the draft
        // holds then and not the one it had when the row was made.
        ButtonKeys::askFirst(row->removeButton(), confirming(m_draft.model(), [this, id] {
            const std::optional<Document> shown = m_draft.read();
            QString name;
            for (const Line& shownLine : shown ? shown->lines : QList<Line>()) {
                if (shownLine.id == id)
                    name = shownLine.name;
            }
            return Question { name.isEmpty() ? u"Remove this line?"_s
                                             : u"Remove the line \u201c"_s + name + u"\u201d?"_s,
                QString(), u"Remove Line"_s };
        }));
        auto* rule = new Hairline(Qt::Horizontal);
        m_card->column()->addWidget(row);
        m_card->column()->addWidget(rule);
        // Read one after another, the lines' boxes share their names: each line says which it is.
        Accessible::nameRow(row, u"Line "_s + QString::number(m_rows.size() + 1));
        m_rows.append(row);
        m_rules.append(rule);
        m_rowIDs.append(id);
        // Shown now, so that in a visible card the row can take the keyboard from keepFocus()
        // below.
        row->show();
    }
    m_rowsIndia = india;
    // The lines are read where they stand, before the totals; the buttons above them, which add
    // lines, come after the draft's last field.
    TabOrder::placeBefore(QList<QWidget*>(m_rows.begin(), m_rows.end()), m_totals);
    keepFocus(focusedRow, focusedLine, focusedControl);
}

void LinesEditor::keepFocus(qsizetype row, const QUuid& line, const QString& control)
{
    // Taken down at every call, so that one added line moves the keyboard once and later rebuilds
    // go by the old place again.
    const bool added = std::exchange(m_focusNewLine, false);
    // The keyboard was outside the rows and no line was added, so it stays where it is.
    if (row < 0 && !added)
        return;
    if (m_rows.isEmpty()) {
        m_addLine->setFocus(Qt::TabFocusReason); // shows its focus ring
        return;
    }
    qsizetype target = m_rows.size() - 1;
    QString name = u"lineName"_s;
    if (!added) {
        const qsizetype same = m_rowIDs.indexOf(line);
        // With three lines, removing the one at index 1 leaves two: the id is not found, and
        // min(1, 1) picks the line that moved up. Removing index 2 gives min(2, 1), the new last
        // line.
        target = same >= 0 ? same : std::min(row, target);
        // The neighbour of a removed line is not removed with the same key.
        if (!control.isEmpty() && control != u"removeLine"_s)
            name = control;
    }
    // The new row may lack the old control, as when the regime changed; its name field then takes
    // the keyboard.
    QWidget* box = m_rows.at(target)->findChild<QWidget*>(name);
    (box ? box : m_rows.at(target)->nameField())->setFocus(Qt::OtherFocusReason);
}

// The titles carry prices in the draft's currency, so a change of currency alone also rebuilds the
// menu. When ids and titles are the same as last time, the menu is left as it is.
void LinesEditor::rebuildCatalogue(const Library& library, const QString& currency)
{
    QList<QPair<QUuid, QString>> shown;
    for (const CatalogItem& item : library.items)
        shown.append({ item.id, item.name + u" · "_s + DocTexts::money(item.priceMinor, currency) });
    if (shown == m_catalogueShown)
        return;
    QMenu* menu = m_catalogue->menu();
    menu->clear();
    for (const auto& [id, title] : std::as_const(shown)) {
        const QUuid itemID = id;
        // The item is looked up again by id when chosen, since a changed tax rate, unit or detail
        // does not alter the title and so does not rebuild the menu. An item gone from the library
        // adds nothing.
        connect(menu->addAction(escapeMnemonic(title)), &QAction::triggered, this, [this, itemID] {
            for (const CatalogItem& item : OpenBooks::of(m_draft.model()).lib().items) {
                if (item.id == itemID) {
                    addFromCatalogue(item);
                    return;
                }
            }
        });
    }
    m_catalogueShown = shown;
}

void LinesEditor::addBlankLine()
{
    // Raised before the change, so that a refresh set off by the change already finds it.
    m_focusNewLine = true;
    const Business& business = OpenBooks::of(m_draft.model()).lib().business;
    m_draft.change([&business](Document& d) {
        d.lines.append(Line(QString(), 1000, 0, taxes(business, d) ? business.defaultTaxBP : 0));
    });
}

void LinesEditor::addFromCatalogue(const CatalogItem& item)
{
    const Business business = OpenBooks::of(m_draft.model()).lib().business;
    const std::optional<Document> draft = m_draft.read();
    // Leaves before m_focusNewLine is raised, so that no later rebuild moves the keyboard for a
    // line that was not added.
    if (!draft)
        return;
    Line line(item.name, 1000, item.priceMinor, taxes(business, *draft) ? item.taxBP : 0);
    line.hsn = item.hsn;
    line.unit = item.unit;
    line.detail = item.detail;
    m_focusNewLine = true;
    m_draft.change([&line](Document& d) {
        // Blank lines go first, so a catalogue item takes the place of an untouched line instead
        // of standing below it.
        d.lines.removeIf(isBlankLine);
        d.lines.append(line);
    });
}

void LinesEditor::addBillableExpenses()
{
    // The button goes once every expense is on the draft: the keyboard goes to the last line added
    // rather than on to "From Catalogue", where a space would open its menu.
    m_focusNewLine = true;
    DocumentActions::addBillableExpenses(m_draft.model(), m_draft.id());
}

// Only the draft is changed here; the row goes when refresh() finds the id missing.
void LinesEditor::removeLine(const QUuid& lineID)
{
    DocumentActions::removeDraftLine(m_draft.model(), m_draft.id(), lineID);
}
