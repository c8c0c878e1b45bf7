#pragma once

// The person the ways in at random play, and what they expect: for each box of the place, what the
// books keep for it and the text put in it since the person came into it; the places, and what a
// press on each one's record button records. The ways themselves are in the headers beside this one.

#include "Boxes.h"
#include "FilesToHand.h"
#include "Meanings.h"
#include "ScreenReader.h"

#include "Vorra/VorraApp/CensusPlaces.h"

#include "AppModel/Exports.h"
#include "AppModel/MailOutcome.h"
#include "Books/DocumentStatus.h"
#include "Export/Reminder.h"
#include "Sheets/SheetDialog.h"
#include "VorraApp/AppDelegate.h"
#include "VorraApp/SingleInstance.h"

#include <QAbstractItemView>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

namespace WaysIn {

// What the person expects of a box: what the books keep for it (any of `kept`, most often one), the
// text they have put in it since they came into it while they are still there, and the reason a
// screen reader heard while it refused that text. `traits` are those of the box as the person last
// looked at it.
struct Expect {
    Traits traits;
    QStringList kept;
    std::optional<QString> pending;
    bool typingDate = false; // keys typed into a date, read when the typing ends
    QString reason;
    // Whether the person is in the box, since the keyboard came into it from another control of its
    // window, and what it stood for and showed then.
    bool editing = false;
    QStringList onEntering;
    QString textOnEntering;
    // The keyboard went from the box to another control of its window in a way no step of the
    // person's followed (Tab landing in it, then the keyboard put on a button): left all the same.
    bool leftUnfollowed = false;
};

// What a press on a place's record button records: nothing, where its boxes edit the books in place
// (an editor, a settings page, the exchange rates) or its button only closes it; else the record of
// the kind, made of what its boxes hold.
enum class Records { inPlace, closes, payment, creditNote, reminder, rebill, exportYear, onboarding, issue };

// How files come into the books: handed over by later starts of the program, dropped on the window,
// chosen after Ctrl+I (receipts) or Ctrl+Shift+I (statements); `any` of them, where files are made.
enum class Bring { any, handedOver, dropped, receipts, statements };

// What each kind of sheet records: every kind the program declares is here, so a new one is a
// question the build asks.
Records recordsOf(Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
        return Records::payment;
    case Sheet::Kind::creditNote:
        return Records::creditNote;
    case Sheet::Kind::reminder:
        return Records::reminder;
    case Sheet::Kind::rebill:
        return Records::rebill;
    case Sheet::Kind::recurring:
        return Records::closes;
    case Sheet::Kind::exportYear:
        return Records::exportYear;
    case Sheet::Kind::onboarding:
        return Records::onboarding;
    case Sheet::Kind::rates:
        return Records::inPlace;
    }
    return Records::closes;
}

class WaysInAtRandom : public KeyCensus {
public:
    using Rng = std::mt19937_64;

    // A place whose boxes are tried, and what its record button records.
    struct Where {
        Place place;
        bool sheet = false;
        Records records = Records::inPlace;
        // Whether a change of the books is one the place's boxes make (the exchange rates sheet's,
        // which edit in place).
        std::function<bool(const Library&, const Library&)> edits = {};
    };

    // Words the person is owed from `from` on (the ear's clock) until `until` (-1: until the box is
    // touched again, or the next thing the person does where `box` is empty): one of `words`, whole
    // or in what is said; said at once, or once the keys pause. `what` tells what they follow.
    struct Heard {
        QStringList words;
        enum class Match { whole, within } match = Match::whole;
        bool atOnce = false;
        qint64 from = 0;
        qint64 until = -1;
        QString box;
        QString what;
        int most = 1; // how many times it may be said
        // For a press's words: the box the keyboard went to, whose words count with those said at
        // once; another box's words said once the keys pause are its own (a screen reader's edit).
        QString keyboardIn;
    };

    // What a press on the record button is due to do, from what the boxes hold.
    struct Due {
        enum class What { nothing, refused, record } what = What::nothing;
        QString why; // in words, for the failure that says it did otherwise
    };

    static bool onlyTheRates(const Library& before, const Library& after)
    {
        Library back = after;
        back.rates = before.rates;
        return back == before;
    }

protected:
    void SetUp() override;
    void TearDown() override;

public:
    // ---- The run
    QList<Where> places();
    void runOne(quint64 seed, const QList<Where>& where);
    void runBoxes(const Where& where);
    bool openPlace(const Where& where, bool looks);
    void hurry();
    void rareFirst();
    void decimalsThenIssue();
    void refusedThenHeld();
    void dragOutOfLines();
    void pressRecord();
    void wayInto(int index);
    void comparePlace(const Where& where, const Census::Edited& edited);
    Library withoutArrived(Library books) const;

    // ---- The places
    static Place paymentFromItsButton(bool held);
    QWidget* scopeOf(QWidget* window) const;
    void refind() { m_boxes = boxesIn(m_scope); }
    int indexOf(const QString& key) const;
    int focusedBox() const;
    bool sheetOpen() const { return m_scope && m_scope->isVisible() && qobject_cast<QDialog*>(m_scope.data()); }

    // ---- The person
    Expect& expect(const Box& box)
    {
        Expect& e = m_expect[box.key];
        e.traits = traitsNow(box);
        return e;
    }
    Traits traitsNow(const Box& box);
    std::optional<QString> standsFor(const Box& box);
    bool refuses(const Box& box);
    bool onItsWay(const Box& box);
    void putIn(const Box& box, const QString& text);
    void replacing(const Box& box);
    void left(const Box& box, const QString& way);
    void leftMeanwhile();
    void tookWhole(const Box& box, const QString& text, const QString& way, bool refusedWhole);
    QString pickText(const Box& box, bool unseenToo);

    // ---- What is heard and seen (Hearing.h, Person.h)
    void expectSaid(const QStringList& words, Heard::Match match, bool atOnce, const QString& box, const QString& what,
        qint64 from, int most = 1);
    qsizetype timesSaid(const Heard& heard) const;
    void touched(const QString& box);
    void judgeHeard();
    void listen(bool waits);
    void checkRefusalHeard(const Box& box, const QString& way);
    void checkKept(const Box& box, const QString& way, const QString& refused);
    void checkShows(const Box& box, const QString& way);
    void checkBooksFile();

    // ---- Keys (Keys.h, Desktop.h, Calendar.h)
    void clickIntoBox(const Box& box, bool onTheDay = false);
    void comeInto(int index, bool onTheDay = false);
    void typeKeys(const QString& text, int ownKey = 50, int odd = 0);
    void typeInto(int index, QString text = {}, bool arrive = false);
    void joinerThenReturn(int index);
    void holdKeyIn(int index);
    void emptyBox(int index);
    void pressReturn();
    void pressTab();
    void pressEscape();
    void escapeToEntering(const Box& box);
    void focusMoved(QWidget* old, QWidget* now);
    void enteredBox(const Box& box);
    void clickElsewhere();
    void windowChange();
    void otherWindowTakesTheKeyboard();
    void giveTheKeyboardTo(QWidget* window);
    void contextMenuKey(int index);
    void calendar(int index);
    bool showsDay(const Box& box, const QDate& day);
    void stepDay(const Box& box);
    void openCalendar(const Box& box);
    void checkCalendarHeard(const Box& box, QWidget* popup, const QDate& on);
    void checkCalendarDays(const Box& box, QWidget* popup, const QDate& shown);

    // ---- Text brought in whole (Brought.h)
    void pasteInto(int index, bool alone = false);
    void middleClickInto(int index);
    void putSelected(int index, const QString& text);
    void dropOnto(int index);
    void setThroughTheBus(int index);
    void emptyThroughTheBus(int index);

    // ---- Files brought (Arrivals.h) and drags (Gestures.h)
    void runTheProgram();
    QList<Handed> filesToBring(Bring only);
    bool laterStarts(const QList<QStringList>& starts, QString& why);
    void filed();
    std::optional<QList<Handed>> bringFiles(Bring way, int index, QList<Handed> files = {});
    void judgeArrival(const QList<Handed>& taken, const Library& before, int filesBefore, const QString& how,
        qint64 heardFrom, const QList<QStringList>& handOvers = {});
    void judgeFilesOfTheirOwn(const QList<Handed>& taken, const Library& before, const QString& how);
    void judgeTextsFiled(const QList<Handed>& taken, const Library& before, const QString& how);
    void judgeArrivalHeard(
        int receipts, int already, const QStringList& refused, qsizetype files, const QString& how, qint64 from);
    bool arrivalsHeard();
    void hearArrivalsOwed();
    QStringList saidSince(qint64 from);
    void filesArrive(int index);
    void runFilesBrought();
    void runFilesMovedByHand();
    void dragCalledOff(int index, bool fromLines = false);

    // ---- Presses (Presses.h)
    QAbstractButton* recordButton() const;
    // Judges a press of the record button made by `act`, of `presses` presses (a burst presses once).
    // `since`: when the press went down, where `act` only lets it go (the ear's clock); else as `act` begins.
    void press(const QString& how, const std::function<void()>& act, int presses = 1, qint64 since = -1);
    // The ear's clock once what was said before now has been heard.
    qint64 heardUntilNow();
    bool recordedSince(const Library& before);
    void clickRecord();
    void pressDraggedOff(QWidget* target, const QString& said);
    void recordPressedDraggedOff();
    void recordPressedHeld();
    bool returnPresses();
    QString whereKeysGo() const;
    QList<int> burstGaps(int presses, bool atPace);
    void returnBurst(bool atPace);
    void returnHeld();
    bool openedByReturn() const;
    void pressTooSoon();
    std::optional<QString> chooseFolder(const QString& prompt);
    void spaceOnRecord(bool held);
    void fullBalanceLink(bool overBalance = false);

    // ---- Records (Records.h)
    QHash<QString, QString> meantNow();
    Due dueOf(const QHash<QString, QString>& meant, const Library& books);
    void checkRecorded(const QHash<QString, QString>& meant, const Due& due, const Library& before, const QString& how);

    // ---- The other ways (OtherWays.h)
    void runRemovals();
    void runShortcutOntoARow();
    void runRowButtonPressed();
    void matchThroughTheBus(QAbstractItemView* list);
    void expectMatched(const QString& button, const QString& what, qint64 from);
    void runCardPressedDraggedOff();
    void runMenuInOneGesture();
    QWidget* menuToPress(bool bar, QPoint& at, QStringList& items);
    void runSearch();
    void runOldBooks(const QList<Where>& where);
    void checkReadAsKept(const Library& written);
    void checkOutputsAgree(const QString& when);

    int pick(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pick(100) < percent; }
    void fail(const QString& what) { m_failures.append(what); }
    void step(const QString& said);
    // Words said of the step being taken, once it is under way.
    void alsoSaid(const QString& said);

    // Which sequence runs, with the command that replays it; where it is, and what it found wrong,
    // each in words.
    QString m_sequence;
    qint64 m_sequenceAt = 0; // when it began, on the ear's clock
    Where m_where;
    QStringList m_failures;
    QStringList m_steps;
    // The boxes' expectations by key, and which box the keyboard is in (-1: none).
    QHash<QString, Expect> m_expect;
    int m_in = -1;
    QList<Box> m_boxes;
    QPointer<QWidget> m_scope;
    Library m_before;
    bool m_recorded = false; // a press recorded what the place records, in this sequence
    bool m_issued = false; // the draft was issued by its button: the place is not opened again
    bool m_over = false; // the sheet closed
    bool m_lost = false; // something the person did not start took their place: what was left there is no longer theirs
    std::optional<Sheet> m_sheet; // the sheet the place is, as it opened
    QUuid m_record; // the draft the place edits
    qsizetype m_mailsBefore = 0; // the mails and folders before the press being judged
    qsizetype m_foldersBefore = 0;
    Rng m_rng;
    ScreenReader m_reader;
    QList<Heard> m_heard; // the words owed
    // When the sheet the place is came on the screen (the ear's clock), and the keyboard's clock of the
    // last key before it: a press key sooner than a person sees it is no press.
    qint64 m_shownAt = -1;
    quint64 m_keyBeforeShown = 0;
    // The characters no one sees the books held as the sequence began, and how many of each.
    QHash<char32_t, int> m_unseenBefore;
    // The program's delegate, which made the window and files what later starts hand over; what
    // takes the files of later starts, how many starts handed files over, the files made to bring,
    // and the records filed from them in the sequence.
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<SingleInstance> m_instance;
    int m_arrivals = 0;
    int m_filesMade = 0;
    QSet<QUuid> m_arrived;
    // The arrivals a screen reader has not yet heard told of in full: a message the person did not
    // cause waits its turn behind those on the screen, and is owed once they have had their time.
    struct ArrivalOwed {
        int receipts = 0;
        int already = 0;
        QStringList refused;
        qsizetype files = 0;
        QString how;
        qint64 from = 0;
    };
    QList<ArrivalOwed> m_arrivalsOwed;
    QString m_noReader; // why there is no screen reader, when there is none
    // Another program's window, which takes the keyboard through the X server, and what a window
    // manager does as a sheet closes.
    std::unique_ptr<QWidget> m_otherProgram;
    std::unique_ptr<QObject> m_windowManager;
    std::unique_ptr<QObject> m_loopWatch; // ends a loop of the program's own that nothing ends
    QMetaObject::Connection m_focusWatch; // where the keyboard goes, for the boxes it comes into
    // What the platform was handed: the mails, and the folders chosen for a bundle.
    QList<Reminder::Draft> m_mails;
    QStringList m_folders;
    int m_chosen = 0; // folders the person chose in the chooser
};

} // namespace WaysIn

} // namespace
