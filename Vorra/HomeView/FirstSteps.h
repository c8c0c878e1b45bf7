#pragma once

#include "Pieces/Card.h"

#include <functional>

class AppModel;
class QVBoxLayout;
struct Library;

// The card that greets books holding nothing yet: four first steps (business details, a receipt,
// a client, an invoice), each showing whether it is done and leading to where it is done, and a
// way into the sample books instead.
class FirstSteps : public Card {
    Q_OBJECT
public:
    struct Step {
        bool done = false;
        QString title;
        QString subtitle;

        bool operator==(const Step&) const = default;
    };

    FirstSteps(AppModel& model, QWidget* parent = nullptr);

    // Whether the home screen shows the card: no expense and no document yet.
    static bool wanted(const Library& library);
    static QList<Step> stepsOf(const Library& library);
    // Opens the settings window as its menu command does: the "Settings…" action (object name
    // "settingsAction") of whichever window of the application carries it. False when none does.
    static bool openSettings();
    void setSteps(const QList<Step>& steps);
    const QList<Step>& steps() const { return m_steps; }

private:
    void rebuild();
    void perform(int step);

    AppModel& m_model;
    QVBoxLayout* m_list;
    QList<Step> m_steps;
};
