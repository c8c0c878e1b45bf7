#pragma once

// The person the ways in at random play, and what they expect: for each box of the place, what the
// books keep for it and the text put in it since the person came into it; the places, and what a
// press on each one's record button records. The ways themselves are in the headers beside this one.

#include "Boxes.h"
#include "Meanings.h"
#include "ScreenReader.h"

#include "Vorra/VorraApp/CensusPlaces.h"

#include "AppModel/Exports.h"
#include "AppModel/MailOutcome.h"
#include "Books/DocumentStatus.h"
#include "Export/Reminder.h"
#include "Sheets/SheetDialog.h"

#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

namespace WaysIn {

// What the person expects of a box: what the books keep for it (any of `kept`, most often one), the
// text they have put in it since they came into it while they are still there, and the reason a
// screen reader heard while it refused that text.
struct Expect {
    Traits traits;
    QStringList kept;
    std::optional<QString> pending;
    bool typingDate = false; // keys typed into a date, read when the typing ends
    QString reason;
};

// What a press on a place's record button records: nothing, where its boxes edit the books in place
// (an editor, a settings page, the exchange rates) or its button only closes it; else the record of
// the kind, made of what its boxes hold.
enum class Records { inPlace, closes, payment, creditNote, reminder, rebill, exportYear, onboarding, issue };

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
    bool openPlace(const Where& where);
    void hurry();
    void pressRecord();
    void wayInto(int index);
    void comparePlace(const Where& where, const Census::Edited& edited);

    // ---- The places
    static Place paymentFromItsButton(bool held);
    QWidget* scopeOf(QWidget* window) const;
    void refind() { m_boxes = boxesIn(m_scope); }
    int indexOf(const QString& key) const;
    int focusedBox() const;
    bool sheetOpen() const { return m_scope && m_scope->isVisible() && qobject_cast<QDialog*>(m_scope.data()); }

    // ---- The person
    Expect& expect(const Box& box) { return m_expect[box.key]; }
    std::optional<QString> standsFor(const Box& box);
    bool refuses(const Box& box);
    bool onItsWay(const Box& box);
    void putIn(const Box& box, const QString& text);
    void replacing(const Box& box);
    void left(const Box& box, const QString& way);
    void tookWhole(const Box& box, const QString& text, const QString& way, bool refusedWhole);
    QString pickText(const Box& box, bool unseenToo);

    // ---- What is heard and seen
    void checkRefusalHeard(const Box& box, const QString& way);
    void checkKept(const Box& box, const QString& way, const QString& refused);
    void checkShows(const Box& box, const QString& way);
    void checkBooksFile();

    // ---- Keys (Keys.h, Desktop.h, Calendar.h)
    void clickIntoBox(const Box& box, bool onTheDay = false);
    void typeKeys(const QString& text);
    void typeInto(int index, QString text = {});
    void holdKeyIn(int index);
    void emptyBox(int index);
    void pressReturn();
    void pressTab();
    void pressEscape();
    void clickElsewhere();
    void windowChange();
    void otherWindowTakesTheKeyboard();
    void giveTheKeyboardTo(QWidget* window);
    void calendar(int index);
    bool showsDay(const Box& box, const QDate& day);
    void stepDay(const Box& box);
    void openCalendar(const Box& box);

    // ---- Text brought in whole (Brought.h)
    void pasteInto(int index);
    void middleClickInto(int index);
    void dropOnto(int index);
    void setThroughTheBus(int index);

    // ---- Presses (Presses.h)
    QAbstractButton* recordButton() const;
    void press(const QString& how, const std::function<void()>& act);
    bool recordedSince(const Library& before);
    void clickRecord();
    void pressDraggedOff(QWidget* target, const QString& said);
    void recordPressedDraggedOff();
    void recordPressedHeld();
    void returnBurst();
    void returnHeld();
    void spaceOnRecord(bool held);
    void fullBalanceLink();

    // ---- Records (Records.h)
    QHash<QString, QString> meantNow();
    Due dueOf(const QHash<QString, QString>& meant, const Library& books);
    void checkRecorded(const QHash<QString, QString>& meant, const Due& due, const Library& before, const QString& how);

    // ---- The other ways (OtherWays.h)
    void runRemovals();
    void runShortcutOntoARow();
    void runRowButtonPressed();
    void runCardPressedDraggedOff();

    int pick(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pick(100) < percent; }
    void fail(const QString& what) { m_failures.append(what); }
    void step(const QString& said) { m_steps.append(said); }

    // Where the sequence is, and what it found wrong, each in words.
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
    std::optional<Sheet> m_sheet; // the sheet the place is, as it opened
    QUuid m_record; // the draft the place edits
    qsizetype m_mailsBefore = 0; // the mails and folders before the press being judged
    qsizetype m_foldersBefore = 0;
    Rng m_rng;
    ScreenReader m_reader;
    QString m_noReader; // why there is no screen reader, when there is none
    // Another program's window, which takes the keyboard through the X server, and what a window
    // manager does as a sheet closes.
    std::unique_ptr<QWidget> m_otherProgram;
    std::unique_ptr<QObject> m_windowManager;
    // What the platform was handed: the mails, and the folders chosen for a bundle.
    QList<Reminder::Draft> m_mails;
    QStringList m_folders;
};

} // namespace WaysIn

} // namespace
