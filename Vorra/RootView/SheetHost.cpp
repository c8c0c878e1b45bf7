#include "SheetHost.h"

#include "ViewFactory.h"

#include "AppModel/ScreenState.h"

#include <QDialog>

using namespace Qt::Literals::StringLiterals;

SheetHost::SheetHost(AppModel& model, const ViewFactory& views, QWidget* window)
    : QObject(window)
    , m_model(model)
    , m_views(views)
    , m_window(window)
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

QString SheetHost::kindName(Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
        return u"Record Payment"_s;
    case Sheet::Kind::creditNote:
        return u"Credit Note"_s;
    case Sheet::Kind::reminder:
        return u"Send Reminder"_s;
    case Sheet::Kind::rebill:
        return u"Re-bill Expenses"_s;
    case Sheet::Kind::recurring:
        return u"Recurring Expenses"_s;
    case Sheet::Kind::exportYear:
        return u"Year-End Bundle"_s;
    case Sheet::Kind::onboarding:
        return u"Welcome"_s;
    case Sheet::Kind::rates:
        return u"Exchange Rates"_s;
    }
    return {};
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
        dialog->setWindowTitle(kindName(sheet->kind));
    m_dialog = dialog;
    m_shownID = sheet->id();
    connect(dialog, &QDialog::finished, this, [this, dialog, id = m_shownID] {
        if (dialog != m_dialog)
            return;
        m_dialog = nullptr;
        m_shownID.clear();
        if (ScreenState::of(m_model).sheet() && ScreenState::of(m_model).sheet()->id() == id)
            ScreenState::of(m_model).setSheet(std::nullopt);
    });
    dialog->open();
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
