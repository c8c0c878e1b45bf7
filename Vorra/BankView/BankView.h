#pragma once

#include "AppModel/Screen.h"
#include "Views/ScreenView.h"

#include "Models/Library.h"

#include <QStringList>

#include <memory>

class AppModel;
class BankLineModel;
class BankListView;
class BankSuggestions;
class EmptyState;
class QStackedWidget;
class SegmentPicker;
class ThemedLabel;
class VorraButton;

// The Bank screen: the page header with "Match the Obvious Ones" (while a line is open) and
// "Import Statement…" (once there is a line; before, the placeholder offers it), the tabs To match
// (with the count of open lines), Matched and All with the money in and out of the tab, and the
// tab's line cards, or a placeholder. The tab is the model's.
class BankView : public ScreenView {
    Q_OBJECT
public:
    QWidget* entryStop() const override;
    explicit BankView(AppModel& model, QWidget* parent = nullptr);
    ~BankView() override;

    // The tab titles and the summary of the tab, as shown.
    static QStringList tabTitles(qint64 openCount);
    static QString summary(const Library& library, BankFilter tab);

    BankLineModel* lines() const { return m_lines.get(); }
    BankSuggestions& suggestions() const { return m_suggestions; }
    // The placeholder shown, or null while the list is.
    QString placeholderTitle() const { return m_placeholderKey; }

private:
    void refresh() override;
    // The match button as the matching stands: "Matching…" and not pressable while it runs.
    void showMatching();
    void showPlaceholder(const QString& symbol, const QString& title, const QString& message, bool import);

    AppModel& m_model;
    BankSuggestions& m_suggestions; // the model's
    std::unique_ptr<BankLineModel> m_lines;
    VorraButton* m_match;
    VorraButton* m_import;
    SegmentPicker* m_tabs;
    ThemedLabel* m_summary;
    QStackedWidget* m_content;
    BankListView* m_list;
    EmptyState* m_placeholder = nullptr;
    QString m_placeholderKey;
};
