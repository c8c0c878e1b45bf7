#pragma once

#include "AppModel/Screen.h"
#include "Models/Library.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class AppModel;
class DeferredRefresh;
class BankLineModel;
class BankListView;
class BankSuggestions;
class EmptyState;
class QStackedWidget;
class SegmentPicker;
class ThemedLabel;
class VorraButton;

// The Bank screen: the page header with "Match the Obvious Ones" (while a line is open) and
// "Import Statement…", the tabs To match (with the count of open lines), Matched and All with the
// money in and out of the tab, and the tab's line cards, or a placeholder. The tab is the model's.
class BankView : public QWidget {
    Q_OBJECT
public:
    explicit BankView(AppModel& model, QWidget* parent = nullptr);
    ~BankView() override;

    void refreshNow();

    // The tab titles and the summary of the tab, as shown.
    static QStringList tabTitles(qint64 openCount);
    static QString summary(const Library& library, BankFilter tab);

    VorraButton* matchButton() const { return m_match; }
    VorraButton* importButton() const { return m_import; }
    SegmentPicker* tabs() const { return m_tabs; }
    ThemedLabel* summaryLabel() const { return m_summary; }
    BankListView* list() const { return m_list; }
    BankLineModel* lines() const { return m_lines.get(); }
    BankSuggestions& suggestions() const { return *m_suggestions; }
    // The placeholder shown, or null while the list is.
    EmptyState* placeholder() const { return m_placeholder; }
    QString placeholderTitle() const { return m_placeholderKey; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showPlaceholder(const QString& symbol, const QString& title, const QString& message, bool import);

    AppModel& m_model;
    std::unique_ptr<BankSuggestions> m_suggestions;
    std::unique_ptr<BankLineModel> m_lines;
    DeferredRefresh* m_refresh;
    VorraButton* m_match;
    VorraButton* m_import;
    SegmentPicker* m_tabs;
    ThemedLabel* m_summary;
    QStackedWidget* m_content;
    BankListView* m_list;
    EmptyState* m_placeholder = nullptr;
    QString m_placeholderKey;
};
