/*
 * Passes a settings screen's questions and choices on to the updater, and joins the updater's
 * three signals into the single `changed`, on which a listener reads the values again.
 */
#include "UpdateSettingsModel.h"

#include "UpdateTexts.h"
#include "Updater/Updater.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

UpdateSettingsModel::UpdateSettingsModel(Updater* updater, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
{
    connect(m_updater, &Updater::phaseChanged, this, &UpdateSettingsModel::changed);
    connect(m_updater, &Updater::lastCheckedChanged, this, &UpdateSettingsModel::changed);
    connect(m_updater, &Updater::automaticallyDownloadsChanged, this, &UpdateSettingsModel::changed);
}

QString UpdateSettingsModel::version() const
{
    return m_updater->currentVersion();
}

bool UpdateSettingsModel::checksForUpdates() const
{
    return m_updater->checksForUpdates();
}

bool UpdateSettingsModel::automaticallyDownloads() const
{
    return m_updater->automaticallyDownloads();
}

void UpdateSettingsModel::setAutomaticallyDownloads(bool on)
{
    m_updater->setAutomaticallyDownloads(on);
}

QString UpdateSettingsModel::caption() const
{
    return u"New versions download in the background and install when you quit "_s + m_updater->appName() + u'.';
}

QString UpdateSettingsModel::status(const QDateTime& now) const
{
    // Tested first, so that without a feed neither the phase nor an earlier check shows in the
    // line.
    if (!checksForUpdates())
        return UpdateTexts::noFeed(m_updater->appName());
    return UpdateTexts::status(m_updater->phase(), m_updater->lastChecked(), now);
}

void UpdateSettingsModel::checkNow()
{
    // The updater is both the timer's context and the only capture: the model may be gone before
    // the check starts, and the check is dropped if the updater goes first.
    QTimer::singleShot(0, m_updater, [updater = m_updater] { updater->check(true); });
}
