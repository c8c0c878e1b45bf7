#pragma once

#include "Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppModel;

// The one transient message of the main window: the result of an action, for a few seconds,
// with at most one action button (a failure the user can work around may offer a second). A newer
// message replaces the one on screen.
//
// A message may offer to take back what it reports (a deleted expense or draft, a receipt read
// again, a project made): its button is then "Undo", which Edit › Undo (Ctrl+Z) also presses. An
// Undo stays on offer while its message shows, and also while a later message shows that offers
// an Undo of its own and came while this one was still on offer: Delete, Delete leaves both to be
// taken back, the last first. Taking one back shows the message of the one before it again, for its
// full time, so that what the next Ctrl+Z would take back is on screen. A message that offers no
// Undo, the chain's last message going by its time, or a dismissal ends every Undo on offer.
class Toast final : public QObject {
    Q_OBJECT
public:
    struct Message {
        QUuid id; // new for every show, so two messages are never equal
        QString text;
        QString symbol;
        std::optional<QString> action;
        std::optional<QString> secondAction; // only beside an action
        // What a screen reader hears: the text, or words that name what the text only counts.
        QString said;
        // Whether the action takes back what the message reports (Edit › Undo presses it too).
        bool undoes = false;

        bool operator==(const Message& other) const { return id == other.id; }
    };

    static constexpr int kHideAfterMs = 2600;
    static constexpr int kHideAfterWithActionMs = 5000;

    explicit Toast(Scheduler& scheduler, QObject* parent = nullptr);
    ~Toast() override;

    // The message of the model, for a file that shows or reads it without the rest of the model.
    static Toast& of(AppModel& model);
    static const Toast& of(const AppModel& model);

    // A button on the message: its title, none when empty, and what pressing it does.
    struct Button {
        QString title;
        std::function<void()> onPress;
    };

    // What a message offers to take back.
    struct Undo {
        std::function<void()> takeBack;
        // The words a screen reader hears for the message, when its text does not name what it
        // removed ("Draft deleted"); empty: the text.
        QString said;
        // Runs once when the Undo is no longer offered, whether it was taken back or not.
        std::function<void()> ended;
    };

    // Shows the message at once, replacing the current one with its callbacks and ending every Undo
    // on offer, and hides it after 5.0 s when it has an action button, else after 2.6 s. A second
    // button shows only after a first.
    void show(const QString& text, const QString& symbol, Button action = {}, Button secondAction = {});
    // Shows the message with an "Undo" button that takes back what it reports, for 5.0 s; the Undo
    // of a message on screen stays on offer beneath it.
    void offerUndo(const QString& text, const QString& symbol, Undo undo);

    const std::optional<Message>& current() const { return m_current; }
    // What the current message's button does; still set after an automatic hide until the next show.
    const std::function<void()>& onAction() const { return m_onAction; }
    bool hidePending() const;

    // Whether the message on screen offers to take back what it reports.
    bool offersUndo() const;
    // How many Undos are on offer: the message's own and those beneath it.
    qsizetype undosOffered() const { return m_offers.size(); }

    // The action button: runs the callback, then takes the message away at once.
    void pressAction();
    void pressSecondAction();
    // Takes the current message away without running anything.
    void dismiss();

signals:
    void currentChanged();

private:
    struct Offer;

    void present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction);
    void presentOffer(const std::shared_ptr<Offer>& offer);
    void takeBack(const std::shared_ptr<Offer>& offer);
    void endOffers();
    void press(std::function<void()> callback);
    void setCurrent(std::optional<Message> message);
    void hide();

    Scheduler& m_scheduler;
    std::optional<Message> m_current;
    std::function<void()> m_onAction;
    std::function<void()> m_onSecondAction;
    Scheduler::Handle m_hide = 0;
    // The Undos on offer, the one on screen last.
    QList<std::shared_ptr<Offer>> m_offers;
};
