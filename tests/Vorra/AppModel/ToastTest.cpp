#include "AppModel/Toast.h"
#include "ExpenseTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Toast, HidesAfter2point6sOr5sWithAnActionTitle)
{
    ManualScheduler time;
    Toast toast(time);
    toast.show(u"Saved"_s, u"tablecells"_s);
    time.advance(2599);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());

    toast.show(u"Deleted Café"_s, u"trash"_s, { u"Undo"_s, nullptr });
    time.advance(4999);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());
}

TEST(Toast, ANewerMessageKeepsItsFullTimeAndDropsTheOldCallback)
{
    ManualScheduler time;
    Toast toast(time);
    int undone = 0;
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    const Toast::Message first = *toast.current();
    time.advance(2000);
    toast.show(u"Deleted"_s, u"trash"_s);
    EXPECT_NE(*toast.current(), first); // same text, another message
    EXPECT_FALSE(toast.onAction());
    time.advance(2599);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());
    EXPECT_EQ(undone, 0);
}

TEST(Toast, PressingTheActionRunsItOnceAndHidesAtOnce)
{
    ManualScheduler time;
    Toast toast(time);
    int undone = 0;
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    toast.pressAction();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(toast.current());
    EXPECT_FALSE(toast.hidePending());
    toast.pressAction();
    EXPECT_EQ(undone, 1);

    // A title without a callback only dismisses.
    toast.show(u"Note"_s, u"info"_s, { u"OK"_s, nullptr });
    toast.pressAction();
    EXPECT_FALSE(toast.current());

    // Two actions: a press runs its own callback only, and both are gone after it.
    int shown = 0;
    toast.show(u"Couldn’t open your mail app."_s, u"exclamationmark.triangle"_s, { u"Copy Text"_s, [&] { ++undone; } },
        { u"Show PDF"_s, [&] { ++shown; } });
    EXPECT_EQ(toast.current()->secondAction, u"Show PDF"_s);
    toast.pressSecondAction();
    toast.pressAction();
    EXPECT_EQ(std::pair(undone, shown), std::pair(1, 1));

    // After an automatic hide the callback stays reachable (the self-test presses Undo that way).
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    time.advance(5000);
    ASSERT_TRUE(toast.onAction());
    toast.onAction()();
    EXPECT_EQ(undone, 2);
}

namespace {

// Undos offered through a toast, each recording when it was taken back and when it ended.
struct Offers {
    explicit Offers(Toast& toast)
        : m_toast(toast)
    {
    }

    QUuid offer(const QString& name)
    {
        return m_toast.offerUndo(u"Deleted "_s + name, u"trash"_s,
            { [this, name] { taken.append(name); }, {}, [this, name] { ended.append(name); } });
    }

    Toast& m_toast;
    QStringList taken;
    QStringList ended;
};

} // namespace

TEST(Toast, UndosOfferedWhileAnotherIsOnOfferAreTakenBackLastFirst)
{
    ManualScheduler time;
    Toast toast(time);
    Offers offers(toast);
    offers.offer(u"Café"_s);
    time.advance(4000);
    offers.offer(u"Taxi"_s); // as a doubled key makes it
    time.advance(4000); // past the first message's own time: it is on offer beneath
    EXPECT_EQ(toast.undosOffered(), 2);
    EXPECT_EQ(toast.current()->text, u"Deleted Taxi"_s);
    EXPECT_TRUE(toast.offersUndo());

    toast.pressAction();
    EXPECT_EQ(offers.taken, QStringList { u"Taxi"_s });
    // What the next Ctrl+Z takes back is on screen again, for its full time.
    ASSERT_TRUE(toast.current());
    EXPECT_EQ(toast.current()->text, u"Deleted Café"_s);
    EXPECT_TRUE(toast.offersUndo());
    time.advance(4999);
    toast.pressAction();
    EXPECT_EQ(offers.taken, (QStringList { u"Taxi"_s, u"Café"_s }));
    EXPECT_EQ(offers.ended, (QStringList { u"Taxi"_s, u"Café"_s }));
    EXPECT_FALSE(toast.current());
    EXPECT_EQ(toast.undosOffered(), 0);
    toast.pressAction();
    EXPECT_EQ(offers.taken.size(), 2);
}

TEST(Toast, EveryUndoOnOfferEndsWithTheChain)
{
    struct Case {
        const char* how;
        std::function<void(Toast&, ManualScheduler&)> end;
    };
    const QList<Case> cases {
        { "the last Undo's time", [](Toast&, ManualScheduler& time) { time.advance(5000); } },
        { "the last Undo's time, with a message after it",
            [](Toast& toast, ManualScheduler& time) {
                toast.show(u"Saved"_s, u"doc"_s);
                time.advance(5000);
            } },
        { "a dismissal", [](Toast& toast, ManualScheduler&) { toast.dismiss(); } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.how);
        ManualScheduler time;
        Toast toast(time);
        Offers offers(toast);
        offers.offer(u"Café"_s);
        time.advance(1000);
        offers.offer(u"Taxi"_s);
        time.advance(4999);
        EXPECT_TRUE(offers.ended.isEmpty());
        row.end(toast, time);
        EXPECT_EQ(offers.ended, (QStringList { u"Café"_s, u"Taxi"_s }));
        EXPECT_EQ(toast.undosOffered(), 0);
        EXPECT_FALSE(toast.offersUndo());
        toast.undo();
        EXPECT_TRUE(offers.taken.isEmpty());
        // A later Undo starts a chain of its own: taking it back brings none of the old back.
        offers.offer(u"Bus"_s);
        toast.pressAction();
        EXPECT_EQ(offers.taken, QStringList { u"Bus"_s });
        EXPECT_FALSE(toast.current());
        EXPECT_EQ(offers.ended, (QStringList { u"Café"_s, u"Taxi"_s, u"Bus"_s }));
    }
}

TEST(Toast, AnUndoIsKnownByWhatItDoesNotByItsTitle)
{
    ManualScheduler time;
    Toast toast(time);
    int pressed = 0;
    // A button titled "Undo" that takes nothing back is a plain action: Ctrl+Z leaves it alone.
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++pressed; } });
    EXPECT_FALSE(toast.offersUndo());
    EXPECT_FALSE(toast.current()->undoes);

    Offers offers(toast);
    toast.offerUndo(u"Draft deleted"_s, u"trash"_s,
        { [&offers] { offers.taken.append(u"draft"_s); }, u"Draft deleted: invoice for Nandi Traders, ₹1,180.00"_s });
    ASSERT_TRUE(toast.current());
    EXPECT_TRUE(toast.offersUndo());
    EXPECT_EQ(toast.current()->action, u"Undo"_s);
    EXPECT_EQ(toast.current()->text, u"Draft deleted"_s);
    EXPECT_EQ(toast.current()->said, u"Draft deleted: invoice for Nandi Traders, ₹1,180.00"_s);
    offers.offer(u"Café"_s);
    EXPECT_EQ(toast.current()->said, u"Deleted Café"_s); // the text says it

    // A copy of the button's callback taken while it showed (the self-test's) still takes its own
    // Undo back after the message has gone, once.
    const std::function<void()> copy = toast.onAction();
    time.advance(5000);
    EXPECT_EQ(offers.ended, QStringList { u"Café"_s });
    copy();
    copy();
    EXPECT_EQ(offers.taken, QStringList { u"Café"_s });
    EXPECT_EQ(pressed, 0);
}

// Whatever shows after an Undo, the person's own message or one they did not cause, Ctrl+Z takes it
// back for its whole time; a message the person did not cause waits while the Undo's shows.
TEST(Toast, AnUndoOutlastsEveryMessageAfterIt)
{
    const struct {
        const char* what;
        std::function<void(Toast&, const QString&)> follow;
        bool waits; // for the Undo's message to go
    } cases[] = {
        { "the person's message", [](Toast& toast, const QString& text) { toast.show(text, u"doc"_s); }, false },
        { "a message with another action",
            [](Toast& toast, const QString& text) {
                toast.show(text, u"doc"_s, { u"Copy Text"_s, [] {} });
            },
            false },
        { "a message the person did not cause",
            [](Toast& toast, const QString& text) {
                toast.showInTurn(text, u"doc"_s, { u"Show"_s, [] {} });
            },
            true },
    };
    const QString next = u"Already filed: Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s;
    for (const auto& c : cases) {
        for (const bool taken : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (taken ? ", taken back" : ", left"));
            ManualScheduler time;
            Toast toast(time);
            Offers offers(toast);
            offers.offer(u"Café"_s);
            time.advance(100);
            c.follow(toast, next);
            EXPECT_EQ(toast.current()->text, c.waits ? u"Deleted Café"_s : next);
            EXPECT_EQ(toast.waiting(), c.waits ? 1 : 0);
            time.advance(2400); // Ctrl+Z at 2.5 s
            EXPECT_TRUE(toast.offersUndo());
            if (taken) {
                toast.undo();
                EXPECT_EQ(offers.taken, QStringList { u"Café"_s });
                EXPECT_FALSE(toast.offersUndo());
                // What followed is on screen, for its full time when it had to wait.
                ASSERT_TRUE(toast.current());
                EXPECT_EQ(toast.current()->text, next);
                continue;
            }
            time.advance(2499);
            EXPECT_TRUE(toast.offersUndo());
            EXPECT_TRUE(offers.ended.isEmpty());
            time.advance(1);
            EXPECT_FALSE(toast.offersUndo());
            EXPECT_EQ(offers.ended, QStringList { u"Café"_s });
            toast.undo();
            EXPECT_TRUE(offers.taken.isEmpty());
            if (c.waits) {
                ASSERT_TRUE(toast.current());
                EXPECT_EQ(toast.current()->text, next);
                EXPECT_EQ(toast.current()->action, u"Show"_s);
            }
        }
    }
}

namespace {

// News of what an Undo on offer would also bring back, as a receipt that an expense just deleted
// holds: told with that Undo while it is on offer, its words saying Ctrl+Z brings it back only while
// Ctrl+Z takes back that very Undo; once the Undo is gone, told in other words, without it.
class UndoNews final : public Toast::News {
public:
    UndoNews(const QUuid& undo, const QString& text)
        : m_undo(undo)
        , m_text(text)
    {
    }

    static QString back(const QString& text) { return text + u" (back)"_s; }
    static QString byKey(const QString& text) { return text + u". Ctrl+Z brings it back"_s; }

    Toast::Told told(const Toast& toast, Toast::Turn) const override
    {
        if (!toast.offers(m_undo))
            return { back(m_text), u"doc"_s, {}, {} };
        return { toast.byKey({ m_undo }) ? byKey(m_text) : m_text, u"doc"_s, {}, { m_undo } };
    }
    QList<QUuid> undos() const override { return { m_undo }; }

private:
    QUuid m_undo;
    QString m_text;
};

} // namespace

// News of what an Undo on offer would also bring back offers that Undo, at once or in its turn, and
// keeps it on offer while it waits and for its own full time; kept, an Undo outlasts its time until
// let go. One taken back before the news's turn has the news told as things then stand.
TEST(Toast, AnUndoToldOfStaysOnOfferUntilItsMessageHasShown)
{
    const QString told = u"Already filed in the expense just deleted: Café · ₹250.00 · 1 Jun"_s;
    const struct {
        const char* what;
        Toast::Turn turn;
        int takenAtMs; // after the Undo was offered; 0: left alone
        bool toldBack; // told as things stand once it is back
    } cases[] = {
        { "at once, left alone", Toast::Turn::atOnce, 0, false },
        { "in turn, left alone", Toast::Turn::inTurn, 0, false },
        { "in turn, taken back as it is told", Toast::Turn::inTurn, 9999, false },
        { "in turn, taken back before its turn", Toast::Turn::inTurn, 3000, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualScheduler time;
        Toast toast(time);
        ToastLog shown(toast);
        Offers offers(toast);
        const QUuid cafe = offers.offer(u"Café"_s);
        time.advance(1000);
        toast.tell(std::make_shared<UndoNews>(cafe, told), c.turn);
        EXPECT_EQ(toast.current()->text, c.turn == Toast::Turn::atOnce ? UndoNews::byKey(told) : u"Deleted Café"_s);
        if (c.turn == Toast::Turn::inTurn) {
            EXPECT_EQ(Toast::spoken(*toast.current()), u"Deleted Café. Press Ctrl+Z to undo."_s);
        }
        // Each shows for its full time, the Undo on offer throughout.
        const int toldFrom = c.turn == Toast::Turn::atOnce ? 1000 : 5000;
        const int toldUntil = toldFrom + Toast::shownFor({ {}, UndoNews::byKey(told), {}, u"Undo"_s });
        if (c.takenAtMs) {
            time.advance(c.takenAtMs - 1000);
            EXPECT_TRUE(toast.offers(cafe));
            toast.undo();
            EXPECT_EQ(offers.taken, QStringList { u"Café"_s });
            time.advance(toldUntil);
            EXPECT_EQ(shown.texts().contains(UndoNews::back(told)), c.toldBack);
            EXPECT_EQ(shown.texts().count(UndoNews::byKey(told)), c.toldBack ? 0 : 1);
            continue;
        }
        time.advance(toldFrom - 1000);
        ASSERT_TRUE(toast.current());
        EXPECT_EQ(toast.current()->text, UndoNews::byKey(told));
        EXPECT_EQ(toast.current()->action, u"Undo"_s);
        EXPECT_TRUE(toast.current()->undoes);
        EXPECT_TRUE(toast.current()->byKey);
        // A screen reader hears how to undo by a key once, whether or not the words say it.
        EXPECT_EQ(Toast::spoken(*toast.current()), UndoNews::byKey(told));
        Toast::Message saying = *toast.current();
        saying.said = told;
        EXPECT_EQ(Toast::spoken(saying), told + u". Press Ctrl+Z to undo."_s);
        time.advance(toldUntil - toldFrom - 1);
        EXPECT_TRUE(toast.offers(cafe));
        time.advance(1);
        EXPECT_FALSE(toast.offersUndo());
        EXPECT_EQ(offers.ended, QStringList { u"Café"_s });
        EXPECT_FALSE(shown.texts().contains(UndoNews::back(told)));
    }

    // Kept, an Undo stays on offer past its time, with the rest of its chain, until let go.
    ManualScheduler time;
    Toast toast(time);
    Offers offers(toast);
    const QUuid cafe = offers.offer(u"Café"_s);
    offers.offer(u"Taxi"_s);
    toast.keep(cafe);
    time.advance(60'000);
    EXPECT_EQ(toast.undosOffered(), 2);
    EXPECT_FALSE(toast.current());
    toast.letGo(cafe);
    EXPECT_EQ(offers.ended, (QStringList { u"Café"_s, u"Taxi"_s }));
    toast.tell(std::make_shared<UndoNews>(cafe, told), Toast::Turn::atOnce);
    EXPECT_EQ(toast.current()->text, UndoNews::back(told));
    EXPECT_FALSE(toast.current()->action);
}

// News of an Undo that the person's own act puts out of its place comes back for its full time, the
// Undo on offer meanwhile. Its button takes back that Undo, whatever Ctrl+Z would; its words, and
// what a screen reader hears, say Ctrl+Z brings it back only while Ctrl+Z takes back that very Undo,
// as it shows and while it stays, new words showing for their full time.
TEST(Toast, NewsOfAnUndoClaimsCtrlZOnlyWhileCtrlZTakesItBack)
{
    const QString told = u"Already filed in the expense just deleted: Kettlewick · ₹500.00 · 3 Dec"_s;
    const struct {
        const char* act; // that puts the news out, 100 ms after it shows
        std::function<void(Offers&)> put;
        int actMs;
        bool byKeyAfter; // whether Ctrl+Z takes back the news's Undo when it comes back
    } acts[] = {
        { "a delete", [](Offers& offers) { offers.offer(u"Wirefold"_s); }, 5000, false },
        { "the person's message", [](Offers& offers) { offers.m_toast.show(u"Saved June.csv"_s, u"doc"_s); }, 2600,
            true },
    };
    enum class Then { ctrlZThenButton, buttonThenCtrlZ, nothing };
    for (const auto& act : acts) {
        for (const Then then : { Then::ctrlZThenButton, Then::buttonThenCtrlZ, Then::nothing }) {
            SCOPED_TRACE(std::string(act.act) + ", then " + std::to_string(int(then)));
            ManualScheduler time;
            Toast toast(time);
            ToastLog shown(toast);
            Offers offers(toast);
            const QUuid kettlewick = offers.offer(u"Kettlewick"_s);
            toast.tell(std::make_shared<UndoNews>(kettlewick, told), Toast::Turn::inTurn);
            time.advance(Toast::kHideAfterWithActionMs + 100);
            EXPECT_EQ(shown.last(), UndoNews::byKey(told));
            act.put(offers);
            EXPECT_EQ(toast.waiting(), 1);
            time.advance(act.actMs);
            EXPECT_TRUE(toast.offers(kettlewick));
            ASSERT_TRUE(toast.current());
            EXPECT_EQ(toast.current()->text, act.byKeyAfter ? UndoNews::byKey(told) : told);
            EXPECT_EQ(toast.current()->action, u"Undo"_s);
            EXPECT_EQ(toast.current()->byKey, act.byKeyAfter);
            EXPECT_EQ(Toast::spoken(*toast.current()).contains(u"Ctrl+Z"_s), act.byKeyAfter);
            const qsizetype toldTimes = shown.texts().size();
            const QStringList wirefold = act.byKeyAfter ? QStringList() : QStringList { u"Wirefold"_s };
            switch (then) {
            case Then::ctrlZThenButton:
                toast.undo();
                if (act.byKeyAfter) {
                    EXPECT_EQ(offers.taken, QStringList { u"Kettlewick"_s });
                    EXPECT_FALSE(toast.current());
                    break;
                }
                EXPECT_EQ(offers.taken, wirefold);
                // It stays with what it offers still, in words true now, shown for their full time.
                ASSERT_TRUE(toast.current());
                EXPECT_EQ(toast.current()->text, UndoNews::byKey(told));
                EXPECT_TRUE(toast.current()->byKey);
                time.advance(Toast::shownFor(*toast.current()) - 1);
                ASSERT_TRUE(toast.current());
                EXPECT_TRUE(toast.offers(kettlewick));
                toast.pressAction();
                EXPECT_EQ(offers.taken, wirefold + QStringList { u"Kettlewick"_s });
                break;
            case Then::buttonThenCtrlZ:
                toast.pressAction();
                EXPECT_EQ(offers.taken, QStringList { u"Kettlewick"_s });
                toast.undo();
                EXPECT_EQ(offers.taken, QStringList { u"Kettlewick"_s } + wirefold);
                break;
            case Then::nothing:
                time.advance(Toast::shownFor(*toast.current()) - 1);
                EXPECT_TRUE(toast.offers(kettlewick));
                EXPECT_EQ(shown.texts().size(), toldTimes);
                time.advance(1);
                EXPECT_FALSE(toast.offersUndo());
                EXPECT_TRUE(offers.taken.isEmpty());
                break;
            }
            EXPECT_FALSE(toast.offersUndo());
        }
    }
}

// A message offering an Undo says Ctrl+Z takes it back, in its words or in what a screen reader
// hears, only while Ctrl+Z pressed where the keyboard is reaches the Undos: the words on screen follow
// as that changes, for the time the message has left, its Undo on offer throughout; one shown while
// Ctrl+Z does not reach them says nothing of it from the start. A message without an Undo stays as it is.
TEST(Toast, AMessageClaimsCtrlZOnlyWhileCtrlZReachesItsUndo)
{
    const QString told = u"Already filed in the expense just deleted: Café · ₹250.00 · 1 Jun"_s;
    enum class Shown { deleted, news, saved };
    const struct {
        const char* what;
        Shown shown;
        bool reachesAtFirst;
        QString words, claim; // its words, and what they become while Ctrl+Z takes back its Undo
    } cases[] = {
        { "the delete's message", Shown::deleted, true, u"Deleted Café"_s, u"Deleted Café"_s },
        { "the delete's message, shown in a text box", Shown::deleted, false, u"Deleted Café"_s, u"Deleted Café"_s },
        { "news of the delete", Shown::news, true, told, UndoNews::byKey(told) },
        { "news of the delete, shown in a text box", Shown::news, false, told, UndoNews::byKey(told) },
        { "a message without an Undo", Shown::saved, true, u"Saved June.csv"_s, u"Saved June.csv"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualScheduler time;
        Toast toast(time);
        Offers offers(toast);
        toast.setKeyReachesUndos(c.reachesAtFirst);
        if (c.shown == Shown::saved) {
            toast.show(c.words, u"doc"_s, { u"Show"_s, [] {} });
        } else {
            const QUuid cafe = offers.offer(u"Café"_s);
            if (c.shown == Shown::news)
                toast.tell(std::make_shared<UndoNews>(cafe, told), Toast::Turn::atOnce);
        }
        const int until = Toast::shownFor(*toast.current());
        const bool undoes = c.shown != Shown::saved;
        const auto expectClaim = [&](bool claims) {
            ASSERT_TRUE(toast.current());
            EXPECT_EQ(toast.current()->text, claims ? c.claim : c.words);
            EXPECT_EQ(toast.current()->byKey, claims && undoes);
            EXPECT_EQ(Toast::spoken(*toast.current()).contains(u"Ctrl+Z"_s), claims && undoes);
            EXPECT_EQ(toast.current()->action, undoes ? u"Undo"_s : u"Show"_s);
            EXPECT_EQ(toast.offersUndo(), undoes);
        };
        expectClaim(c.reachesAtFirst);
        ToastLog rewritten(toast);
        for (const bool reaches : { !c.reachesAtFirst, c.reachesAtFirst, !c.reachesAtFirst }) {
            time.advance(1000);
            toast.setKeyReachesUndos(reaches);
            expectClaim(reaches);
        }
        EXPECT_EQ(rewritten.texts().size(), undoes ? 3 : 0);
        // Its time is the one it came with.
        time.advance(until - 3000 - 1);
        EXPECT_TRUE(toast.current());
        EXPECT_EQ(toast.offersUndo(), undoes);
        time.advance(1);
        EXPECT_FALSE(toast.current());
        EXPECT_FALSE(toast.offersUndo());
        EXPECT_TRUE(offers.taken.isEmpty());
    }
}

// Messages the person did not cause come one after another, each for its full time, never in the
// place of one on screen; the person's own message takes its place at once, and they wait on.
TEST(Toast, MessagesNoOneAskedForWaitTheirTurn)
{
    ManualScheduler time;
    Toast toast(time);
    ToastLog shown(toast);
    toast.showInTurn(u"Filed 2 receipts"_s, u"doc"_s); // nothing on screen: at once
    EXPECT_EQ(shown.texts(), QStringList { u"Filed 2 receipts"_s });
    int pressed = 0;
    toast.showInTurn(u"1 transaction added from QIF"_s, u"tray"_s, { u"Show"_s, [&pressed] { ++pressed; } });
    time.advance(50);
    toast.showInTurn(u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s, u"doc"_s);
    EXPECT_EQ(toast.waiting(), 2);
    time.advance(2549);
    EXPECT_EQ(shown.texts().size(), 1);
    time.advance(1);
    EXPECT_EQ(shown.last(), u"1 transaction added from QIF"_s);
    EXPECT_EQ(toast.current()->action, u"Show"_s);

    // The person's own message takes the place of the one on screen at once; the one it put out
    // comes back first, for its full time, and the rest wait on behind it.
    time.advance(1000);
    toast.show(u"Saved June.csv"_s, u"tablecells"_s);
    EXPECT_EQ(toast.waiting(), 2);
    time.advance(2599);
    EXPECT_EQ(shown.last(), u"Saved June.csv"_s);
    time.advance(1);
    EXPECT_EQ(shown.last(), u"1 transaction added from QIF"_s);
    toast.pressAction();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(shown.last(), u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s);
    EXPECT_EQ(toast.waiting(), 0);

    // A press on the message's button brings the next one at once; a dismissal drops those waiting.
    toast.showInTurn(u"Filed 3 receipts"_s, u"doc"_s, { u"Show"_s, [&pressed] { ++pressed; } });
    toast.showInTurn(u"Skipped 1 file that isn’t a receipt"_s, u"warning"_s);
    time.advance(3100); // the seven words of the one on screen

    EXPECT_EQ(shown.last(), u"Filed 3 receipts"_s);
    toast.pressAction();
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(shown.last(), u"Skipped 1 file that isn’t a receipt"_s);
    toast.showInTurn(u"Filed 4 receipts"_s, u"doc"_s);
    toast.dismiss();
    EXPECT_FALSE(toast.current());
    time.advance(10000);
    EXPECT_EQ(shown.last(), u"Skipped 1 file that isn’t a receipt"_s);
}

namespace {

// News of receipts filed, which news of its kind that comes while it waits joins, counted as one.
class FiledNews final : public Toast::News {
public:
    explicit FiledNews(int count = 1)
        : m_count(count)
    {
    }

    Toast::Told told(const Toast&, Toast::Turn) const override
    {
        return { u"Filed %1 receipts"_s.arg(m_count), u"doc"_s, { u"Show"_s, [] {} }, {} };
    }
    bool join(const Toast::News& later) override
    {
        const auto* filed = dynamic_cast<const FiledNews*>(&later);
        if (filed)
            m_count += filed->m_count;
        return filed;
    }

private:
    int m_count;
};

} // namespace

// News waiting in line takes in the news of its kind that comes after it, counted in one message in
// its place, and news of another kind waits on its own; news on screen takes in nothing, but put out
// of its place, it takes in what of its kind waited behind it.
TEST(Toast, NewsOfOneKindWaitingIsToldInOneMessage)
{
    ManualScheduler time;
    Toast toast(time);
    ToastLog shown(toast);
    toast.show(u"Saved June.csv"_s, u"tablecells"_s);
    toast.tell(std::make_shared<FiledNews>(), Toast::Turn::inTurn);
    toast.showInTurn(u"Bundle ready"_s, u"shippingbox"_s);
    toast.tell(std::make_shared<FiledNews>(), Toast::Turn::inTurn);
    toast.tell(std::make_shared<FiledNews>(2), Toast::Turn::inTurn);
    EXPECT_EQ(toast.waiting(), 2);
    time.advance(2600);
    EXPECT_EQ(shown.last(), u"Filed 4 receipts"_s);
    toast.tell(std::make_shared<FiledNews>(), Toast::Turn::inTurn);
    EXPECT_EQ(toast.waiting(), 2);
    time.advance(1000);
    toast.show(u"Saved July.csv"_s, u"tablecells"_s);
    EXPECT_EQ(toast.waiting(), 2);
    time.advance(2600);
    EXPECT_EQ(shown.last(), u"Filed 5 receipts"_s);
    time.advance(5000);
    EXPECT_EQ(shown.texts(),
        (QStringList { u"Saved June.csv"_s, u"Filed 4 receipts"_s, u"Saved July.csv"_s, u"Filed 5 receipts"_s,
            u"Bundle ready"_s }));
    EXPECT_EQ(toast.waiting(), 0);
}

// A message stays as long as its words take to read, never less than 2.6 s, or 5.0 s with a button;
// an Undo is on offer as long as its message shows.
TEST(Toast, AMessageStaysAsLongAsItsWordsTakeToRead)
{
    const struct {
        QString text;
        bool button;
        int shownMs;
    } cases[] = {
        { u"Saved"_s, false, 2600 },
        { u"Deleted Café"_s, true, 5000 },
        { u"Read Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s, false, 3100 }, // seven words; the dots are none
        { u"Filed empty.pdf — not an image or PDF Vorra can read, fill in the details"_s, false, 5200 },
        { u"“June.csv” wasn’t imported: Vorra doesn’t recognise that file. Export a CSV, OFX or QIF statement from "
          "your bank."_s,
            true, 6400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        for (const bool undo : { false, true }) {
            if (undo && !c.button)
                continue;
            ManualScheduler time;
            Toast toast(time);
            if (undo)
                toast.offerUndo(c.text, u"trash"_s, { [] {} });
            else
                toast.show(c.text, u"doc"_s, { c.button ? u"Show"_s : QString(), [] {} });
            EXPECT_EQ(Toast::shownFor(*toast.current()), c.shownMs);
            time.advance(c.shownMs - 1);
            ASSERT_TRUE(toast.current());
            EXPECT_EQ(toast.offersUndo(), undo);
            time.advance(1);
            EXPECT_FALSE(toast.current());
            EXPECT_FALSE(toast.offersUndo());
        }
    }
}

// A message the person did not cause that their own act puts out of its place before its time has
// run (a delete just after a receipt came, their own message) comes back as soon as that act's
// message has gone, before those waiting, as a new message for its full time; answered or
// dismissed, it does not.
TEST(Toast, AMessageNoOneAskedForThatThePersonPutsOutComesBackForItsFullTime)
{
    const QString came = u"Read Birch Printers · ₹111.00 · 10 Nov"_s;
    const struct {
        const char* act;
        std::function<void(Toast&)> put;
        int actMs; // how long the act's message shows
    } acts[] = {
        { "a delete", [](Toast& toast) { toast.offerUndo(u"Deleted Cabvio"_s, u"trash"_s, { [] {} }); }, 5000 },
        { "the person's message", [](Toast& toast) { toast.show(u"Saved June.csv"_s, u"tablecells"_s); }, 2600 },
    };
    for (const auto& act : acts) {
        for (const int after : { 100, 2000, 4999 }) {
            SCOPED_TRACE(std::string(act.act) + " " + std::to_string(after) + " ms after");
            ManualScheduler time;
            Toast toast(time);
            ToastLog shown(toast);
            int pressed = 0;
            toast.showInTurn(came, u"doc.text.viewfinder"_s, { u"Show"_s, [&pressed] { ++pressed; } });
            const QUuid first = toast.current()->id;
            toast.showInTurn(u"Filed 2 receipts"_s, u"doc"_s);
            time.advance(after);
            act.put(toast);
            EXPECT_EQ(toast.waiting(), 2);
            time.advance(act.actMs - 1);
            EXPECT_EQ(shown.texts().size(), 2);
            time.advance(1);
            ASSERT_TRUE(toast.current());
            EXPECT_EQ(shown.texts(), (QStringList { came, shown.texts().at(1), came }));
            EXPECT_NE(toast.current()->id, first);
            EXPECT_EQ(toast.current()->action, u"Show"_s);
            time.advance(4999);
            EXPECT_EQ(toast.current()->text, came);
            time.advance(1);
            EXPECT_EQ(toast.current()->text, u"Filed 2 receipts"_s);
            EXPECT_EQ(pressed, 0);
        }
    }

    // Taken back by Ctrl+Z, the delete's message goes and what it put out is on screen again.
    ManualScheduler time;
    Toast toast(time);
    int pressed = 0;
    toast.showInTurn(came, u"doc.text.viewfinder"_s, { u"Show"_s, [&pressed] { ++pressed; } });
    time.advance(100);
    toast.offerUndo(u"Deleted Cabvio"_s, u"trash"_s, { [] {} });
    toast.undo();
    ASSERT_TRUE(toast.current());
    EXPECT_EQ(toast.current()->text, came);
    // Its button still does what it did; pressed, the message is answered and does not come back.
    toast.pressAction();
    EXPECT_EQ(pressed, 1);
    toast.show(u"Saved June.csv"_s, u"tablecells"_s);
    time.advance(2600);
    EXPECT_FALSE(toast.current());

    // A dismissal ends it, with those waiting.
    toast.showInTurn(came, u"doc.text.viewfinder"_s);
    toast.offerUndo(u"Deleted Cabvio"_s, u"trash"_s, { [] {} });
    toast.dismiss();
    time.advance(10000);
    EXPECT_FALSE(toast.current());
}
