/*
 * Drives an AppModel through the life of its books: loading, saving after a delay, refusing to
 * write where the books could not be read, and filling in new books, next to the fixed names and
 * ids of screens, filters and sheets. Most tests put books in a folder with LibraryStore, load
 * them, edit them through books().changeLib and compare the file on disk afterwards. Time is moved
 * by hand: the fixture's advance() also sees a due write through to its report, while
 * m_scheduler->advance() alone leaves that write running on the worker. An edit reaches the disk
 * only when a load has succeeded first, so the order of load, edit and save is part of what each
 * test says.
 */
#include "ExpenseTestSupport.h"

#include "Books/Recurring.h"
#include "Models/LibraryJSON.h"
#include "support/Patience.h"

#include <QSet>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Nothing has been loaded here, so these are the values the model is built with. That is why
// books().loaded() is still false, and why no onboarding sheet is open although there are no
// books.
TEST_F(ModelTest, FreshModelHasTheStartingState)
{
    const AppModel& m = *m_model;
    EXPECT_EQ(m.screenState().screen(), Screen::vorra);
    EXPECT_EQ(m.screenState().docKind(), DocKind::invoice);
    EXPECT_EQ(m.screenState().docFilter(), DocFilter::all);
    EXPECT_EQ(m.screenState().expenseFilter(), ExpenseFilter::all);
    EXPECT_TRUE(m.screenState().showPreview());
    EXPECT_EQ(m.screenState().reportBasis(), IncomeBasis::accrual);
    // The pair is a starting year and a starting month: the year that began in April 2025 is the
    // one that holds 15 June 2025.
    EXPECT_EQ(m.screenState().reportFY(), (FinancialYear { 2025, 4 })); // today is pinned to 15 June 2025
    EXPECT_FALSE(m.screenState().sheet());
    EXPECT_FALSE(m.selection().selectedExpense() || m.selection().selectedDoc() || m.selection().selectedClient());
    EXPECT_FALSE(m.books().loaded());
    EXPECT_EQ(m.screenState().scanning(), 0);
    EXPECT_FALSE(m.toast().current());
}

TEST(InterfaceValues, SheetIdsFilterTitlesAndScreenNames)
{
    // The record's id is given in lower case and must come out in upper case, without braces,
    // behind the prefix of its kind. Sheets that belong to no record have the bare word as their
    // id.
    const QUuid id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
    const QUuid other = QUuid::createUuid();
    EXPECT_EQ(Sheet::payment(id).id(), u"pay-3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s);
    EXPECT_EQ(Sheet::creditNote(id).id(), u"cn-3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s);
    EXPECT_EQ(Sheet::reminder(id).id(), u"rem-3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s);
    EXPECT_EQ(Sheet::rebill(id).id(), u"rebill-3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s);
    EXPECT_EQ(Sheet::exportYear().id(), u"export"_s);
    EXPECT_EQ(Sheet::recurring().id(), u"recurring"_s);
    EXPECT_EQ(Sheet::rates().id(), u"rates"_s);
    EXPECT_EQ(Sheet::onboarding().id(), u"onboarding"_s);
    // Equality takes in both the kind and the record: changing either one makes a different sheet.
    EXPECT_EQ(Sheet::payment(id), Sheet::payment(id));
    EXPECT_NE(Sheet::payment(id), Sheet::payment(other));
    EXPECT_NE(Sheet::payment(id), Sheet::creditNote(id));

    // A title is what the user reads and need not match the enumerator: overdue shows as "Late". A
    // raw value keeps the enumerator's spelling.
    EXPECT_EQ(DocFilters::title(DocFilter::overdue), u"Late"_s);
    EXPECT_EQ(DocFilters::title(DocFilter::all), u"All"_s);
    EXPECT_EQ(DocFilters::title(DocFilter::drafts), u"Drafts"_s);
    EXPECT_EQ(Screens::rawValue(Screen::vorra), u"vorra"_s);
    EXPECT_EQ(ExpenseFilters::rawValue(ExpenseFilter::noReceipt), u"noReceipt"_s);
}

// Each screen is listed once, under a raw value and a title of its own (the rail's items, the Go
// menu's actions and the program's stamps are named by the raw value), and reads back from it.
TEST(InterfaceValues, EveryScreenHasARawValueAndATitleOfItsOwn)
{
    // A set drops duplicates, so its size equals the length of the list only if no two screens
    // share a value. With two alike, the set ends up one short.
    QSet<QString> raws;
    QSet<QString> titles;
    for (const Screen screen : Screens::all()) {
        const QString raw = Screens::rawValue(screen);
        SCOPED_TRACE(raw.toStdString());
        // A screen listed twice would also make the sets too small; this count tells that mistake
        // apart from two screens sharing a name.
        EXPECT_EQ(Screens::all().count(screen), 1);
        EXPECT_FALSE(raw.isEmpty());
        EXPECT_FALSE(Screens::title(screen).isEmpty());
        EXPECT_EQ(Screens::fromRawValue(raw), screen);
        raws.insert(raw);
        titles.insert(Screens::title(screen));
    }
    EXPECT_EQ(raws.size(), Screens::all().size());
    EXPECT_EQ(titles.size(), Screens::all().size());
    // An unknown raw value gives nothing rather than some default screen, so the caller has to
    // decide what to do with it.
    EXPECT_EQ(Screens::fromRawValue(u"settings"_s), std::nullopt);
}

// Each kind of sheet is listed once and is a sheet of its own: about the same record, two kinds
// never share an id, or the window would take the second for the first, already open; and each has
// a window title and a picture of its own.
TEST(InterfaceValues, EveryKindOfSheetHasAnIdATitleAndAPictureOfItsOwn)
{
    // The same record serves every kind, so two ids can differ only through the kind itself.
    const QUuid record = QUuid::createUuid();
    QSet<QString> ids;
    QSet<QString> titles;
    QSet<QString> pictures;
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const QString id = Sheet { kind, record }.id();
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(SheetKinds::all().count(kind), 1);
        EXPECT_FALSE(id.isEmpty());
        EXPECT_FALSE(SheetKinds::title(kind).isEmpty());
        EXPECT_FALSE(SheetKinds::pictureName(kind).isEmpty());
        ids.insert(id);
        titles.insert(SheetKinds::title(kind));
        pictures.insert(SheetKinds::pictureName(kind));
    }
    EXPECT_EQ(ids.size(), SheetKinds::all().size());
    EXPECT_EQ(titles.size(), SheetKinds::all().size());
    EXPECT_EQ(pictures.size(), SheetKinds::all().size());
    EXPECT_EQ(SheetKinds::title(Sheet::Kind::payment), u"Record Payment"_s);
    EXPECT_EQ(SheetKinds::pictureName(Sheet::Kind::creditNote), u"credit"_s);
}

TEST_F(ModelTest, PropertiesNotifyOnlyOnChange)
{
    // The spies are set up before the first change. The screen moves once, to the bank. The sheet
    // moves twice, from none to rates and from rates to none; the repeated calls must stay silent.
    QSignalSpy screen(&m_model->screenState(), &ScreenState::screenChanged);
    QSignalSpy sheet(&m_model->screenState(), &ScreenState::sheetChanged);
    m_model->screenState().setScreen(Screen::bank);
    m_model->screenState().setScreen(Screen::bank);
    m_model->screenState().setSheet(Sheet::rates());
    m_model->screenState().setSheet(Sheet::rates());
    m_model->screenState().setSheet(std::nullopt);
    EXPECT_EQ(screen.count(), 1);
    EXPECT_EQ(sheet.count(), 2);
}

TEST_F(ModelTest, WritesBeforeTheFirstLoadAreNeverSaved)
{
    // Both ways to the disk are tried, the immediate save and the delayed one. 1000 ms is well
    // past the 400 ms delay, so a save left waiting would have run by then.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Before"_s; });
    m_model->saveNow();
    advance(1000);
    EXPECT_FALSE(m_model->savePending());
    EXPECT_FALSE(QFile::exists(libraryFile()));
}

TEST_F(ModelTest, BurstOfWritesIsSavedOnce400msAfterTheLast)
{
    m_model->load();
    QSignalSpy saves(&m_model->books(), &OpenBooks::saveFinished);
    // The edits fall at 0, 100 and 200 ms, and the loop ends at 300, which is 100 ms after the
    // last edit. Another 299 makes 399 with no save yet, and 1 more makes 400, when the single
    // save is due. A delay counted from the first edit would already have run out during the 299
    // ms step.
    for (int i = 0; i < 3; ++i) {
        m_model->books().changeLib([i](Library& lib) { lib.business.name = u"Name %1"_s.arg(i); });
        advance(100);
    }
    EXPECT_EQ(saves.count(), 0);
    advance(299);
    EXPECT_EQ(saves.count(), 0);
    advance(1);
    EXPECT_EQ(saves.count(), 1);
    ASSERT_TRUE(libraryOnDisk());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Name 2"_s);
    EXPECT_FALSE(m_model->books().saveError());
}

TEST_F(ModelTest, SaveNowReplacesThePendingSave)
{
    m_model->load();
    QSignalSpy saves(&m_model->books(), &OpenBooks::saveFinished);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Now"_s; });
    // A quarter of the delay has passed, so the delayed save is still waiting when saveNow() is
    // called.
    advance(100);
    m_model->saveNow();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(libraryOnDisk()->business.name, u"Now"_s);
    // Had the waiting save been left in place, it would run in this stretch and raise the count to
    // 2.
    advance(1000);
    EXPECT_EQ(saves.count(), 1);
}

TEST_F(ModelTest, SaveNowWaitsForAWriteInFlightAndWritesTheNewestBooks)
{
    m_model->load();
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"First"_s; });
    m_scheduler->advance(400); // the first write starts on the worker
    // The write under way carries the books as they were at "First", so this edit can reach the
    // disk only through a further write.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Second"_s; });
    m_model->saveNow();
    // saveNow() returns with no write running. If it wrote beside the first one instead, the older
    // books could land last and replace the newer ones.
    EXPECT_FALSE(m_model->saveInFlight());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Second"_s);
    // The first write's late report changes nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_model->books().saveError());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Second"_s);
}

TEST_F(ModelTest, AWriteDuringABackgroundSaveIsWrittenAfterIt)
{
    m_model->load();
    QSignalSpy saves(&m_model->books(), &OpenBooks::saveFinished);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"First"_s; });
    m_scheduler->advance(400);
    // Only the scheduler was moved and no events were handled, so the model has not yet heard that
    // the write ended, however fast the worker was.
    ASSERT_TRUE(m_model->saveInFlight());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Second"_s; });
    m_scheduler->advance(400); // asks for another write while the first runs
    // A wait ends at the next signal, which may be only the first save's, so the count is checked
    // again each time. A wait that times out fails the assertion and leaves the test, so the loop
    // cannot spin for ever.
    while (saves.count() < 2)
        ASSERT_TRUE(saves.wait(kPatientMs));
    EXPECT_EQ(libraryOnDisk()->business.name, u"Second"_s);
}

TEST_F(ModelTest, BooksThatDidNotChangeAreNeverWritten)
{
    Library books;
    books.business.name = u"Studio"_s;
    LibraryStore(libraryPath()).save(books);
    // The file is given a modification time in September 2020. A rewrite with the very same bytes
    // would still show, because it would bring the time up to the present.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    {
        // The block closes the file before its bytes are read and the model loads it. Setting the
        // time needs an open file, hence ReadWrite.
        QFile file(libraryFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QByteArray bytes = [&] {
        QFile file(libraryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The list of backups is noted as well, so a save that left the library alone but added a
    // backup would be caught too.
    const QStringList backups = QDir(LibraryStore(libraryPath()).backupsFolder()).entryList(QDir::Files);
    // True only if bytes, modification time and backup names are all as they were. A file that
    // cannot be opened counts as touched.
    const auto untouched = [&] {
        QFile file(libraryFile());
        return file.open(QIODevice::ReadOnly) && file.readAll() == bytes
            && QFileInfo(libraryFile()).lastModified() == written
            && QDir(LibraryStore(libraryPath()).backupsFolder()).entryList(QDir::Files) == backups;
    };

    // Loaded and quit, or a change put back as it was: nothing to write.
    m_model->load();
    advance(1000);
    m_model->saveNow();
    EXPECT_TRUE(untouched());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Typed"_s; });
    // The name goes back to what is on disk before the delay runs out. What decides is whether the
    // books differ from those saved, not whether an edit was made.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
    advance(1000);
    m_model->saveNow();
    EXPECT_TRUE(untouched());
    EXPECT_FALSE(m_model->books().saveError());

    // A real change must make untouched() false; without this step the checks above would also
    // pass if it could never notice a write.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Renamed"_s; });
    m_model->saveNow();
    EXPECT_FALSE(untouched());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Renamed"_s);
}

TEST_F(ModelTest, AFirstRunQuitBeforeAnyChangeWritesNothing)
{
    m_model->load();
    ASSERT_EQ(m_model->screenState().sheet(), Sheet::onboarding());
    // Onboarding is open but nothing has been entered, so even the immediate save must not create
    // the folder. A folder or file left here could make the next run look like one with books.
    m_model->saveNow();
    EXPECT_FALSE(QFileInfo::exists(libraryPath()));

    // So the next run is a first run again.
    AppModel next(libraryPath(), m_scheduler);
    next.load();
    EXPECT_EQ(next.screenState().sheet(), Sheet::onboarding());
}

TEST_F(ModelTest, FailedSaveKeepsTheBooksAndReportsUntilASaveSucceeds)
{
    // A library folder below a plain file can never be made, whoever runs the test.
    QFile blocker(tempPath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_model->load(tempPath(u"blocker/Library"_s));
    // A folder that does not exist yet counts as a first run, so the load succeeds and the trouble
    // shows only when the first save tries to create it.
    ASSERT_TRUE(m_model->books().loaded());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Kept"_s; });
    advance(400);
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_EQ(m_model->books().lib().business.name, u"Kept"_s);

    m_model->load(libraryPath());
    EXPECT_TRUE(m_model->books().saveError()); // a load does not clear it
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Saved"_s; });
    m_model->saveNow();
    EXPECT_FALSE(m_model->books().saveError());
}

TEST_F(ModelTest, DamagedLibraryIsReportedAndNeverWrittenOver)
{
    QDir().mkpath(libraryPath());
    QFile file(libraryFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text stops in the middle of an object, so it is not valid JSON.
    file.write("{ \"business\": ");
    file.close();

    m_model->load();
    ASSERT_TRUE(m_model->books().loadError());
    // Only the beginning of the message is compared; what follows it is left open.
    EXPECT_TRUE(m_model->books().loadError()->startsWith(u"Vorra couldn’t read its library: "_s));
    EXPECT_FALSE(m_model->books().loaded());
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    EXPECT_FALSE(m_model->screenState().sheet());

    // The edit is followed by both the immediate save and a wait past the delay, so neither may
    // replace the damaged file, which could still be repaired by hand.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Over"_s; });
    m_model->saveNow();
    advance(1000);
    QFile again(libraryFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("{ \"business\": "));
}

TEST_F(ModelTest, ALibraryPathNamingAFileIsReportedAndNothingWritten)
{
    const QString file = writeFile(tempPath(u"notes.txt"_s), "mine");
    ASSERT_TRUE(QFile::link(file, tempPath(u"link"_s)));
    // The link leads to the same file, and the message must name the path that was asked for, not
    // the link's target.
    for (const QString& path : { file, tempPath(u"link"_s) }) {
        SCOPED_TRACE(path.toStdString());
        m_model->screenState().setSheet(std::nullopt);
        m_model->load(path);
        ASSERT_TRUE(m_model->books().loadError());
        EXPECT_EQ(*m_model->books().loadError(),
            u"Vorra couldn’t open its library: "_s + path + u" is a file, not a folder."_s);
        EXPECT_FALSE(m_model->books().loaded());
        EXPECT_FALSE(m_model->screenState().sheet());
        m_model->books().changeLib([](Library& lib) { lib.business.name = u"New"_s; });
        m_model->saveNow();
        advance(1000);
        // No save error means that no save was tried, rather than one tried and failed.
        EXPECT_FALSE(m_model->books().saveError());
        QFile again(file);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), QByteArray("mine"));
    }
}

// The books read on a worker while the window is drawn: until they are in, the model shows empty
// books that take no change, and the launch's follow-up runs only once they are in, on a later turn.
TEST_F(ModelTest, BooksReadInTheBackgroundTakeNoChangeUntilTheyAreIn)
{
    Library saved;
    saved.business.name = u"Asha Traders"_s;
    saved.expenses.append(Expense(Day(2025, 6, 1)));
    LibraryStore(libraryPath()).save(saved);

    // One signal is expected when the reading begins and a second when it ends, so the spy has to
    // exist before the load is started.
    QSignalSpy readOnly(&m_model->books(), &OpenBooks::readOnlyChanged);
    int loaded = 0;
    m_model->loadInBackground([&] { ++loaded; });
    EXPECT_TRUE(m_model->books().loading());
    EXPECT_TRUE(m_model->books().readOnly());
    EXPECT_EQ(readOnly.count(), 1);
    EXPECT_EQ(loaded, 0);
    // No events are handled between starting the load and this edit, so the books cannot have come
    // in yet. The edit is dropped, not kept for later: the name is still the saved one after the
    // load.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Typed too early"_s; });
    EXPECT_TRUE(m_model->books().lib().business.name.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded == 1; }, kPatientMs));
    EXPECT_FALSE(m_model->books().loading());
    EXPECT_FALSE(m_model->books().readOnly());
    EXPECT_EQ(readOnly.count(), 2);
    EXPECT_TRUE(m_model->books().loaded());
    EXPECT_EQ(m_model->books().lib(), *libraryOnDisk());
    EXPECT_EQ(m_model->books().lib().business.name, u"Asha Traders"_s);
    // Taking in the books that were read does not count as a change, so loading alone asks for no
    // save.
    EXPECT_FALSE(m_model->hasUnsavedChanges());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Renamed"_s; });
    m_model->saveNow();
    EXPECT_EQ(libraryOnDisk()->business.name, u"Renamed"_s);
}

TEST_F(ModelTest, BooksThatNeedNoReadingOrCannotBeReadEndTheBackgroundLoadOnALaterTurn)
{
    // No books yet: a first run.
    int loaded = 0;
    // There is nothing to read, so loading() is false at once, yet the callback still waits for
    // the event loop. A caller can count on it not running inside loadInBackground(). The same
    // counter runs on through the whole test, and each part waits for its next number.
    m_model->loadInBackground([&] { ++loaded; });
    EXPECT_FALSE(m_model->books().loading());
    EXPECT_EQ(loaded, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(m_model->books().loaded());

    // Damaged books: reported, and read-only once the reading has ended.
    writeFile(libraryFile(), "{ \"business\": ");
    AppModel damaged(libraryPath(), m_scheduler);
    m_model.reset(); // lets go of the books' folder
    damaged.loadInBackground([&] { ++loaded; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded == 2; }, kPatientMs));
    EXPECT_FALSE(damaged.books().loading());
    EXPECT_TRUE(damaged.books().loadError());
    EXPECT_TRUE(damaged.books().readOnly());

    // Other books opened while the first are read are the ones kept.
    LibraryStore(tempPath(u"First"_s)).save(Library());
    Library other;
    other.business.name = u"Other books"_s;
    LibraryStore(tempPath(u"Second"_s)).save(other);
    AppModel switching(tempPath(u"First"_s), m_scheduler);
    switching.loadInBackground([&] { ++loaded; });
    // This load finishes before it returns and overtakes the reading of the first books. The
    // callback still comes, once, and whatever the worker read must not replace the second books.
    switching.load(tempPath(u"Second"_s));
    EXPECT_FALSE(switching.books().loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded == 3; }, kPatientMs));
    EXPECT_EQ(switching.books().lib().business.name, u"Other books"_s);
    EXPECT_EQ(switching.books().store().folder(), tempPath(u"Second"_s));

    // A model that goes while its books are read is not called back.
    auto going = std::make_unique<AppModel>(tempPath(u"Other"_s), m_scheduler);
    LibraryStore(tempPath(u"Other"_s)).save(Library());
    going->loadInBackground([&] { ++loaded; });
    going.reset();
    // A callback that must not come gives no signal to wait for, so the event loop runs for a
    // fixed 200 ms and the counter has to stay at 3.
    QTest::qWait(200);
    EXPECT_EQ(loaded, 3);
}

// A library file that would block whoever opens it (a named pipe) is reported in the banner at
// once, and nothing is ever written where it is. Should the reading wait on it all the same, the
// pipe is opened for writing and closed, which ends the wait, so that the test fails, not hangs.
TEST_F(ModelTest, ALibraryFileThatIsNoFileIsReportedAtOnce)
{
    QDir().mkpath(libraryPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(libraryFile()).constData(), 0600), 0);
    int loaded = 0;
    m_model->loadInBackground([&] { ++loaded; });
    if (!QTest::qWaitFor([&] { return loaded == 1; }, kPatientMs)) {
        ADD_FAILURE() << "the load waited on the pipe";
        // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is reading it, so
        // the rescue cannot hang either. If the load is waiting on the pipe, the open succeeds,
        // and closing it again gives the reader an end of file.
        const int writer = ::open(QFile::encodeName(libraryFile()).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded == 1; }, kPatientMs));
    }
    EXPECT_EQ(m_model->books().loadError(),
        u"Vorra couldn’t open its library: "_s + m_model->books().store().fileURL()
            + u" is a named pipe, not a file."_s);
    EXPECT_FALSE(m_model->books().loaded());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Typed"_s; });
    m_model->saveNow();
    // stat() looks at the file without opening it, which could block on a pipe. A save that put an
    // ordinary file in its place would show in the file type.
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(libraryFile()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is where it was";
}

TEST_F(ModelTest, MissingLibraryIsAFirstRunWithOnboarding)
{
    m_model->load();
    EXPECT_FALSE(m_model->books().loadError());
    EXPECT_TRUE(m_model->books().loaded());
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::onboarding());
    EXPECT_FALSE(QFile::exists(libraryFile())); // nothing written until the first change
}

TEST_F(ModelTest, TestRunsOpenNoOnboarding)
{
    for (const char* name : { "ANY_SELFTEST_THING", "VORRA_SNAPSHOT_DIR" }) {
        // The environment belongs to the whole process: the variable has to be there while the
        // model is made and loaded, and gone afterwards, or later tests would open no onboarding
        // either.
        qputenv(name, "x");
        AppModel model(libraryPath(), m_scheduler);
        model.load();
        qunsetenv(name);
        EXPECT_FALSE(model.screenState().sheet()) << name;
    }
}

TEST_F(ModelTest, GoodLibraryOpensNoOnboardingEvenWhenNotOnboarded)
{
    Library library;
    // The flag in the books says onboarding was not finished, yet no sheet opens, because only
    // missing books count as a first run.
    library.onboarded = false;
    LibraryStore(libraryPath()).save(library);
    // The selected id belongs to no expense in these books; loading must clear it instead of
    // carrying it over.
    m_model->selection().setSelectedExpense(QUuid::createUuid());
    m_model->load();
    EXPECT_FALSE(m_model->screenState().sheet());
    EXPECT_FALSE(m_model->selection().selectedExpense());
}

TEST_F(ModelTest, NewBooksTakeTheirDefaultsFromTheRegion)
{
    struct Case {
        const char* locale;
        const char* currency;
        TaxRegime regime;
        const char* taxName;
        const char* country;
        qint64 fyStart;
        qint64 taxBP;
        DateOrder order;
    };
    // Tax rates are in hundredths of a percent, so 2000 is 20% and 1800 is 18%. The American row
    // differs from the British one in currency, country, year start and date order, but not in
    // tax. The C locale belongs to no region and gets the same values as India.
    const Case cases[] = {
        { "en_GB", "GBP", TaxRegime::simple, "VAT", "GB", 4, 2000, DateOrder::dmy },
        { "en_US", "USD", TaxRegime::simple, "VAT", "US", 1, 2000, DateOrder::mdy },
        { "de_DE", "EUR", TaxRegime::simple, "VAT", "DE", 1, 2000, DateOrder::dmy },
        { "en_IN", "INR", TaxRegime::gstIndia, "GST", "IN", 4, 1800, DateOrder::dmy },
        { "C", "INR", TaxRegime::gstIndia, "GST", "IN", 4, 1800, DateOrder::dmy },
    };
    for (const Case& c : cases) {
        // Each locale has a folder of its own, so every pass is a first run. The locale is set
        // before load(), because that is when the new books are made.
        AppModel model(tempPath(QString::fromLatin1(c.locale)), m_scheduler);
        model.setLocaleForNewBooks(QLocale(QString::fromLatin1(c.locale)));
        model.load();
        const Business& b = model.books().lib().business;
        EXPECT_EQ(b.homeCurrency, QString::fromLatin1(c.currency)) << c.locale;
        EXPECT_EQ(b.regime, c.regime) << c.locale;
        EXPECT_EQ(b.taxName, QString::fromLatin1(c.taxName)) << c.locale;
        EXPECT_EQ(b.country, QString::fromLatin1(c.country)) << c.locale;
        EXPECT_EQ(b.fyStartMonth, c.fyStart) << c.locale;
        EXPECT_EQ(b.defaultTaxBP, c.taxBP) << c.locale;
        EXPECT_EQ(b.receiptDateOrder, c.order) << c.locale;
        EXPECT_EQ(b.taxIDLabel, c.regime == TaxRegime::simple ? u"VAT no."_s : u"GSTIN"_s) << c.locale;
    }
}

TEST_F(ModelTest, ReportYearFollowsTheLibrarysYearStart)
{
    Library library;
    // With years starting in January, the one holding the pinned 15 June 2025 is 2025 from month
    // 1, where the fresh model had month 4.
    library.business.fyStartMonth = 1;
    LibraryStore(libraryPath()).save(library);
    m_model->load();
    EXPECT_EQ(m_model->screenState().reportFY(), (FinancialYear { 2025, 1 }));
}

TEST_F(ModelTest, DueRecurringExpensesAreAddedAndAnnouncedOnce)
{
    for (int due : { 0, 1, 2 }) {
        Library library;
        for (int i = 0; i < due; ++i) {
            Expense expense(Day(2025, 5, 1));
            expense.vendor = u"Rent %1"_s.arg(i);
            // Due monthly from 1 June, each has come due once by the pinned 15 June and would next
            // do so on 1 July. One expense is therefore added for each, and the total equals the
            // number set up.
            library.recurring.append(RecurringExpense(expense, Frequency::monthly, Day(2025, 6, 1)));
        }
        const QString folder = tempPath(u"due-%1"_s.arg(due));
        LibraryStore(folder).save(library);
        AppModel model(folder, m_scheduler);
        model.load();
        EXPECT_EQ(model.books().lib().expenses.size(), due);
        if (due == 0) {
            EXPECT_FALSE(model.toast().current());
            // When nothing was due, loading leaves nothing to save; when expenses were added, they
            // count as a change and a save is waiting.
            EXPECT_FALSE(model.savePending());
        } else {
            // Two added expenses share one message, with the number and the plural worked into its
            // text.
            ASSERT_TRUE(model.toast().current());
            EXPECT_EQ(model.toast().current()->text,
                due == 1 ? u"Added 1 recurring expense"_s : u"Added 2 recurring expenses"_s);
            EXPECT_EQ(model.toast().current()->symbol, u"repeat"_s);
            EXPECT_TRUE(model.savePending());
        }
    }
}

TEST_F(ModelTest, LibraryFolderComesFromTheEnvironmentThenTheSettingsThenTheDefault)
{
    QSettings().setValue(u"libraryPath"_s, tempPath(u"Moved/Vorra Library"_s));
    qputenv("VORRA_LIBRARY_DIR", tempPath(u"FromEnv"_s).toUtf8());
    EXPECT_EQ(AppModel::libraryFolder(), tempPath(u"FromEnv"_s));
    // With the folder taken from the environment, the sample books lie beside it. With the moved
    // folder from the settings they stay beside the default folder instead.
    EXPECT_EQ(AppModel::sampleFolder(), tempPath(u"Sample books"_s));
    qunsetenv("VORRA_LIBRARY_DIR");
    EXPECT_EQ(AppModel::libraryFolder(), tempPath(u"Moved/Vorra Library"_s));
    EXPECT_EQ(AppModel::sampleFolder(), QFileInfo(LibraryStore::defaultFolder()).dir().filePath(u"Sample books"_s));
    QSettings().remove(u"libraryPath"_s);
    EXPECT_EQ(AppModel::libraryFolder(), LibraryStore::defaultFolder());
}

TEST_F(ModelTest, MovedLibraryThatIsMissingIsReportedNotStartedAfresh)
{
    const QString moved = tempPath(u"Unmounted/Vorra Library"_s);
    // The folder is missing, as on a first run, but here the settings name it, so it must have
    // existed once. The setting has to stay until load() has run, and is then removed to keep it
    // from other tests.
    QSettings().setValue(u"libraryPath"_s, moved);
    m_model->load(AppModel::libraryFolder());
    QSettings().remove(u"libraryPath"_s);
    ASSERT_TRUE(m_model->books().loadError());
    EXPECT_EQ(*m_model->books().loadError(), u"Vorra couldn’t find its library at "_s + moved + u"."_s);
    EXPECT_FALSE(m_model->books().loaded());
    EXPECT_FALSE(m_model->screenState().sheet());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"New"_s; });
    m_model->saveNow();
    // Not even the parent folder may be created, or empty books could stand where a drive is
    // mounted later.
    EXPECT_FALSE(QFileInfo::exists(tempPath(u"Unmounted"_s)));
}

TEST_F(ModelTest, LinkedLibraryWhoseTargetIsGoneIsReported)
{
    QDir().mkpath(libraryPath());
    // The link's target was never made, and Qt's exists() is false for such a link, so it could
    // pass for a missing file and a first run. The message names the target, since that is what
    // has to be brought back.
    ASSERT_TRUE(QFile::link(tempPath(u"elsewhere/vorra.json"_s), libraryFile()));
    m_model->load();
    ASSERT_TRUE(m_model->books().loadError());
    EXPECT_EQ(*m_model->books().loadError(),
        u"Vorra couldn’t find its library at "_s + tempPath(u"elsewhere/vorra.json"_s) + u"."_s);
    EXPECT_FALSE(m_model->books().loaded());

    // A library folder that is a link to a drive not mounted names the drive's folder, not the link.
    const QString folderLink = tempPath(u"Linked Books"_s);
    ASSERT_TRUE(QFile::link(tempPath(u"Drive/Books"_s), folderLink));
    m_model->load(folderLink);
    ASSERT_TRUE(m_model->books().loadError());
    EXPECT_EQ(
        *m_model->books().loadError(), u"Vorra couldn’t find its library at "_s + tempPath(u"Drive/Books"_s) + u"."_s);
    EXPECT_FALSE(m_model->books().loaded());
}

TEST_F(ModelTest, PendingEditIsSavedIntoTheBooksItWasMadeIn)
{
    m_model->load();
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Mine"_s; });
    // Only 100 of the 400 ms have passed, so the edit is still unsaved when other books are
    // opened.
    advance(100);
    // Opening other books first saves the waiting edit into the folder it belongs to. If the save
    // were merely left waiting, it would be lost or end up in the new folder. The new books are a
    // first run, so no file appears there.
    m_model->load(tempPath(u"Other"_s));
    ASSERT_TRUE(libraryOnDisk());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Mine"_s);
    EXPECT_FALSE(QFile::exists(tempPath(u"Other/vorra.json"_s)));
}
