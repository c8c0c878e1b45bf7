#pragma once

// The places the key census visits, each as a person comes to it on the demo books: an open record
// of each kind, a document of each kind in each state it takes, each tab of the clients, bank and
// reports screens, each sheet and a new record of each kind. The census walks them; the test of
// the ways in types into their boxes.

#include "KeyCensus.h"
#include "Views/RecordEditor.h"

#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/Sheet.h"
#include "ClientsView/ClientsView.h"
#include "ReportsView/ReportContext.h"
#include "ReportsView/ReportTabs.h"

#include <optional>

namespace {

namespace CensusPlaces {

using Place = KeyCensus::Place;

// Whether the main window shows a widget of the name.
bool showing(KeyCensus& t, const QString& name)
{
    for (QWidget* widget : t.window()->findChildren<QWidget*>(name)) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

QWidget* shown(KeyCensus& t, const QString& name, const QString& missing)
{
    return showing(t, name) ? t.window() : t.cannot(missing);
}

// The window, when it shows the editor of the name marked as the editor of its kind of record: an
// editor without its mark would be walked as loose controls of its screen, its buttons never
// asked to come after its fields.
QWidget* editorShown(KeyCensus& t, const QString& name, RecordEditor::Edits edits)
{
    for (QWidget* widget : t.window()->findChildren<QWidget*>(name)) {
        if (!widget->isVisible())
            continue;
        return RecordEditor::markOf(widget) == edits ? t.window()
                                                     : t.cannot(u"the editor "_s + name + u" is not marked as one"_s);
    }
    return t.cannot(u"no "_s + name + u" shows"_s);
}

std::optional<QUuid> firstDocument(const Library& library, const std::function<bool(const Document&)>& which)
{
    for (const Document& d : library.documents) {
        if (which(d))
            return d.id;
    }
    return std::nullopt;
}

// An issued invoice in rupees, with a dollar rate set for the sheets that offer to convert.
std::optional<QUuid> issuedInvoice(KeyCensus& t)
{
    // A rate to show, unless the books have one already (the rate a person just typed, when the
    // place opens again on the books as they were left).
    if (t.lib().rates.isEmpty())
        t.model().books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
    return firstDocument(t.lib(), [](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s;
    });
}

// The states a document of the kind takes: an estimate is also accepted or declined.
inline bool takes(DocKind kind, DocState state)
{
    switch (state) {
    case DocState::draft:
    case DocState::issued:
    case DocState::void_:
        return true;
    case DocState::accepted:
    case DocState::declined:
        return kind == DocKind::estimate;
    }
    return false;
}

QString stateName(DocState state)
{
    return state == DocState::void_ ? u"void"_s : rawValue(state);
}

// A document of the kind in the state: the demo books' first, else one made by the program's own
// actions from one a step before it.
std::optional<QUuid> documentIn(KeyCensus& t, DocKind kind, DocState state)
{
    if (const std::optional<QUuid> held
        = firstDocument(t.lib(), [&](const Document& d) { return d.kind == kind && d.state == state; }))
        return held;
    AppModel& model = t.model();
    switch (state) {
    case DocState::draft:
        if (kind == DocKind::creditNote) {
            const std::optional<QUuid> invoice = issuedInvoice(t);
            if (!invoice || DocumentActions::creditNote(model, *invoice, std::nullopt, u"Returned goods"_s))
                return std::nullopt;
            return model.selection().selectedDoc();
        }
        return DocumentActions::newDocument(model, kind, t.lib().clients.first().id).id;
    case DocState::issued:
        if (const std::optional<QUuid> draft = documentIn(t, kind, DocState::draft)) {
            DocumentActions::issue(model, *draft);
            KeyCensus::finish();
        }
        break;
    case DocState::void_:
        if (const std::optional<QUuid> issued = documentIn(t, kind, DocState::issued)) {
            model.confirm = [](const Question&) { return true; };
            DocumentActions::voidDoc(model, *issued);
            model.confirm = [](const Question&) { return false; };
        }
        break;
    case DocState::accepted:
    case DocState::declined:
        if (const std::optional<QUuid> issued = documentIn(t, kind, DocState::issued))
            DocumentActions::setEstimate(model, *issued, state == DocState::accepted);
        break;
    }
    return firstDocument(t.lib(), [&](const Document& d) { return d.kind == kind && d.state == state; });
}

Place documentOpen(DocKind kind, DocState state)
{
    return { u"Invoices, "_s + plural(kind).toLower() + u", "_s + stateName(state) + u" open"_s,
        [kind, state](KeyCensus& t) -> QWidget* {
            const std::optional<QUuid> id = documentIn(t, kind, state);
            if (!id)
                return t.cannot(u"no such document, and none could be made"_s);
            t.model().screenState().setDocKind(kind);
            t.model().screenState().setDocFilter(DocFilter::all);
            t.model().selection().setSelectedDoc(id);
            t.goTo(Screen::invoices);
            if (t.model().selection().selectedDoc() != id)
                return t.cannot(u"the document is not the one chosen"_s);
            return shown(t, u"docDetail"_s, u"no document shows"_s);
        } };
}

Place expenseOpen(ExpenseKind kind)
{
    return { u"Expenses, "_s + rawValue(kind) + u" expense open"_s, [kind](KeyCensus& t) -> QWidget* {
                std::optional<QUuid> id;
                bool withReceipt = false;
                // One with its receipt where there is one, so that the editor shows it.
                for (const Expense& e : t.lib().expenses) {
                    if (e.kind == kind && (!id || (!withReceipt && !e.attachments.isEmpty()))) {
                        id = e.id;
                        withReceipt = !e.attachments.isEmpty();
                    }
                }
                if (!id)
                    return t.cannot(u"the books hold no such expense"_s);
                t.model().selection().setSelectedExpense(id);
                t.goTo(Screen::expenses);
                return editorShown(t, u"expenseEditor"_s, RecordEditor::Edits::expense);
            } };
}

ClientsView* clientsScreen(KeyCensus& t)
{
    t.goTo(Screen::clients);
    return qobject_cast<ClientsView*>(t.screenShown());
}

Place clientsTab(ClientsTab tab)
{
    return { u"Clients, the "_s + ClientsTabs::title(tab) + u" tab with a record open"_s,
        [tab](KeyCensus& t) -> QWidget* {
            switch (tab) {
            case ClientsTab::clients:
                t.model().selection().setSelectedClient(t.lib().clients.first().id);
                t.goTo(Screen::clients);
                return editorShown(t, u"clientEditor"_s, RecordEditor::Edits::client);
            case ClientsTab::catalogue:
                if (ClientsView* view = clientsScreen(t)) {
                    view->setTab(tab);
                    view->setSelectedItem(t.lib().items.first().id);
                    KeyCensus::finish();
                }
                return editorShown(t, u"itemEditor"_s, RecordEditor::Edits::item);
            }
            return nullptr;
        } };
}

QString tabName(BankFilter filter)
{
    switch (filter) {
    case BankFilter::toMatch:
        return u"To match"_s;
    case BankFilter::matched:
        return u"Matched"_s;
    case BankFilter::all:
        return u"All"_s;
    }
    return {};
}

inline Place bankTab(BankFilter filter)
{
    return { u"Bank, the "_s + tabName(filter) + u" tab"_s, [filter](KeyCensus& t) -> QWidget* {
                t.model().screenState().setBankFilter(filter);
                t.goTo(Screen::bank);
                if (t.model().screenState().bankFilter() != filter)
                    return t.cannot(u"the tab did not stay chosen"_s);
                return shown(t, u"bankTabs"_s, u"no bank screen shows"_s);
            } };
}

inline Place reportTab(const ReportTabRow& row)
{
    return { u"Reports, "_s + row.title, [&row](KeyCensus& t) -> QWidget* {
                t.goTo(Screen::reports);
                t.model().screenState().setReportTab(row.id);
                KeyCensus::finish();
                // The tab's report shows, and no other.
                const std::unique_ptr<ReportTabView> made(row.make(t.model()));
                const QByteArrayView kind(made->metaObject()->className());
                int others = 0;
                bool ours = false;
                for (ReportTabView* tabView : t.window()->findChildren<ReportTabView*>()) {
                    if (!tabView->isVisible())
                        continue;
                    if (QByteArrayView(tabView->metaObject()->className()) == kind)
                        ours = true;
                    else
                        ++others;
                }
                return ours && others == 0 ? t.window() : t.cannot(u"the report does not show"_s);
            } };
}

// The sheet of the kind, about a record the demo books hold where the kind is about one; none when
// the books hold nothing it is about.
std::optional<Sheet> sheetAbout(KeyCensus& t, Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
    case Sheet::Kind::creditNote:
    case Sheet::Kind::reminder:
        if (const std::optional<QUuid> invoice = issuedInvoice(t))
            return Sheet { kind, *invoice };
        return std::nullopt;
    case Sheet::Kind::rebill:
        return Sheet::rebill(t.lib().clients.first().id);
    case Sheet::Kind::recurring:
        return Sheet::recurring();
    case Sheet::Kind::exportYear:
        return Sheet::exportYear();
    case Sheet::Kind::onboarding:
        return Sheet::onboarding();
    case Sheet::Kind::rates:
        issuedInvoice(t);
        return Sheet::rates();
    }
    return std::nullopt;
}

// The sheet of the kind about a record the demo books hold, over the home screen.
Place sheetOf(Sheet::Kind kind)
{
    return { u"the sheet "_s + SheetKinds::title(kind), [kind](KeyCensus& t) -> QWidget* {
                t.goTo(Screen::vorra);
                const std::optional<Sheet> sheet = sheetAbout(t, kind);
                return sheet ? t.openSheet(*sheet) : t.cannot(u"the books hold nothing it is about"_s);
            } };
}

// A record just made by the program's action for it, open in its editor as the action left it.
inline QList<Place> newRecords()
{
    QList<Place> places;
    for (const ExpenseKind kind : allCases<ExpenseKind>())
        places.append({ u"a new "_s + rawValue(kind) + u" expense"_s, [kind](KeyCensus& t) {
                           ExpenseActions::newExpense(t.model(), kind == ExpenseKind::mileage);
                           KeyCensus::finish();
                           return editorShown(t, u"expenseEditor"_s, RecordEditor::Edits::expense);
                       } });
    for (const DocKind kind : allCases<DocKind>())
        places.append({ u"a new "_s + title(kind).toLower(), [kind](KeyCensus& t) {
                           DocumentActions::newDocument(t.model(), kind);
                           KeyCensus::finish();
                           return editorShown(t, u"docEditor"_s, RecordEditor::Edits::document);
                       } });
    places.append({ u"a new client"_s, [](KeyCensus& t) {
                       ClientActions::newClient(t.model());
                       KeyCensus::finish();
                       return editorShown(t, u"clientEditor"_s, RecordEditor::Edits::client);
                   } });
    places.append({ u"a new item"_s, [](KeyCensus& t) {
                       if (ClientsView* view = clientsScreen(t)) {
                           view->setTab(ClientsTab::catalogue);
                           view->setSelectedItem(ClientActions::addItem(t.model()).id);
                           KeyCensus::finish();
                       }
                       return editorShown(t, u"itemEditor"_s, RecordEditor::Edits::item);
                   } });
    return places;
}

} // namespace CensusPlaces

} // namespace
