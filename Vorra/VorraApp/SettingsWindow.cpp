/*
 * Builds the settings window and keeps a single shared one. showShared makes it on the first call
 * and afterwards shows that one and brings it forward, so the updates callback and the window to
 * centre over count only when it is made.
 */
#include "SettingsWindow.h"

#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

SettingsWindow::SettingsWindow(QWidget* updates)
{
    setObjectName(u"settingsWindow"_s);
    setWindowTitle(u"Settings"_s);
    // Closing only hides the window, so the shared one can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(8);
    column->addWidget(new ThemedLabel(u"Settings"_s, Theme::Typo::title(), Theme::ink));
    auto* note = new ThemedLabel(u"Business, tax, invoice, category and library settings come in a later version."_s,
        Theme::Typo::body(), Theme::ink2);
    note->setWordWrap(true);
    column->addWidget(note);
    if (updates) {
        // The kit's section brings the margins of a page of its own: here it lines up with the title.
        if (QLayout* inner = updates->layout())
            inner->setContentsMargins(0, 0, 0, 0);
        column->addSpacing(16);
        column->addWidget(updates);
    }
    column->addStretch();
    setMinimumWidth(520);
}

SettingsWindow* SettingsWindow::showShared(const std::function<QWidget*()>& updates, QWidget* over)
{
    // Turns null if the window is deleted, and the next call then makes a new one.
    static QPointer<SettingsWindow> window;
    if (!window) {
        window = new SettingsWindow(updates ? updates() : nullptr);
        // The size must be settled before centring: over a window of 1320 by 820 at 100, 100, one
        // of 520 by 300 goes to 500, 360.
        window->adjustSize();
        if (over)
            window->move(over->geometry().center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
