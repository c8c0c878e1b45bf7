#pragma once

#include "SettingsForm.h"

class SwitchButton;
class ThemedLabel;
class UpdateSettingsModel;
class Updater;

// The Updates tab: the self-update's one section on the settings' grouped form, the running
// version, automatic downloads on or off, what the updater is doing or when it last looked, and
// "Check Now". A build made without an update feed shows the version and says that it doesn't
// check, with no switch and no button. Everything shown comes from the updater.
class UpdateSettingsView : public SettingsPage {
    Q_OBJECT
public:
    explicit UpdateSettingsView(Updater* updater, QWidget* parent = nullptr);

private:
    void refresh();

    UpdateSettingsModel* m_settings;
    SwitchButton* m_automatic = nullptr;
    ThemedLabel* m_status;
};
