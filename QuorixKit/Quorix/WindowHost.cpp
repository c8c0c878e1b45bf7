/*
 * Keeps one dialog per identifier in a hash of guarded pointers, which turn null when their dialog
 * is destroyed. `show` raises a visible dialog; otherwise it discards the hidden one, builds a new
 * dialog around fresh content, centres it and stores it under the identifier.
 */
#include "WindowHost.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace WindowHost {

namespace {

QHash<QString, QPointer<QDialog>>& windows()
{
    static QHash<QString, QPointer<QDialog>> store;
    return store;
}

void bringToFront(QDialog* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void show(const QString& id, const QString& title, QSize size, const std::function<QWidget*()>& content)
{
    QPointer<QDialog>& stored = windows()[id];
    if (stored && stored->isVisible()) {
        bringToFront(stored);
        return;
    }
    // Closing only hides a dialog, as nothing sets it to delete itself, so the old one is
    // scheduled for deletion before its entry is overwritten.
    if (stored)
        stored->deleteLater();

    // A dialog, not a plain window, so that Return presses the content's default button.
    auto* window = new QDialog(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint);
    window->setObjectName(id + QStringLiteral("Window"));
    window->setWindowTitle(title);
    window->setModal(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the dialog at its layout's size hint, so it follows the content's height and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* view = content();
    view->setFixedWidth(size.width());
    layout->addWidget(view);
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    stored = window;
    bringToFront(window);
}

void close(const QString& id)
{
    if (QDialog* window = windows().value(id))
        window->close();
}

QWidget* window(const QString& id)
{
    // `value` gives null for an unknown identifier without adding an entry, unlike the `[]` in
    // `show`.
    return windows().value(id);
}

} // namespace WindowHost
