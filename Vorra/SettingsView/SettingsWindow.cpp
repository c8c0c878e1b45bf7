#include "SettingsWindow.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "Quorix/Quorix.h"
#include "SettingsPages.h"
#include "SettingsTabBar.h"
#include "UpdateSettingsView.h"
#include "Updater/Updater.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the desktop's title bar takes above the window, which is known only once it is shown.
constexpr int kTitleBar = 40;

} // namespace

SettingsWindow::Updates SettingsWindow::updatesOf(Updater* updater)
{
    return { [updater] { return new UpdateSettingsView(updater); },
        updater->checksForUpdates() ? NetworkUse::updateChecks : NetworkUse::none };
}

SettingsWindow::Updates SettingsWindow::kitUpdates()
{
    return updatesOf(Quorix::updater());
}

SettingsWindow::SettingsWindow(AppModel& model, const Updates& updates, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_tabs(new SettingsTabBar)
    , m_pages(new QStackedWidget)
{
    setObjectName(u"settingsWindow"_s);
    m_tabs->setObjectName(u"settingsTabs"_s);
    setWindowTitle(u"Vorra Settings"_s);
    Accessible::setRole(this, QAccessible::Dialog);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(m_tabs);
    column->addWidget(m_pages);

    const QList<QWidget*> bookPages = { new BusinessSettings(model), new TaxSettings(model), new InvoiceSettings(model),
        new ExpenseSettings(model) };
    addPage(u"Business"_s, u"building.2"_s, bookPages[0]);
    addPage(u"Tax"_s, u"percent"_s, bookPages[1]);
    addPage(u"Invoices"_s, u"doc.text"_s, bookPages[2]);
    addPage(u"Expenses"_s, u"scroll"_s, bookPages[3]);
    // The library's place can still be changed when its books could not be read: that is often the mend.
    addPage(u"Library"_s, u"archivebox"_s, new LibrarySettings(model, updates.network));
    const auto followReadOnly = [&model, bookPages] {
        for (QWidget* page : bookPages)
            page->setEnabled(!OpenBooks::of(model).readOnly());
    };
    connect(&OpenBooks::of(model), &OpenBooks::readOnlyChanged, this, followReadOnly);
    followReadOnly();
    if (QWidget* page = updates.makePage ? updates.makePage() : nullptr)
        addPage(u"Updates"_s, u"app.badge"_s, page);

    connect(m_tabs, &SettingsTabBar::currentChanged, this, &SettingsWindow::setCurrentIndex);
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    setCurrentIndex(0);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, as it closes every window of its kind, once no control inside has
    // taken the key for itself (an open list, a field that undoes on Escape).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsWindow::addPage(const QString& title, const QString& symbol, QWidget* page)
{
    m_tabs->addTab(title, symbol);
    m_pages->addWidget(page);
}

int SettingsWindow::count() const
{
    return m_pages->count();
}

int SettingsWindow::currentIndex() const
{
    return m_pages->currentIndex();
}

QWidget* SettingsWindow::page(int index) const
{
    return m_pages->widget(index);
}

void SettingsWindow::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    // Focus that was on the page left goes to the new page's first control; a page with none (Updates
    // in a build that doesn't check) would hold it without taking keys, so the page's tab keeps it.
    QWidget* focus = focusWidget();
    if (focus && m_pages->isAncestorOf(focus) && focus->focusPolicy() == Qt::NoFocus)
        m_tabs->tab(index)->setFocus(Qt::OtherFocusReason);
    fitPage();
}

int SettingsWindow::pageHeight(int index, int available) const
{
    // As tall as the page asks, as far as the screen's free height allows with the tabs and the
    // title bar above; a page given less scrolls.
    const int room = std::max(available - m_tabs->sizeHint().height() - kTitleBar, kLeastPageHeight);
    return std::min(page(index)->sizeHint().height(), room);
}

void SettingsWindow::fitPage()
{
    // The screen's free height; once the window is up, what lies below its title bar's top, as
    // another page keeps the window where it stands.
    int available = QWIDGETSIZE_MAX;
    if (const QScreen* shownOn = screen()) {
        const QRect free = shownOn->availableGeometry();
        const int top = isVisible() ? std::max(geometry().top(), free.top() + kTitleBar) : free.top() + kTitleBar;
        available = free.bottom() + 1 - (top - kTitleBar);
    }
    // Measured as the page will be drawn: its controls' style (and so their sizes) set.
    m_pages->currentWidget()->ensurePolished();
    m_pages->setFixedSize(fixedWidth, pageHeight(currentIndex(), available));
}

SettingsWindow* showSettingsWindow(AppModel& model, QWidget* over, const SettingsWindow::Updates& updates)
{
    static QPointer<SettingsWindow> window;
    if (!window) {
        window = new SettingsWindow(model, updates, over);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->adjustSize();
        if (over) {
            // Centred over the window, but never with its title bar above the screen's free area.
            QPoint at = over->geometry().center() - window->rect().center();
            if (const QScreen* screen = over->screen()) {
                const QRect free = screen->availableGeometry();
                at.setY(std::clamp(at.y(), free.top() + kTitleBar,
                    std::max(free.top() + kTitleBar, free.bottom() + 1 - window->height())));
            }
            window->move(at);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
