#pragma once

#include "SettingsSection.h"

class VorraButton;

// "Privacy": what leaves the computer: nothing but the update check.
class PrivacySection : public FormSection {
    Q_OBJECT
public:
    explicit PrivacySection(QWidget* parent = nullptr);

    static const QString& text();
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
