#include "SheetHost.h"

#include "ScreenStack.h"
#include "ViewFactory.h"

#include "AppModel/ScreenState.h"
#include "Presses/LastPressed.h"
#include "Views/ScreenView.h"

#include <QApplication>
#include <QDialog>

using namespace Qt::Literals::StringLiterals;

SheetHost::SheetHost(AppModel& model, const ViewFactory& views, QWidget* window, std::function<void()> toRecord)
    : QObject(window)
    , m_model(model)
    , m_views(views)
    , m_window(window)
    , m_toRecord(std::move(toRecord))
{
    setObjectName(u"sheetHost"_s);
    connect(&ScreenState::of(model), &ScreenState::sheetChanged, this, &SheetHost::sheetChanged);
    // A sheet set before the window was made (onboarding on a first run) opens once it shows.
    QMetaObject::invokeMethod(this, &SheetHost::sheetChanged, Qt::QueuedConnection);
}

SheetHost::~SheetHost()
{
    if (m_dialog)
        m_dialog->disconnect(this);
}

void SheetHost::sheetChanged()
{
    const std::optional<Sheet>& sheet = ScreenState::of(m_model).sheet();
    if (sheet && m_dialog && sheet->id() == m_shownID)
        return;
    closeDialog();
    if (!sheet)
        return;

    QDialog* dialog = m_views.sheet(*sheet, m_model, m_window);
    if (!dialog)
        return;
    if (dialog->parentWidget() != m_window)
        dialog->setParent(m_window, dialog->windowFlags() | Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_WindowPropagation);
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(u"sheet"_s);
    if (dialog->windowTitle().isEmpty())
        dialog->setWindowTitle(SheetKinds::title(sheet->kind));
    m_dialog = dialog;
    m_shownID = sheet->id();
    if (QWidget* had = m_window->window()->focusWidget())
        m_keyboardWas = had;
    else
        m_keyboardWas.reset();
    if (QWidget* opener = LastPressed::control(); opener && opener->window() == m_window->window())
        m_openedFrom = opener;
    else
        m_openedFrom.reset();
    connect(dialog, &QDialog::finished, this, [this, dialog, id = m_shownID] {
        giveKeyboardBack(dialog);
        if (dialog != m_dialog)
            return;
        m_dialog = nullptr;
        m_shownID.clear();
        if (ScreenState::of(m_model).sheet() && ScreenState::of(m_model).sheet()->id() == id)
            ScreenState::of(m_model).setSheet(std::nullopt);
    });
    dialog->open();
}

void SheetHost::giveKeyboardBack(const QDialog* sheet)
{
    // What had the keyboard and what the sheet was opened from are judged on what the sheet did,
    // which the screen shows now (the refresh its change asked for runs at once), before the window
    // has the keyboard again: the record takes it where either has gone, with no stop on the way.
    const std::optional<QPointer<QWidget>> had = std::exchange(m_keyboardWas, std::nullopt);
    const std::optional<QPointer<QWidget>> opener = std::exchange(m_openedFrom, std::nullopt);
    if (had || opener) {
        const auto* stack = m_window->findChild<ScreenStack*>();
        auto* screen = stack ? qobject_cast<ScreenView*>(stack->current()) : nullptr;
        if (screen && screen->deferredRefresh()->isPending())
            screen->deferredRefresh()->flush();
        const auto gone = [this](const std::optional<QPointer<QWidget>>& noted) {
            const QWidget* widget = noted ? noted->data() : nullptr;
            return noted
                && (!widget || !widget->isVisible() || !widget->isEnabled() || widget->window() != m_window->window());
        };
        if (m_window->isVisible() && (gone(had) || gone(opener)))
            m_toRecord();
    }
    // The desktop may leave the keyboard to no window as the sheet goes, or give it back to the
    // window while the sheet still held it blocked and so pass it on to nothing: the window asks
    // for it, with the focus where it was. Not when another window of the desktop had it meanwhile.
    const QWidget* active = QApplication::activeWindow();
    if (m_window->isVisible() && (!active || active == sheet))
        m_window->window()->activateWindow();
}

void SheetHost::closeDialog()
{
    if (!m_dialog)
        return;
    QDialog* dialog = m_dialog;
    m_dialog = nullptr;
    m_shownID.clear();
    dialog->disconnect(this);
    dialog->close();
}
