#pragma once

#include "Views/ListColumn.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class DocListModel;
class DocListView;
class DocRowDelegate;
class OwedFooter;
class SearchField;
class SegmentPicker;
class SelectedRowInView;
class ThemedLabel;
class VorraButton;

// The left column of the invoices screen: the kind's title with its New button, the kind switcher,
// the search field and (for invoices) the status filter; the rows of the model's document list, or
// "Nothing here."; and, for invoices, what is still owed on the invoices listed.
class DocList : public ListColumn {
    Q_OBJECT
public:
    static constexpr int kWidth = 296;

    explicit DocList(AppModel& model, QWidget* parent = nullptr);

    // Reads the model again: the list, its texts and the selection.
    void refresh();
    // Moves the selection one row down (+1) or up (-1), never past either end, and scrolls to it.
    void move(int step);

    DocListView* view() const { return m_view; }

private:
    AppModel& m_model;
    VorraButton* m_new;
    SegmentPicker* m_kinds;
    SearchField* m_search;
    SegmentPicker* m_filters;
    DocListModel* m_rows;
    std::optional<QUuid> m_announced; // the chosen document last said and brought into view
    DocRowDelegate* m_delegate;
    DocListView* m_view;
    SelectedRowInView* m_inView;
    ThemedLabel* m_nothing;
    OwedFooter* m_footer;
};

// "Owed on these" and the amount, under a hairline.
class OwedFooter : public QWidget {
    Q_OBJECT
public:
    explicit OwedFooter(QWidget* parent = nullptr);

    void setAmount(const QString& text);
    QString amountText() const;

private:
    ThemedLabel* m_amount;
};
