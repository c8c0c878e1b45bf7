#pragma once

#include "Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppModel;

// The one transient message of the main window: the result of an action, for a few seconds,
// with at most one action button (a failure the user can work around may offer a second).
//
// A message stays as long as its words take to read (shownFor), never less than 2.6 s, or 5.0 s
// with a button.
//
// The answer to what the person has just done replaces the message on screen at once. A message
// the person did not cause (files handed to the program from outside, work that ended while they
// went on with something else) never takes the place of one on screen: it waits its turn, after
// those that came before it, and then shows for its full time, so that each is on screen long
// enough to be read and for a screen reader to say it. One such message that the person's own
// message puts out of its place before its time has run goes back to wait, first in line, and
// comes again for its full time, said again.
//
// A message may offer to take back what it reports (a deleted expense or draft, a receipt read
// again, a project made): its button is then "Undo", and Edit › Undo (Ctrl+Z) takes back the last
// Undo on offer. An Undo is on offer for as long as its message shows, whatever message shows after
// it meanwhile, and also while a later Undo is on offer that came while this one was: Delete, Delete
// leaves both to be taken back, the last first. Taking one back shows the message of the one before
// it again, for its full time, so that what the next Ctrl+Z would take back is on screen. Only the
// last Undo's time running out, or a dismissal, ends the Undos on offer; while something is about to
// tell of one of them (keep, or news waiting in line), they stay on offer until it has told.
//
// News (what came in, work that ended) is asked for its words each time it shows, so that what it
// says of an Undo is true then: the Undos its button takes back, and whether Ctrl+Z takes back just
// those (byKey). News of one kind waiting in line for its first showing is told in one message,
// which counts what came while it waited; news put out of its place comes back as it showed, and
// what came after it is told apart, so that each thing is told once, alone or counted in one message.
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
        // Whether the action takes back what the message reports.
        bool undoes = false;
        // Whether Edit › Undo (Ctrl+Z) takes back just what the action does, as the message shows.
        bool byKey = false;

        bool operator==(const Message& other) const { return id == other.id; }
    };

    static constexpr int kHideAfterMs = 2600;
    static constexpr int kHideAfterWithActionMs = 5000;
    // The pace of reading a message: a second to find it, then 0.3 s a word (200 words a minute).
    static constexpr int kFindMs = 1000;
    static constexpr int kWordMs = 300;

    // How long the message shows: the time its words take to read at that pace, at least 2.6 s,
    // or 5.0 s with a button. A word is what holds a letter or a digit («·» and «—» are none).
    static int shownFor(const Message& message);
    // What a screen reader is told of the message: its words, then, for one whose Undo Ctrl+Z takes
    // back too (byKey), how to undo by that key, unless its words say so already («… Ctrl+Z brings it
    // back»).
    static QString spoken(const Message& message);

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

    // Whether a message shows at once, as the answer to the person's own act, or waits its turn, as
    // one the person did not cause: shown when no message is on screen, else once the one on screen
    // and those waiting before it have gone. One that waits its turn and is put out of its place by the
    // person's own act before its time has run waits again, first in line, and comes back for its full
    // time, told anew.
    enum class Turn { atOnce, inTurn };

    // What news says as it shows.
    struct Told {
        QString text;
        QString symbol;
        // Its button, when it offers no Undo.
        Button action;
        // The Undos on offer that its button, "Undo", takes back, all together.
        QList<QUuid> undos;
    };

    // A message told as things stand when it shows (what came in, work that ended).
    class News {
    public:
        virtual ~News() = default;
        // The message now, shown at once or in its turn.
        virtual Told told(const Toast& toast, Turn turn) const = 0;
        // The Undos it tells of, which stay on offer while it waits in line.
        virtual QList<QUuid> undos() const { return {}; }
        // Takes in news of its kind that came after it while it waits, to be told in one message;
        // false for news of another kind, which waits on its own.
        virtual bool join(const News& /*later*/) { return false; }
    };

    // Shows the message at once in place of the one on screen, with its callbacks, and hides it once
    // its time has run (shownFor). A second button shows only after a first.
    void show(const QString& text, const QString& symbol, Button action = {}, Button secondAction = {});
    // A message the person did not cause, with its button: told in its turn.
    void showInTurn(const QString& text, const QString& symbol, Button action = {});
    // Tells the news at once or in its turn; waiting, it joins news of its kind in line that has not
    // shown yet.
    void tell(std::shared_ptr<News> news, Turn turn);
    // Shows the message at once with an "Undo" button that takes back what it reports, for its time.
    // The Undo's id, by which it is kept and told of.
    QUuid offerUndo(const QString& text, const QString& symbol, Undo undo);

    // Whether the Undo (offerUndo's id) is on offer still.
    bool offers(const QUuid& undo) const { return offerOf(undo) != nullptr; }
    // Whether Edit › Undo (Ctrl+Z) takes back just these Undos now: one, the last on offer, while
    // Ctrl+Z pressed where the keyboard is reaches the Undos on offer.
    bool byKey(const QList<QUuid>& undos) const;
    // Whether Ctrl+Z, pressed where the keyboard is now, reaches the Undos on offer (Edit › Undo), as
    // the window tells it: not while the keyboard is in a text box that takes Ctrl+Z for typing of
    // its own to take back, nor in another window. The message on screen follows: for the rest of
    // its time, it says Ctrl+Z takes back its Undo only while that is true, its own Undo on offer
    // either way.
    void setKeyReachesUndos(bool reaches);
    // Keeps the Undo on offer until it is let go, for what is about to tell of it: the Undos on offer
    // do not end meanwhile, though their time runs out; they end once nothing keeps one of them.
    // Each keep is let go once; an Undo taken back meanwhile is simply no longer on offer.
    void keep(const QUuid& undo);
    void letGo(const QUuid& undo);

    const std::optional<Message>& current() const { return m_current; }
    // What the current message's button does; still set after an automatic hide until the next show.
    const std::function<void()>& onAction() const { return m_onAction; }
    bool hidePending() const;

    // Whether an Undo is on offer, on screen or beneath a later message: Ctrl+Z has one to take back.
    bool offersUndo() const { return !m_offers.isEmpty(); }
    // How many Undos are on offer.
    qsizetype undosOffered() const { return m_offers.size(); }
    // Takes back the last Undo on offer, wherever its message is (Edit › Undo).
    void undo();
    // How many messages wait for their turn.
    qsizetype waiting() const { return m_waiting.size(); }

    // The action button: runs the callback, then takes the message away at once.
    void pressAction();
    void pressSecondAction();
    // Takes the current message away without running anything, with those waiting and every Undo on
    // offer.
    void dismiss();

signals:
    void currentChanged();
    // An Undo came on offer or is no longer offered.
    void offersChanged();

private:
    struct Offer;
    using Offers = QList<std::shared_ptr<Offer>>;

    // Who a message is for: the answer to the person's own act, or one they did not cause, which
    // waits its turn and comes back when put out.
    enum class Cause { person, outside };

    void present(Message message, std::function<void()> onAction, std::function<void()> onSecondAction, Cause cause,
        std::shared_ptr<News> news = {});
    void presentNews(const std::shared_ptr<News>& news, Turn turn);
    void presentOffer(const std::shared_ptr<Offer>& offer);
    // Shows the message as the one that offers the Undos, the Undos on offer lasting as long as it shows.
    void presentAsOffers(Message message, const Offers& offers, Cause cause, std::shared_ptr<News> news = {});
    std::shared_ptr<Offer> offerOf(const QUuid& undo) const;
    Offers offersOf(const QList<QUuid>& undos) const;
    static QList<QUuid> idsOf(const Offers& offers);
    // The turn the news on screen is told in, by who it is for.
    Turn currentTurn() const;
    // Puts the news in line, last, joined with news of its kind there that has not shown yet, or (put
    // out of its place) first, on its own.
    enum class Place { first, last };
    void wait(std::shared_ptr<News> news, Place place);
    // Whether something is about to tell of the Undo: a keep, or news in line.
    bool kept(const QUuid& undo) const;
    // Ends the Undos on offer when their time has run out and nothing keeps one of them.
    void endOffersIfDue();
    void takeBack(Offers offers);
    // Tells the news on screen anew once Undos were taken back: with those it offers still on offer,
    // in words true now (new words for their full time), or not at all when none is left.
    void retell();
    // Tells the message on screen that offers Undos in words true now of Ctrl+Z, for the time it has
    // left.
    void reword();
    void endOffers();
    void press(std::function<void()> callback);
    void setCurrent(std::optional<Message> message);
    void hide();
    void showNext();

    Scheduler& m_scheduler;
    std::optional<Message> m_current;
    Cause m_currentCause = Cause::person;
    std::shared_ptr<News> m_currentNews; // what the message on screen tells, when it is news
    std::function<void()> m_onAction;
    std::function<void()> m_onSecondAction;
    Scheduler::Handle m_hide = 0;
    // The Undos on offer, the last offered last, and the end of their time.
    Offers m_offers;
    Scheduler::Handle m_offersEnd = 0;
    // Their time has run out while one was kept; how often each Undo is kept, by its id.
    bool m_offersDue = false;
    QHash<QUuid, int> m_kept;
    // Whether Ctrl+Z where the keyboard is reaches the Undos on offer.
    bool m_keyReaches = true;
    // The news that waits for its turn, the next first; `shown` once it was put out of its place.
    struct Waiting {
        std::shared_ptr<News> news;
        bool shown = false;
    };
    QList<Waiting> m_waiting;
};
