#pragma once

#include <QWidget>

class BusyIndicator;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class Updater;

// The update window's content: the application's icon, a title, the details and the buttons of the
// updater's current phase, redrawn whenever the phase changes. It keeps no state of its own.
class UpdateView : public QWidget {
    Q_OBJECT
public:
    explicit UpdateView(Updater* updater, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshButtons();
    void applyColours();
    void openDownloadPage();
    QLabel* makeLabel(const QString& name, int pixelSize);

    Updater* m_updater;
    QLabel* m_title;
    BusyIndicator* m_spinner;
    QLabel* m_text; // up to date, failed
    QLabel* m_notes;
    QLabel* m_moveHint;
    QProgressBar* m_progress;
    QLabel* m_installNote;
    QHBoxLayout* m_buttons;
};
