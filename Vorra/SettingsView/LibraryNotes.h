#pragma once

#include "SettingsSection.h"

class VorraButton;

// What this build asks of the network: nothing, or the update checks, the only request it can make.
enum class NetworkUse { none, updateChecks };

// "Privacy": what leaves the computer, as this build does it: nothing, or nothing but the update check.
class PrivacySection : public FormSection {
    Q_OBJECT
public:
    explicit PrivacySection(NetworkUse network, QWidget* parent = nullptr);

    static QString text(NetworkUse network);
};

// "Sample books": opens the made-up studio's books to explore, or leaves them again.
class SampleBooksSection : public SettingsSection {
    Q_OBJECT
public:
    explicit SampleBooksSection(AppModel& model, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    VorraButton* m_button;
};
