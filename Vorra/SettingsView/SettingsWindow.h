#pragma once

#include <QWidget>

class AppModel;
class QButtonGroup;
class QStackedWidget;
class SettingsTabBar;

// The settings window: a row of six tabs (Business, Tax, Invoices, Expenses, Library, Updates)
// over the page of the chosen one, 600 pixels wide and as tall as that page. It edits nothing
// itself and keeps nothing: every page writes into the model as the user edits, so closing the
// window leaves nothing to save. Business shows first.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(AppModel& model, QWidget* parent = nullptr);

    static constexpr int fixedWidth = 600;

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    SettingsTabBar* tabBar() const { return m_tabs; }

private:
    void addPage(const QString& title, const QString& symbol, QWidget* page);
    void fitPage();

    SettingsTabBar* m_tabs;
    QStackedWidget* m_pages;
};

// Shows the application's one settings window over `parent`, making it the first time and raising
// it when it is already open. Closing it deletes it; the next call makes a fresh one.
SettingsWindow* showSettingsWindow(AppModel& model, QWidget* parent = nullptr);
