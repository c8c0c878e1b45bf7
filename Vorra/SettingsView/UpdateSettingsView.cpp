/*
 * Builds the page for updates on top of an UpdateSettingsModel, which supplies the version, the
 * caption, the status and the switch's value. Clicks go straight to that model, and its changed
 * signal runs refresh(), which copies its state back into the controls. Whether updates are
 * checked for is asked once, while building, so the set of controls then stays the same.
 */
#include "UpdateSettingsView.h"

#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "SwitchButton.h"
#include "Theme/Typo.h"
#include "Views/UpdateSettingsModel.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ThemedLabel* note(const QString& text, const QFont& font, const QString& name)
{
    auto* label = new ThemedLabel(text, font, Theme::ink2);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

UpdateSettingsView::UpdateSettingsView(Updater* updater, QWidget* parent)
    : SettingsPage(260, parent)
    , m_settings(new UpdateSettingsModel(updater, this))
    , m_status(note({}, Theme::font(12, QFont::Normal), u"updateStatus"_s))
{
    setObjectName(u"updateSettingsView"_s);
    auto* section = new FormSection(u"Updates"_s);
    section->setObjectName(u"updatesSection"_s);
    addSection(section);

    auto* version = new ThemedLabel(m_settings->version(), Theme::Typo::body(), Theme::ink2);
    version->setObjectName(u"versionValue"_s);
    section->addRow(u"Version"_s, version, FormRow::Fit::trailing);

    // Made before the switch and caption so that Check Now can join its line, but added to the
    // section after them, which puts it at the bottom.
    auto* statusRow = new QWidget;
    QHBoxLayout* line = FormSection::line(statusRow, 12);
    line->addWidget(m_status, 1);
    // Without a feed the status line says so, and nothing is offered that such a build cannot do.
    if (m_settings->checksForUpdates()) {
        m_automatic = new SwitchButton;
        m_automatic->setObjectName(u"autoUpdateToggle"_s);
        const QString automatic = u"Download and install updates automatically"_s;
        m_automatic->setAccessibleName(automatic);
        // clicked comes only from a click, so the setChecked in refresh() isn't sent back to the
        // model as a choice.
        connect(m_automatic, &SwitchButton::clicked, m_settings, &UpdateSettingsModel::setAutomaticallyDownloads);
        section->addRow(automatic, m_automatic, FormRow::Fit::trailing);
        section->addWide(note(m_settings->caption(), Theme::Typo::small(), u"updateCaption"_s));

        auto* checkNow = new VorraButton(VorraButton::Kind::secondary, u"Check Now"_s);
        checkNow->setObjectName(u"checkNowButton"_s);
        connect(checkNow, &VorraButton::clicked, m_settings, &UpdateSettingsModel::checkNow);
        line->addWidget(checkNow, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    section->addWide(statusRow);

    connect(m_settings, &UpdateSettingsModel::changed, this, &UpdateSettingsView::refresh);
    refresh();
}

void UpdateSettingsView::refresh()
{
    // Without update checks there is no switch to set, only the status line.
    if (m_automatic && m_automatic->isChecked() != m_settings->automaticallyDownloads())
        m_automatic->setChecked(m_settings->automaticallyDownloads());
    m_status->setTextIfChanged(m_settings->status());
}
