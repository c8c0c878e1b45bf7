#pragma once

#include "AppModel/Screen.h"
#include "Views/ScreenView.h"

#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

class AppModel;
class ClientEditor;
class ClientListModel;
class EmptyState;
class ItemEditor;
class ItemListModel;
class QStackedWidget;
class QVBoxLayout;
class RecordListView;
class SearchField;
class SegmentPicker;
class SelectedRowInView;
class ThemedLabel;
class VorraButton;

// The Clients screen: on the left the Clients and Catalogue tabs, each a searchable list with a
// button that adds a record; beside it the editor of the selected client (the model's selection)
// or catalogue item (the screen's own), or a placeholder. The tab, the search text and the item
// selection start afresh each time the screen is shown.
class ClientsView : public ScreenView {
    Q_OBJECT
public:
    QWidget* entryStop() const override;
    explicit ClientsView(AppModel& model, QWidget* parent = nullptr);
    ~ClientsView() override;

    ClientsTab tab() const;
    void setTab(ClientsTab tab);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    void setSelectedItem(const std::optional<QUuid>& id);

    // The title of the placeholder shown in place of an editor, or empty.
    QString placeholderTitle() const { return m_placeholderKey; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh() override;
    void refreshPane();
    // The pane's content, no longer held (to be dropped once the new content shows).
    QList<QPointer<QWidget>> takePane();
    void dropPane(const QList<QPointer<QWidget>>& shown);
    void add();

    AppModel& m_model;
    QString m_search;
    std::optional<QUuid> m_selectedItem;

    ThemedLabel* m_title;
    VorraButton* m_add;
    SegmentPicker* m_tabs;
    SearchField* m_searchField;
    QStackedWidget* m_lists;
    RecordListView* m_clientList;
    RecordListView* m_itemList;
    std::unique_ptr<ClientListModel> m_clients;
    std::unique_ptr<ItemListModel> m_items;
    // Each list brings the record chosen in it into view; these are the ones it last brought.
    SelectedRowInView* m_clientInView;
    SelectedRowInView* m_itemInView;
    std::optional<QUuid> m_clientShown;
    std::optional<QUuid> m_itemShown;

    QVBoxLayout* m_pane;
    ClientEditor* m_clientEditor = nullptr;
    ItemEditor* m_itemEditor = nullptr;
    EmptyState* m_placeholder = nullptr;
    QString m_placeholderKey;
};
