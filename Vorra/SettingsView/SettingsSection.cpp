#include "SettingsSection.h"

#include "AppModel/AppModel.h"

#include <QTimer>

SettingsSection::SettingsSection(AppModel& model, const QString& header, QWidget* parent)
    : FormSection(header, parent)
    , m_model(model)
{
    connect(&model, &AppModel::libChanged, this, &SettingsSection::scheduleRefresh);
}

void SettingsSection::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

const QString& BusinessText::in(const Business& business) const
{
    return field ? business.*field : business.bank.*bankField;
}

QString& BusinessText::in(Business& business) const
{
    return field ? business.*field : business.bank.*bankField;
}

void writeBusinessText(AppModel& model, BusinessText text, const QString& value)
{
    model.changeLib([&](Library& library) { text.in(library.business) = value; });
}
