#pragma once

#include "LibraryNotes.h"
#include "SettingsForm.h"

#include <QWidget>

#include <functional>

class AppModel;
class QButtonGroup;
class QStackedWidget;
class SettingsTabBar;
class Updater;

// The settings window: a row of six tabs (Business, Tax, Invoices, Expenses, Library, Updates)
// over the page of the chosen one, 600 pixels wide and as tall as that page asks, within the
// screen's free height (the page scrolls in the rest). It edits nothing
// itself and keeps nothing: every page writes into the model as the user edits, so closing the
// window leaves nothing to save. Business shows first. Escape and Ctrl+W close it.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // What the window shows of the self-update: its page, the last tab, made by `makePage` (a window
    // whose maker gives none, a test of the shell without the kit running, has no Updates tab), and
    // whether the build looks for updates at all, which the Library tab's privacy note says.
    struct Updates {
        std::function<QWidget*()> makePage;
        NetworkUse network = NetworkUse::none;
    };
    // The Updates tab and the network use of `updater`; of the kit's one updater.
    static Updates updatesOf(Updater* updater);
    static Updates kitUpdates();

    explicit SettingsWindow(AppModel& model, const Updates& updates = kitUpdates(), QWidget* parent = nullptr);

    static constexpr int fixedWidth = SettingsPage::width;
    // However small the screen, a page is given this much.
    static constexpr int kLeastPageHeight = 240;

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    // The height the page at `index` is given on a screen whose free height is `available`.
    int pageHeight(int index, int available) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addPage(const QString& title, const QString& symbol, QWidget* page);
    void fitPage();

    SettingsTabBar* m_tabs;
    QStackedWidget* m_pages;
};

// Shows the application's one settings window, making it the first time (centred over `over`, which
// it then belongs to) and raising it when it is already open. Closing it deletes it; the next call
// makes a fresh one.
SettingsWindow* showSettingsWindow(
    AppModel& model, QWidget* over = nullptr, const SettingsWindow::Updates& updates = SettingsWindow::kitUpdates());
