/*
 * Builds the list column and passes the choices made in it to the shared state. The handlers write
 * to ScreenState or Selection, and refresh() reads that state back into the title, the pickers,
 * the rows and the footer. A choice made elsewhere, such as a linked document opened from the
 * header, therefore shows here in the same way once refresh() runs.
 */
#include "DocList.h"

#include "DocListModel.h"
#include "DocListView.h"
#include "DocRowDelegate.h"
#include "Pieces/Surfaces.h"

#include "Accessibility/Accessible.h"
#include "Accessibility/AccessibleRows.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "Focus/SelectedRowInView.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Members are initialised in the order the class declares them, and m_inView is built from m_view,
// so m_view has to stay declared before it.
DocList::DocList(AppModel& model, QWidget* parent)
    : ListColumn({ .width = kWidth, .side = 16 }, parent)
    , m_model(model)
    , m_new(new VorraButton(VorraButton::Kind::quiet, QString()))
    , m_kinds(new SegmentPicker)
    , m_search(new SearchField(u"Client, number, reference"_s))
    , m_filters(new SegmentPicker)
    , m_rows(new DocListModel(model, this))
    , m_delegate(new DocRowDelegate(this))
    , m_view(new DocListView)
    , m_inView(new SelectedRowInView(m_view))
    , m_nothing(new ThemedLabel(u"Nothing here."_s, Theme::Typo::body(), Theme::ink3))
    , m_footer(new OwedFooter)
{
    setObjectName(u"docList"_s);
    m_rows->setObjectName(u"docListModel"_s);
    m_new->setSymbol(u"plus"_s);
    m_new->setObjectName(u"newDocument"_s);
    Accessible::setName(m_search, u"Search documents"_s);
    connect(m_new, &QPushButton::clicked, this,
        [this] { DocumentActions::newDocument(m_model, ScreenState::of(m_model).docKind()); });

    // A segment's index is the kind's position in allCases(), which the handler below and
    // refresh() both rely on.
    QStringList kinds;
    for (DocKind kind : allCases<DocKind>())
        kinds.append(plural(kind));
    m_kinds->setItems(kinds);
    m_kinds->setObjectName(u"docKinds"_s);
    m_kinds->setAccessibleName(u"Kind"_s);
    connect(m_kinds, &SegmentPicker::selectionChosen, this, [this](int index) {
        if (index < 0 || index >= allCases<DocKind>().size())
            return;
        ScreenState::of(m_model).setDocKind(allCases<DocKind>().at(index));
        // The filter picker is hidden for kinds other than invoices, so a filter left set could
        // not be seen or changed there. The selection is cleared next, as it belongs to the kind
        // being left.
        ScreenState::of(m_model).setDocFilter(DocFilter::all);
        Selection::of(m_model).setSelectedDoc(std::nullopt);
    });

    m_search->setObjectName(u"docSearch"_s);
    connect(m_search, &SearchField::textEdited, this,
        [this](const QString& text) { ScreenState::of(m_model).setDocSearch(text); });

    QStringList filters;
    for (DocFilter filter : DocFilters::all())
        filters.append(DocFilters::title(filter));
    m_filters->setItems(filters);
    m_filters->setObjectName(u"docFilters"_s);
    m_filters->setAccessibleName(u"Show"_s);
    connect(m_filters, &SegmentPicker::selectionChosen, this, [this](int index) {
        if (index >= 0 && index < DocFilters::all().size())
            ScreenState::of(m_model).setDocFilter(DocFilters::all().at(index));
    });

    setNewButton(m_new);
    addControl(m_kinds, Qt::AlignLeft);
    addControl(m_search);
    addControl(m_filters, Qt::AlignLeft);

    m_view->setModel(m_rows);
    m_view->setItemDelegate(m_delegate);
    m_view->setObjectName(u"docRows"_s);
    connect(m_view, &DocListView::rowPressed, this, [this](int row) {
        if (row >= 0 && row < m_rows->documents().size())
            Selection::of(m_model).setSelectedDoc(m_rows->documents().at(row).id);
    });
    connect(m_view, &DocListView::stepped, this, &DocList::move);

    m_nothing->setObjectName(u"docListEmpty"_s);
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_footer->setObjectName(u"owedFooter"_s);
    setList(m_view, m_nothing);
    setFooter(m_footer);
    refresh();
}

void DocList::refresh()
{
    const DocKind kind = ScreenState::of(m_model).docKind();
    titleLabel()->setTextIfChanged(plural(kind));
    // A credit note is started from an existing document, through Command::creditNote in
    // DocHeader, so it gets no New button here.
    const bool makes = kind != DocKind::creditNote;
    m_new->setVisible(makes);
    m_new->setToolTip(u"New "_s + title(kind).toLower());
    Accessible::rename(m_new, u"New "_s + title(kind));
    m_kinds->setSelection(int(allCases<DocKind>().indexOf(kind)));
    m_search->setText(ScreenState::of(m_model).docSearch());
    m_filters->setVisible(kind == DocKind::invoice);
    m_filters->setSelection(int(DocFilters::all().indexOf(ScreenState::of(m_model).docFilter())));

    // The rows come first: rowOf(), rowCount() and owed() below answer from them.
    m_rows->refresh();
    m_delegate->setSelectedID(Selection::of(m_model).selectedDoc());
    // The keyboard moved with the selection: said as the row it is on, which comes into view.
    if (Selection::of(m_model).selectedDoc() != m_announced) {
        // Noted at once, so later refreshes with the same choice neither scroll nor speak, for
        // instance while a draft is being edited. With the choice cleared, rowOf() gives -1 and
        // nothing is said.
        m_announced = Selection::of(m_model).selectedDoc();
        m_inView->follow();
        const int row = m_rows->rowOf(m_announced);
        if (row >= 0)
            AccessibleRowList::announce(m_view, row);
    }
    showEmpty(m_rows->rowCount() == 0);
    // A changed selection alters no model data, so no model signal asks the rows to repaint; this
    // does.
    m_view->viewport()->update();

    // The sum is already in the home currency, which is why it is formatted in that. At zero or
    // below the footer is hidden.
    const qint64 owed = kind == DocKind::invoice ? m_rows->owed() : 0;
    m_footer->setVisible(owed > 0);
    if (owed > 0)
        m_footer->setAmount(MoneyFormat::string(owed, OpenBooks::of(m_model).lib().home()));
}

void DocList::move(int step)
{
    const DocumentRows& shown = m_rows->documents();
    if (shown.isEmpty())
        return;
    // With no listed selection current is -1, so a step either way lands on row 0: -1 + 1 = 0, and
    // -1 - 1 = -2 is clamped to 0. On the last of five rows, 4 + 1 = 5 is clamped to 4. The return
    // above keeps out an empty list, whose upper bound of -1 would lie below the lower one, which
    // std::clamp does not allow.
    const int current = m_rows->rowOf(Selection::of(m_model).selectedDoc());
    const int next = std::clamp(current + step, 0, int(shown.size()) - 1);
    Selection::of(m_model).setSelectedDoc(shown.at(next).id);
    m_view->scrollTo(m_rows->index(next), QAbstractItemView::EnsureVisible);
}

OwedFooter::OwedFooter(QWidget* parent)
    : QWidget(parent)
    , m_amount(new ThemedLabel(QString(), Theme::Typo::amountStrong(), Theme::ink))
{
    auto* column = new QVBoxLayout(this);
    // Without margins here the hairline runs the full width of the footer; the text row has its
    // own inset.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Hairline(Qt::Horizontal));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(18, 10, 18, 10);
    row->addWidget(new ThemedLabel(u"Owed on these"_s, Theme::Typo::small(), Theme::ink2));
    row->addStretch(1);
    row->addWidget(m_amount);
    column->addLayout(row);
}

void OwedFooter::setAmount(const QString& text)
{
    m_amount->setTextIfChanged(text);
}

QString OwedFooter::amountText() const
{
    return m_amount->text();
}
