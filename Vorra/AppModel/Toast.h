#pragma once

#include "Scheduler.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// The one transient message of the main window: the result of an action, for a few seconds,
// with at most one action button such as "Undo" (a failure the user can work around may offer a
// second). A newer message replaces the one on screen.
class Toast final : public QObject {
    Q_OBJECT
public:
    struct Message {
        QUuid id; // new for every show, so two messages are never equal
        QString text;
        QString symbol;
        std::optional<QString> action;
        std::optional<QString> secondAction; // only beside an action

        bool operator==(const Message& other) const { return id == other.id; }
    };

    static constexpr int kHideAfterMs = 2600;
    static constexpr int kHideAfterWithActionMs = 5000;

    explicit Toast(Scheduler& scheduler, QObject* parent = nullptr);

    // The message of the model, for a file that shows or reads it without the rest of the model.
    static Toast& of(AppModel& model);
    static const Toast& of(const AppModel& model);

    // A button on the message: its title, none when empty, and what pressing it does.
    struct Button {
        QString title;
        std::function<void()> onPress;
    };

    // Shows the message at once, replacing the current one with its callbacks, and hides it after
    // 5.0 s when it has an action button, else after 2.6 s. A second button shows only after a first.
    void show(const QString& text, const QString& symbol, Button action = {}, Button secondAction = {});

    const std::optional<Message>& current() const { return m_current; }
    // What the current message's button does; still set after an automatic hide until the next show.
    const std::function<void()>& onAction() const { return m_onAction; }
    bool hidePending() const;

    // Whether the message on screen offers to take back what it reports: its action is "Undo",
    // which Edit › Undo also presses.
    bool offersUndo() const;

    // The action button: runs the callback, then takes the message away at once.
    void pressAction();
    void pressSecondAction();
    // Takes the current message away without running anything.
    void dismiss();

signals:
    void currentChanged();

private:
    void present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction);
    void press(std::function<void()> callback);
    void setCurrent(std::optional<Message> message);

    Scheduler& m_scheduler;
    std::optional<Message> m_current;
    std::function<void()> m_onAction;
    std::function<void()> m_onSecondAction;
    Scheduler::Handle m_hide = 0;
};
