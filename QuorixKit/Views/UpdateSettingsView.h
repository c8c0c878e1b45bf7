#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class Updater;

// The Updates section of the settings window: the running version, automatic downloads on or off,
// what the updater is doing or when it last looked, and "Check Now". It keeps no state of its own.
class UpdateSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit UpdateSettingsView(Updater* updater, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColours();

    Updater* m_updater;
    QCheckBox* m_automatic;
    QLabel* m_caption;
    QLabel* m_status;
};
