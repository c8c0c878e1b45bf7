// The ways text, the keyboard and the pointer reach the program, tried at random as a person and a
// screen reader use them, in the program as its start runs it (its delegate makes the window and
// takes what later starts hand over). In every editor and sheet of the key census's places (and the
// payment sheet opened by Return on its button, or by Return held there), random sequences of: keys
// typed at a person's pace (what no key types committed as an input method commits it, or brought by
// a key of its own; among a date's keys, now and then one that brings no text, or a character an
// input method composes and commits), a key held until the desktop repeats it (its repeats marked as the X server
// marks them, or not, as a busy machine hands them on), a box emptied, pastes by Ctrl+V and
// Shift+Insert of plain text, of a clipboard holding only HTML, of characters no one sees alone and
// of dates, taken back by Ctrl+Z, the middle button's paste, a text dragged from another box and
// dropped, a text dragged with the real pointer and called off by Escape, text set, deleted, cut and
// inserted through the accessibility bus, texts holding characters no one sees and names in the
// scripts of India and beyond, Return, Tab, Escape, Shift+F10, a click beside a box, another
// program's window taking the keyboard through the X server, later starts of the program handing it
// receipts and statements while the person types (the same receipts again too), the date's calendar
// opened by F4, Alt+Down or its arrow and its day stepped in the field, and presses of the place's
// record button: clicked, pressed by Return, by Return, Enter or Space again and again, bouncing or
// at a person's quickest pace (a burst of up to six), or held until they repeat, by Return 85 to 300
// ms after the sheet came on the screen, held before they are let go, dragged off before they are
// let go; the bundle's folder chooser is the program's own, which the person answers once their keys
// are over.
//
// What the person meant is read from the text and the keys alone (Meanings.h), never from what the
// program shows. Each box keeps the value its last text left there stands for; a box that refuses
// its text is met by a screen reader as an invalid entry with the reason, which a note under the box
// shows too, and left, says which value it kept, where the screen reader hears it once; Escape in a
// number box of an editor puts back what it had when the keyboard came into it; a press with such a
// box records nothing and says why once, at once; a press with every box accepted records what the
// place records (a payment, a credit note, a mail, expenses re-billed, a bundle, the business, a
// draft issued) once, as the boxes meant it, and a press let go elsewhere records nothing. A burst of
// a press key presses once, with its first press: its later ones press nothing, neither where the
// keyboard goes back as the sheet closes nor in a sheet or the folder chooser that came on the screen
// after it began; a key is one of a burst by the key before it, never by how long a sheet has shown.
// The places that edit in place are opened afresh on the books as they were left, and each box shows
// what the books keep; the books file, read back, holds none of the characters no one sees that came
// in. A box is left whenever the keyboard goes from it to another control of its window, however it
// goes, and a text it took is what it holds once left, Return committing what a box shows as
// leaving it does; whether a box took a text brought whole is read from the value it then holds and
// whether a screen reader meets an invalid entry, never from what it shows. An open calendar's days
// are read as a screen reader reads them, and are the month the person reckons, day after day under
// the weekdays' names. Beside the places: removals taken back with Ctrl+Z, files coming in
// meanwhile; files dropped on the window, chosen after Ctrl+I or Ctrl+Shift+I or handed over by one
// or two later starts, whose texts go into the books as the boxes keep them and of which a screen
// reader hears every one, each receipt with a file of its own, holding its bytes, at a name no
// expense named before it came, also where the person removed or renamed a filed file by hand and
// the same vendor's receipts came after; a screen's shortcut after the keyboard was on a row's
// button, a bank line's «Match …» pressed with the pointer or through the bus and heard as what it
// matched, a card of the home screen pressed and dragged off, a menu used in one gesture, the
// expenses' search typed, pasted or set through the bus, whose list holds the expenses in whose
// texts the person finds it (without what no one sees, in any case), and books written before that
// hold characters no one sees, read field by field as the boxes keep them, and whose every output
// agrees with what the same books say to the eye.
//
// It runs on an X display of its own inside a session and accessibility bus of its own
// (tests/support/ways-in-at-random.sh; the ctest ways-in-at-random). Seeded: VORRA_WAYS_IN_SEED (a
// number, or "time" for one from the clock; the script makes it from the commit) starts the run,
// which is otherwise the same every time; VORRA_WAYS_IN_SEQUENCES says how many sequences (60 by
// default), VORRA_WAYS_IN_SECONDS (or --ways-in-seconds=N) runs sequences for that long instead, and
// VORRA_WAYS_IN_REPLAY runs the one sequence of that seed, as a failure prints it, with the command
// that replays it. VORRA_WAYS_IN_ONLY keeps to the places whose name holds its words ("removals",
// "files", "shortcut", "bank line", "home screen", "menu", "search", "books written before",
// "Payment", "removed or renamed", …), and VORRA_WAYS_IN_TELL prints every sequence. A crash prints
// the sequence it came in and how to replay it.

#include "Arrivals.h"
#include "Bursts.h"
#include "BusWays.h"
#include "Chooser.h"
#include "Escape.h"
#include "Gestures.h"
#include "Hearing.h"
#include "Hurried.h"
#include "OldBooks.h"
#include "Places.h"
#include "Records.h"
#include "Run.h"

#include <QStandardPaths>

namespace {

namespace WaysIn {

void WaysInAtRandom::SetUp()
{
    KeyCensus::SetUp();
    if (!m_reader.connect(m_noReader))
        return;
    model().mailer = [this](const Reminder::Draft& draft, const std::optional<QString>&) {
        m_mails.append(draft);
        return MailOutcome::taken();
    };
    model().pickFolder = [this](const QString& prompt) { return chooseFolder(prompt); };
    // The chooser starts in the documents folder, as on a desktop that has one (the test's own home
    // folder's): a key that chose there wrote nowhere but there.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    m_windowManager = std::make_unique<GivesTheKeyboardBack>();
    runTheProgram();
    giveTheKeyboardTo(window());
    m_loopWatch = std::make_unique<LoopWatch>([this](const QString& what) { fail(what); });
    m_focusWatch = QObject::connect(
        qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

void WaysInAtRandom::TearDown()
{
    QObject::disconnect(m_focusWatch);
    m_loopWatch.reset();
    m_instance.reset();
    lendWindow(nullptr);
    m_delegate.reset();
    m_windowManager.reset();
    m_otherProgram.reset();
    KeyCensus::TearDown();
}

// ---- A sequence over the boxes of a place

// Opens the place afresh, with the desktop's keyboard on it, and notes what each box holds.
bool WaysInAtRandom::openPlace(const Where& where, bool looks)
{
    m_where = where;
    QString why;
    QWidget* window = openAfresh(where.place, why);
    if (!window) {
        fail(where.place.name + u": cannot be opened ("_s + why + u")"_s);
        return false;
    }
    giveTheKeyboardTo(window);
    m_scope = scopeOf(where.sheet && sheetShown() ? sheetShown() : window);
    m_shownAt = sheetOpen() ? m_reader.ear().now() : -1;
    m_keyBeforeShown = Typist::keyboardClock();
    // Now and then the person reads the sheet before anything else; a hurried one does not, and a
    // key of theirs presses all the same.
    if (looks && sheetOpen()) {
        QTest::qWait(kReadsMs);
        Typist::keyboardClock() += kReadsMs;
    }
    m_sheet = model().screenState().sheet();
    m_record = where.records == Records::issue ? model().selection().selectedDoc().value_or(QUuid()) : QUuid();
    m_boxes = boxesIn(m_scope);
    for (const Box& b : std::as_const(m_boxes))
        m_expect.insert(b.key, { traitsOf(b), { heldBy(b) }, {} });
    m_before = lib();
    m_in = focusedBox();
    if (m_in >= 0)
        enteredBox(m_boxes.at(m_in));
    return !m_boxes.isEmpty() || recordButton();
}

// A press of the place's record button, one of the ways a person presses it: in a sheet, Return in
// a box presses it too.
void WaysInAtRandom::pressRecord()
{
    switch (pick(sheetOpen() ? 8 : 5)) {
    case 0:
    case 1:
        clickRecord();
        break;
    case 2:
        recordPressedDraggedOff();
        break;
    case 3:
        recordPressedHeld();
        break;
    case 4:
        spaceOnRecord(chance(50));
        break;
    case 5:
        returnHeld();
        break;
    case 6:
        returnBurst(true);
        break;
    default:
        returnBurst(false);
        break;
    }
}

// One of the ways in, into a box or where the keyboard is.
void WaysInAtRandom::wayInto(int index)
{
    const bool day = m_boxes.at(index).kind == Kind::day;
    switch (pick(20)) {
    case 0:
    case 1:
    case 2:
        typeInto(index);
        break;
    case 3:
        pasteInto(index);
        break;
    case 4:
        middleClickInto(index);
        break;
    case 5:
        dropOnto(index);
        break;
    case 6:
        setThroughTheBus(index);
        break;
    case 7:
        if (day)
            calendar(index);
        else
            emptyBox(index);
        break;
    case 8:
        holdKeyIn(index);
        break;
    case 9:
        pressReturn();
        break;
    case 10:
        pressTab();
        break;
    case 11:
        if (chance(50))
            pressEscape();
        else
            clickElsewhere();
        break;
    case 12:
        windowChange();
        break;
    case 13:
        if (day)
            calendar(index);
        else
            typeInto(index);
        break;
    case 14:
        fullBalanceLink();
        break;
    case 15:
        if (day)
            calendar(index);
        else
            setThroughTheBus(index);
        break;
    case 16:
        if (chance(50))
            emptyThroughTheBus(index);
        else
            pasteInto(index, true);
        break;
    case 17:
        if (chance(50))
            contextMenuKey(index);
        else
            dragCalledOff(index);
        break;
    case 18:
        if (m_boxes.at(index).kind == Kind::text && chance(50))
            joinerThenReturn(index);
        else
            typeInto(index, {}, chance(25));
        break;
    default:
        if (chance(40))
            dragCalledOff(index);
        else
            typeInto(index);
        break;
    }
}

void WaysInAtRandom::runBoxes(const Where& where)
{
    // Now and then a key comes before the person could have seen the sheet.
    const bool tooSoon = where.sheet && chance(20);
    if (!openPlace(where, !tooSoon && chance(30)))
        return;
    const Census::Edited edited
        = m_boxes.isEmpty() ? Census::Edited {} : Census::editedBy(Census::editorOf(m_boxes.first().edit), model());
    QStringList asked;
    model().confirm = [&asked](const Question& q) {
        asked.append(q.title);
        return false;
    };
    if (tooSoon)
        pressTooSoon();
    hurry();
    if (!m_over && m_scope && m_scope->isVisible())
        rareFirst();
    const int steps = 3 + pick(6);
    for (int s = 0; s < steps && !m_over && m_scope && m_scope->isVisible(); ++s) {
        refind();
        if (m_boxes.isEmpty() || (recordButton() && chance(where.sheet ? 20 : 6)))
            pressRecord();
        else
            wayInto(pick(int(m_boxes.size())));
    }
    if (!asked.isEmpty())
        step(u"(asked \u201C"_s + asked.join(u"\u201D, \u201C"_s) + u"\u201D, answered no)"_s);
    // The person leaves the box they are in: the last way they left it.
    if (!m_over && m_scope && m_scope->isVisible() && (m_in = focusedBox()) >= 0) {
        const Box box = m_boxes.at(m_in);
        step(u"Tab out of "_s + box.name);
        Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
        left(box, u"Tab"_s);
    }
    // And now and then stays to hear what they are still owed; what came in meanwhile they hear of in
    // its turn, before the place is put back as a launch makes it.
    listen(chance(50));
    hearArrivalsOwed();
    finish();
    model().confirm = [](const Question&) { return false; };
    if (!m_lost)
        comparePlace(where, edited);
    checkBooksFile();
}

// The books without the records files handed over in the sequence made: those are the intake's.
Library WaysInAtRandom::withoutArrived(Library books) const
{
    books.expenses.removeIf([this](const Expense& e) { return m_arrived.contains(e.id); });
    books.transactions.removeIf([this](const BankTransaction& b) { return m_arrived.contains(b.id); });
    return books;
}

// What the place leaves in the books: a sheet, only what its presses recorded; a place that edits
// in place, what its boxes were left standing for, each shown again when it is opened afresh.
void WaysInAtRandom::comparePlace(const Where& where, const Census::Edited& edited)
{
    if (where.sheet) {
        const Census::Change change = Census::changeOf(m_before, withoutArrived(lib()));
        if (change.any() && !m_recorded)
            fail(u"the books changed with no record made: "_s + change.said());
        return;
    }
    if (const std::optional<Document> draft = lib().document(m_record);
        where.records == Records::issue && (!draft || draft->state != DocState::draft))
        return; // the draft was issued by a press, judged as it was made (Presses.h), and is one no longer
    const Library after = withoutArrived(lib());
    if (!(after == m_before) && !Census::editsOnly(m_before, after, edited)
        && !(where.edits && where.edits(m_before, after)))
        fail(u"the books changed beyond the record edited: "_s + Census::changeOf(m_before, after).said());
    restore(Books::asLeft);
    giveTheKeyboardTo(window());
    QWidget* again = where.place.open(*this);
    if (!again) {
        fail(u"the place could not be opened again"_s);
        return;
    }
    finish();
    for (const Box& b : boxesIn(scopeOf(again))) {
        const auto e = m_expect.constFind(b.key);
        if (e == m_expect.constEnd())
            continue;
        const QString held = heldBy(b);
        if (!e->kept.contains(held))
            fail(b.name + u" keeps \u00AB"_s + readable(held) + u"\u00BB in the books, where \u00AB"_s
                + readable(e->kept.join(u"\u00BB or \u00AB"_s)) + u"\u00BB was left there"_s);
    }
}

// ---- The run

void WaysInAtRandom::runOne(quint64 seed, const QList<Where>& where)
{
    m_rng.seed(seed);
    // A pause between two sequences: no key of this one is of a burst with the last one's.
    Typist::keyboardClock() += kFreshMs;
    m_failures.clear();
    m_steps.clear();
    m_expect.clear();
    m_boxes.clear();
    m_in = -1;
    m_recorded = false;
    m_over = false;
    m_lost = false;
    m_scope = nullptr;
    m_sheet.reset();
    m_record = QUuid();
    m_heard.clear();
    m_unseenBefore.clear();
    m_arrived.clear();
    m_arrivalsOwed.clear();
    m_shownAt = -1;
    const QString only = qEnvironmentVariable("VORRA_WAYS_IN_ONLY");
    const auto asked = [&only](const QString& name) { return only.isEmpty() || name.contains(only); };
    // Beside the places, each as many times in forty sequences as it says (books written before
    // three, so that every run reads them); of the rest, one in four on a sheet that records or a
    // draft, where a press may record what it should not.
    struct Beside {
        QString name;
        int times;
        std::function<void()> run;
    };
    const QList<Beside> beside = {
        { u"removals on the expenses screen"_s, 2, [this] { runRemovals(); } },
        { u"a screen's shortcut after a row's button"_s, 1, [this] { runShortcutOntoARow(); } },
        { u"a button of a bank line pressed with the pointer or through the bus"_s, 1,
            [this] { runRowButtonPressed(); } },
        { u"a card of the home screen pressed and dragged off"_s, 1, [this] { runCardPressedDraggedOff(); } },
        { u"a menu used in one gesture"_s, 1, [this] { runMenuInOneGesture(); } },
        { u"the expenses' search typed, pasted or set through the bus"_s, 4, [this] { runSearch(); } },
        { u"books written before, holding what no one sees"_s, 3, [this, &where] { runOldBooks(where); } },
        { u"files dropped, chosen or handed over"_s, 2, [this] { runFilesBrought(); } },
        { u"receipt files removed or renamed by hand"_s, 3, [this] { runFilesMovedByHand(); } },
    };
    QList<int> besideAsked;
    QList<int> weighed;
    for (int i = 0; i < beside.size(); ++i) {
        if (!only.isEmpty() && asked(beside.at(i).name))
            besideAsked.append(i);
        for (int times = beside.at(i).times; times > 0; --times)
            weighed.append(i);
    }
    const int special = pick(40);
    if (!besideAsked.isEmpty()) {
        beside.at(besideAsked.at(pick(int(besideAsked.size())))).run();
    } else if (only.isEmpty() && special < int(weighed.size())) {
        beside.at(weighed.at(special)).run();
    } else {
        // A place whose boxes a person types in comes up three times as often as a sheet with no
        // box or a page of the settings.
        const bool recording = special < int(weighed.size()) + 9 && only.isEmpty();
        QList<Where> chosen;
        for (const Where& w : where) {
            if (!asked(w.place.name) || (recording && w.records == Records::inPlace))
                continue;
            const bool few = w.records == Records::rebill || w.records == Records::exportYear
                || w.records == Records::closes || w.place.name.startsWith(u"the settings"_s);
            for (int times = few ? 1 : 3; times > 0; --times)
                chosen.append(w);
        }
        if (!chosen.isEmpty())
            runBoxes(chosen.at(pick(int(chosen.size()))));
    }
    hearArrivalsOwed();
    listen(false);
    closeAll();
}

void WaysInAtRandom::step(const QString& said)
{
    // A box the keyboard left meanwhile was left; what the person was owed for the last thing they
    // did is heard by now.
    leftMeanwhile();
    touched(QString());
    static const bool timed = qEnvironmentVariableIsSet("VORRA_WAYS_IN_TELL");
    m_steps.append(timed ? u"["_s + QString::number(m_reader.ear().now() - m_sequenceAt) + u" ms] "_s + said : said);
    alsoSaid(QString());
}

void WaysInAtRandom::alsoSaid(const QString& said)
{
    if (m_steps.isEmpty())
        return;
    m_steps.last() += said;
    crashNote() = (u"\nThe program crashed in sequence "_s + m_sequence + u", in "_s + m_where.place.name
        + u", after:\n    "_s + m_steps.join(u"\n    "_s) + u"\n"_s)
                      .toStdString();
}

} // namespace WaysIn

using WaysIn::WaysInAtRandom;

} // namespace

TEST_F(WaysInAtRandom, EveryWayInKeepsWhatThePersonMeantAndRecordsOncePerPress)
{
    using namespace WaysIn;
    ASSERT_TRUE(m_noReader.isEmpty()) << str(m_noReader);
    const QList<Where> where = places();
    // The script gives the seed of the commit; without it, a seed of its own.
    quint64 seed = 770077;
    const QByteArray asked = qgetenv("VORRA_WAYS_IN_SEED");
    const QString from = qEnvironmentVariable("VORRA_WAYS_IN_SEED_FROM");
    if (asked == "time")
        seed = quint64(QDateTime::currentMSecsSinceEpoch());
    else if (!asked.isEmpty())
        seed = asked.toULongLong(nullptr, 0);
    const QByteArray replay = qgetenv("VORRA_WAYS_IN_REPLAY");
    const std::optional<int> seconds = secondsAsked();
    const int sequences = replay.isEmpty() ? (qEnvironmentVariableIsSet("VORRA_WAYS_IN_SEQUENCES")
                                  ? qEnvironmentVariableIntValue("VORRA_WAYS_IN_SEQUENCES")
                                  : 60)
                                           : 1;
    std::printf("The ways in at random: seed %llu%s, %s\n", static_cast<unsigned long long>(seed),
        from.isEmpty() || asked == "time" ? "" : qPrintable(u" (from "_s + from + u")"_s),
        seconds ? qPrintable(QString::number(*seconds) + u" seconds"_s)
                : qPrintable(QString::number(sequences) + u" sequences"_s));
    std::fflush(stdout);
    for (const int signal : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL })
        std::signal(signal, tellCrash);
    QStringList failures;
    QElapsedTimer clock;
    clock.start();
    int run = 0;
    for (int i = 0; seconds ? clock.elapsed() < qint64(*seconds) * 1000 : i < sequences; ++i) {
        const quint64 one = replay.isEmpty() ? mixed(mixed(seed) + quint64(i)) : replay.toULongLong(nullptr, 0);
        m_sequence = QString::number(i) + u" (replay: "_s + replayCommand(one) + u")"_s;
        m_sequenceAt = m_reader.ear().now();
        runOne(one, where);
        ++run;
        if (qEnvironmentVariableIsSet("VORRA_WAYS_IN_TELL"))
            std::printf("Sequence %d in %s (%lld ms):\n    %s\n", i, qPrintable(m_where.place.name),
                static_cast<long long>(m_reader.ear().now() - m_sequenceAt), qPrintable(m_steps.join(u"\n    "_s)));
        if (m_failures.isEmpty())
            continue;
        const QString told = u"Sequence "_s + m_sequence + u", in "_s + m_where.place.name + u":\n    "_s
            + (m_steps.isEmpty() ? u"(opening it as a person does)"_s : m_steps.join(u"\n    "_s))
            + u"\n  found:\n    "_s + m_failures.join(u"\n    "_s);
        std::printf("%s\n", qPrintable(told));
        std::fflush(stdout);
        failures.append(told);
    }
    crashNote().clear();
    for (const int signal : { SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL })
        std::signal(signal, SIG_DFL);
    std::printf("The ways in at random: %d sequences in %lld s, %lld failed\n", run,
        static_cast<long long>(clock.elapsed() / 1000), static_cast<long long>(failures.size()));
    std::fflush(stdout);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << run << " sequences failed (seed " << seed
                                    << "); the first:\n"
                                    << str(failures.value(0));
}

#include "moc_Ear.cpp"
