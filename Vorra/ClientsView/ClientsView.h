#pragma once

#include "AppModel/Screen.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class DeferredRefresh;
class ClientEditor;
class ClientFiguresCache;
class ClientListModel;
class EmptyState;
class ItemEditor;
class ItemListModel;
class QStackedWidget;
class QVBoxLayout;
class RecordListView;
class SearchField;
class SegmentPicker;
class ThemedLabel;
class VorraButton;

// The Clients screen: on the left the Clients and Catalogue tabs, each a searchable list with a
// button that adds a record; beside it the editor of the selected client (the model's selection)
// or catalogue item (the screen's own), or a placeholder. The tab, the search text and the item
// selection start afresh each time the screen is shown.
class ClientsView : public QWidget {
    Q_OBJECT
public:
    explicit ClientsView(AppModel& model, QWidget* parent = nullptr);
    ~ClientsView() override;

    ClientsTab tab() const;
    void setTab(ClientsTab tab);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    const std::optional<QUuid>& selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const std::optional<QUuid>& id);

    // Runs a refresh that is due now (tests, and before a first paint).
    void refreshNow();

    ThemedLabel* titleLabel() const { return m_title; }
    VorraButton* addButton() const { return m_add; }
    SegmentPicker* tabs() const { return m_tabs; }
    SearchField* searchField() const { return m_searchField; }
    RecordListView* clientList() const { return m_clientList; }
    RecordListView* itemList() const { return m_itemList; }
    ClientListModel* clientModel() const { return m_clients.get(); }
    ItemListModel* itemModel() const { return m_items.get(); }
    // The editors shown now, or null.
    ClientEditor* clientEditor() const { return m_clientEditor; }
    ItemEditor* itemEditor() const { return m_itemEditor; }
    EmptyState* placeholder() const { return m_placeholder; }
    QString placeholderTitle() const { return m_placeholderKey; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshPane();
    void clearPane();
    void add();

    AppModel& m_model;
    std::unique_ptr<ClientFiguresCache> m_figures;
    QString m_search;
    std::optional<QUuid> m_selectedItem;

    DeferredRefresh* m_refresh;
    ThemedLabel* m_title;
    VorraButton* m_add;
    SegmentPicker* m_tabs;
    SearchField* m_searchField;
    QStackedWidget* m_lists;
    RecordListView* m_clientList;
    RecordListView* m_itemList;
    std::unique_ptr<ClientListModel> m_clients;
    std::unique_ptr<ItemListModel> m_items;

    QVBoxLayout* m_pane;
    ClientEditor* m_clientEditor = nullptr;
    ItemEditor* m_itemEditor = nullptr;
    EmptyState* m_placeholder = nullptr;
    QString m_placeholderKey;
};
