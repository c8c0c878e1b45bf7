/*
 * Shows the clients or the catalogue as a searchable list, with an editor or a placeholder beside
 * it for the selected record. Clicks, tabs and search change a piece of state, and refresh() then
 * rebuilds the whole view from it: first the list, then the pane through refreshPane(). The tab
 * and the selected client live in the app's model and reach the view by signals, while the search
 * and the selected item are the view's own, so their setters call refresh() themselves. At most
 * one of the two editors and the placeholder is held at a time.
 */
#include "ClientsView.h"

#include "AppModel/BookFigures.h"
#include "ClientEditor.h"
#include "ClientListModel.h"
#include "ItemEditor.h"
#include "RecordListView.h"
#include "RecordRowDelegate.h"
#include "Views/ListColumn.h"

#include "Accessibility/Accessible.h"
#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "Focus/SelectedRowInView.h"
#include "Pieces/Surfaces.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Tax/TaxRegime.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/EmptyState.h"
#include "Views/PaneFocus.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ClientsView::ClientsView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
{
    watch(&OpenBooks::of(m_model), &OpenBooks::libChanged);
    watch(&Selection::of(m_model), &Selection::selectedClientChanged);
    // The tab is shown at once, as the click or key that chose it expects.
    connect(&ScreenState::of(m_model), &ScreenState::clientsTabChanged, this, &ClientsView::refresh);

    auto* across = new QHBoxLayout(this);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(0);

    auto* listPane = new ListColumn({ .width = 300, .side = 14, .listInset = true });
    m_title = listPane->titleLabel();
    m_title->setText(u"Clients"_s);
    m_add = new VorraButton(VorraButton::Kind::quiet, QString());
    m_add->setSymbol(u"plus"_s);
    m_add->setObjectName(u"addRecord"_s);
    m_add->setAccessibleName(u"New client"_s);
    connect(m_add, &VorraButton::clicked, this, &ClientsView::add);
    listPane->setNewButton(m_add);

    m_tabs = new SegmentPicker;
    m_tabs->setObjectName(u"clientTabs"_s);
    m_tabs->setAccessibleName(u"List"_s);
    QStringList tabs;
    for (ClientsTab tab : ClientsTabs::all())
        tabs.append(ClientsTabs::title(tab));
    m_tabs->setItems(tabs);
    m_tabs->setSelection(0);
    connect(m_tabs, &SegmentPicker::selectionChosen, this, [this](int index) {
        // The position in ClientsTabs::all() is the only link between a segment and its tab, so an
        // index outside it is ignored.
        if (index >= 0 && index < ClientsTabs::all().size())
            setTab(ClientsTabs::all().at(index));
    });
    listPane->addControl(m_tabs);

    m_searchField = new SearchField(u"Name, email, GSTIN"_s);
    m_searchField->setObjectName(u"clientSearch"_s);
    connect(m_searchField, &SearchField::textEdited, this, &ClientsView::setSearch);
    listPane->addControl(m_searchField);

    // The models are held by this object and not by the views that show them, which is why the
    // destructor has an order to keep.
    m_clients = std::make_unique<ClientListModel>(m_model, m_model.bookFigures().clients());
    m_items = std::make_unique<ItemListModel>(m_model);
    m_clientList = new RecordListView;
    m_clientList->setObjectName(u"clientRows"_s);
    m_clientList->setModel(m_clients.get());
    m_clientList->setAccessibleName(u"Clients"_s);
    // The delegate asks for the selection through this callback; the rows do not carry it. A
    // changed selection therefore alters no row, and refresh() has to repaint the list itself.
    m_clientList->setItemDelegate(new RecordRowDelegate(
        RecordRowDelegate::Kind::client,
        [this](const QUuid& id) { return Selection::of(m_model).selectedClient() == id; }, m_clientList));
    // Only the selection is set here. The list and the pane follow from selectedClientChanged, as
    // they do when a client is selected from elsewhere.
    connect(m_clientList, &RecordListView::rowClicked, this,
        [this](int row) { Selection::of(m_model).setSelectedClient(m_clients->row(row).id); });
    m_itemList = new RecordListView;
    m_itemList->setObjectName(u"itemRows"_s);
    m_itemList->setModel(m_items.get());
    m_itemList->setAccessibleName(u"Catalogue"_s);
    m_itemList->setItemDelegate(new RecordRowDelegate(
        RecordRowDelegate::Kind::item, [this](const QUuid& id) { return m_selectedItem == id; }, m_itemList));
    connect(m_itemList, &RecordListView::rowClicked, this, [this](int row) { setSelectedItem(m_items->row(row).id); });
    m_clientInView = new SelectedRowInView(m_clientList);
    m_itemInView = new SelectedRowInView(m_itemList);
    // Clients are page 0 and items page 1; refresh() picks the page by these numbers.
    m_lists = new QStackedWidget;
    m_lists->addWidget(m_clientList);
    m_lists->addWidget(m_itemList);
    listPane->setList(m_lists);

    across->addWidget(listPane);
    across->addWidget(new Hairline(Qt::Vertical));

    auto* pane = new QWidget;
    m_pane = new QVBoxLayout(pane);
    m_pane->setContentsMargins(0, 0, 0, 0);
    across->addWidget(pane, 1);

    refresh();
}

// The members that own the models are destroyed before the QWidget base deletes its children. Left
// to that order, the list views would outlive the models they show.
ClientsView::~ClientsView()
{
    // The lists' views go before their models.
    delete m_lists;
}

ClientsTab ClientsView::tab() const
{
    return ScreenState::of(m_model).clientsTab();
}

// No refresh is called here: clientsTabChanged brings it, whoever changed the tab.
void ClientsView::setTab(ClientsTab tab)
{
    ScreenState::of(m_model).setClientsTab(tab);
}

void ClientsView::setSearch(const QString& text)
{
    // The text is kept as typed, and the same text again does not rebuild the list.
    if (text == m_search)
        return;
    m_search = text;
    refresh();
}

void ClientsView::setSelectedItem(const std::optional<QUuid>& id)
{
    if (id == m_selectedItem)
        return;
    m_selectedItem = id;
    refresh();
}

void ClientsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored. It
    // is not a new visit, so the search and the chosen item are kept.
    if (event->spontaneous())
        return;
    // Each visit starts on the Clients tab with no search and no item chosen; the client
    // selection lives in the model and stays.
    ScreenState::of(m_model).setClientsTab(ClientsTab::clients);
    // Both are reset directly because setSearch() and setSelectedItem() would each refresh; the
    // one call below serves for both.
    m_search.clear();
    m_selectedItem.reset();
    refresh();
}

// Brings the title, the names, the search box, the current list and the pane in line with the
// state. It may run at any time and often, so the parts that could disturb the user, scrolling and
// replacing the pane, are done only on a real change.
void ClientsView::refresh()
{
    const bool clients = tab() == ClientsTab::clients;
    m_title->setTextIfChanged(ClientsTabs::title(tab()));
    Accessible::rename(m_add, clients ? u"New client"_s : u"New item"_s);
    Accessible::setName(m_searchField, clients ? u"Search clients"_s : u"Search the catalogue"_s);
    m_tabs->setSelection(int(ClientsTabs::all().indexOf(tab())));
    m_searchField->setText(m_search);
    m_searchField->lineEdit()->setPlaceholderText(clients ? u"Name, email, GSTIN"_s : u"Item name, HSN/SAC"_s);
    // Only the list on show is rebuilt. The other may be out of date until its tab is chosen,
    // which refreshes it.
    if (clients)
        m_clients->refresh(m_search);
    else
        m_items->refresh(m_search);
    // The viewport is repainted afterwards even if no row changed, because the highlight depends
    // on the selection and not on the model's rows.
    m_lists->setCurrentIndex(clients ? 0 : 1);
    (clients ? m_clientList : m_itemList)->viewport()->update();
    // A record chosen elsewhere (a new one, a link from an invoice) comes into view.
    if (clients && Selection::of(m_model).selectedClient() != m_clientShown) {
        // Remembering the last record brought into view keeps later refreshes, such as those after
        // an edit, from pulling back a list the user has scrolled. Each tab remembers its own.
        m_clientShown = Selection::of(m_model).selectedClient();
        m_clientInView->follow();
    } else if (!clients && m_selectedItem != m_itemShown) {
        m_itemShown = m_selectedItem;
        m_itemInView->follow();
    }
    refreshPane();
}

// Empties the pane's pointers and returns the widgets they held, which stay visible until
// dropPane(). The key is cleared with them, so a placeholder with the same title is built anew the
// next time it is needed.
QList<QPointer<QWidget>> ClientsView::takePane()
{
    QList<QPointer<QWidget>> shown;
    for (QWidget* widget : std::initializer_list<QWidget*> { m_clientEditor, m_itemEditor, m_placeholder }) {
        if (widget)
            shown.append(widget);
    }
    m_clientEditor = nullptr;
    m_itemEditor = nullptr;
    m_placeholder = nullptr;
    m_placeholderKey.clear();
    return shown;
}

void ClientsView::dropPane(const QList<QPointer<QWidget>>& shown)
{
    // Later, not now: the pane may be replaced from inside one of its own buttons' clicks.
    for (QWidget* widget : shown) {
        // The QPointer reads as null if the widget was destroyed since takePane(), for instance
        // while the focus moved.
        if (widget) {
            // Hidden at once because deleteLater() waits for the event loop; until then the old
            // content would stand in the pane beside the new.
            widget->hide();
            m_pane->removeWidget(widget);
            widget->deleteLater();
        }
    }
}

// Chooses the pane's content: an editor if the selected record is in the books, else a
// placeholder. What already shows the right thing is refreshed or left alone, so typing in an
// editor does not replace it under the cursor.
void ClientsView::refreshPane()
{
    const Library& library = OpenBooks::of(m_model).lib();
    // Where the keyboard goes when the content of the pane that held it is replaced. The new content
    // shows and takes it before the old one goes, so it passes straight from one to the other (a
    // hidden pane holding the focus would send it to the window's first stop first).
    const PaneFocus focus({ m_clientEditor, m_itemEditor, m_placeholder });
    // Swaps the pane's content. The caller must store its pointer after this call: takePane()
    // collects whatever the members hold, so a pointer set earlier would have the new widget
    // dropped with the old. A fresh record takes the keyboard outright; otherwise it is handed on
    // through the PaneFocus made above, to the current list when there is no target.
    const auto show = [&](QWidget* content, QWidget* target, bool fresh = false) {
        const QList<QPointer<QWidget>> old = takePane();
        m_pane->addWidget(content);
        content->show();
        if (fresh)
            PaneFocus::give(target);
        else
            focus.handTo(target ? target : (tab() == ClientsTab::clients ? m_clientList : m_itemList));
        dropPane(old);
    };
    if (tab() == ClientsTab::clients) {
        const std::optional<QUuid> selected = Selection::of(m_model).selectedClient();
        // The selected id may belong to a client that has left the books; the placeholder is shown
        // then.
        if (selected && library.client(selected)) {
            // An editor belongs to one client for its whole life, so another id needs a new
            // editor.
            if (!m_clientEditor || m_clientEditor->id() != *selected) {
                auto* editor = new ClientEditor(m_model, *selected, m_model.bookFigures().clients());
                show(editor, editor->titleField(), Selection::of(m_model).takeFresh(*selected));
                m_clientEditor = editor;
            } else {
                m_clientEditor->refresh();
            }
            return;
        }
        // The two cases have different titles, and the title doubles as the key. When the first
        // client arrives and none is selected, "No clients yet" no longer matches "Pick a client"
        // and the placeholder is rebuilt, this time without its button.
        const bool none = library.clients.isEmpty();
        const QString title = none ? u"No clients yet"_s : u"Pick a client"_s;
        if (m_placeholder && m_placeholderKey == title)
            return;
        auto* placeholder = new EmptyState(u"person.2"_s, title,
            u"Vorra uses a client\u2019s GSTIN or state to choose CGST + SGST or IGST, and their country for exports."_s,
            none ? std::optional<QString>(u"Add a Client"_s) : std::nullopt,
            [this] { ClientActions::newClient(m_model); });
        placeholder->setObjectName(u"clientsEmpty"_s);
        show(placeholder, placeholder->button());
        m_placeholder = placeholder;
        m_placeholderKey = title;
        return;
    }

    // The chosen item is only an id and may be gone from the catalogue, so it is looked up at each
    // refresh.
    const bool present = m_selectedItem
        && std::any_of(library.items.begin(), library.items.end(),
            [&](const CatalogItem& it) { return it.id == *m_selectedItem; });
    if (present) {
        if (!m_itemEditor || m_itemEditor->id() != *m_selectedItem) {
            auto* editor = new ItemEditor(m_model, *m_selectedItem);
            show(editor, editor->nameField());
            m_itemEditor = editor;
        } else {
            m_itemEditor->refresh();
        }
        return;
    }
    const QString title = u"Your catalogue"_s;
    // The catalogue has one placeholder, whether it is empty or just has nothing chosen, so once
    // shown it stays.
    if (m_placeholder && m_placeholderKey == title)
        return;
    auto* placeholder = new EmptyState(u"shippingbox"_s, title,
        u"Save the services and products you bill often, with their HSN/SAC code and tax rate, and add them to invoices in one click."_s,
        std::nullopt, {});
    placeholder->setObjectName(u"clientsEmpty"_s);
    // With no button to focus, a keyboard that was in the old pane goes to the item list.
    show(placeholder, nullptr);
    m_placeholder = placeholder;
    m_placeholderKey = title;
}

// The two tabs differ in who moves the keyboard: for a client, refreshPane() does so when
// takeFresh() says the client is new; for an item it is done here.
void ClientsView::add()
{
    if (tab() == ClientsTab::clients) {
        ClientActions::newClient(m_model);
        return;
    }
    // The new id differs from the chosen one, so this refreshes before it returns and the editor
    // below is already the new item's.
    setSelectedItem(ClientActions::addItem(m_model).id);
    // The new item's name takes the keys that follow, in place of "New item".
    if (m_itemEditor)
        PaneFocus::give(m_itemEditor->nameField());
}

// Follows the tab, so that the keyboard enters at the list on show and not at the hidden page of
// the stack.
QWidget* ClientsView::entryStop() const
{
    return ScreenState::of(m_model).clientsTab() == ClientsTab::catalogue ? m_itemList : m_clientList;
}
