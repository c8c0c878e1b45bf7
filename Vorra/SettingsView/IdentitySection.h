#pragma once

#include "SettingsSection.h"

class GrowingTextArea;
class LogoRow;

// "On your invoices": who the business is on its documents: name, address, e-mail, phone,
// website, logo and signatory. Texts are stored exactly as typed.
class IdentitySection : public SettingsSection {
    Q_OBJECT
public:
    explicit IdentitySection(AppModel& model, QWidget* parent = nullptr);

    QList<QWidget*> recordButtons() const override;

protected:
    void refresh() override;

private:
    GrowingTextArea* m_address;
    LogoRow* m_logo;
};
