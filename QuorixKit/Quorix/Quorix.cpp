/*
 * Holds the kit's process-wide state in one function-local object and builds the updater on first
 * request, so `updater()` and `appName()` also work before `start`. `start` settles the brand and
 * then sets the updater going; the updater calls back through `showWindow` to open its window.
 */
#include "Quorix.h"

#include "Updater/Updater.h"
#include "Views/UpdateView.h"
#include "WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace Quorix {

namespace {

struct Kit {
    bool started = false;
    std::optional<QList<QColor>> brand;
    Updater* updater = nullptr;
};

Kit& kit()
{
    static Kit state;
    return state;
}

} // namespace

QList<QColor> keptBrand(const QList<QColor>& given, const QList<QColor>& current)
{
    if (given.size() >= 2)
        return given;
    if (given.size() == 1)
        return { given.first(), given.first() };
    return current;
}

QList<QColor> brand()
{
    if (kit().brand)
        return *kit().brand;
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    return { accent, accent };
}

void start(const QList<QColor>& colours)
{
    if (kit().started)
        return;
    kit().started = true;
    // `brand()` is read before the field is set, so with no colours given the palette's accent
    // pair is stored, and later palette changes no longer show.
    kit().brand = keptBrand(colours, brand());
    updater()->start();
}

Updater* updater()
{
    if (!kit().updater) {
        auto* made = new Updater(BundleInfo::main(), {}, QCoreApplication::instance());
        made->showWindow = [made] { showUpdateWindow(made); };
        kit().updater = made;
    }
    return kit().updater;
}

QString appName()
{
    return updater()->appName();
}

void checkForUpdates(Updater* of)
{
    // Queued to the event loop, so the caller returns first; with `of` as the context, the call is
    // dropped if the updater is destroyed before it runs.
    QTimer::singleShot(0, of, [of] { of->check(true); });
}

void showUpdateWindow(Updater* shown)
{
    // The maker runs only when a new window is built; the height of 0 is not used there.
    WindowHost::show(u"update"_s, u"Software Update"_s, QSize(420, 0), [shown] { return new UpdateView(shown); });
}

QAction* makeCheckForUpdatesAction(QObject* parent, Updater* of)
{
    if (!of->checksForUpdates())
        return nullptr;
    auto* action = new QAction(u"Check for Updates…"_s, parent);
    action->setObjectName(u"checkForUpdatesAction"_s);
    action->setMenuRole(QAction::NoRole);
    QObject::connect(action, &QAction::triggered, of, [of] { checkForUpdates(of); });
    return action;
}

} // namespace Quorix
