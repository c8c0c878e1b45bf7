#include "ExpenseTestSupport.h"

#include "Models/LibraryJSON.h"
#include "support/Patience.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Two programs on one library would each save their own books over the other's: a program holds
// the folder's lock while it has the books open, and writes the library file only while it is
// still the one it last loaded or saved.

namespace {

QString heldText()
{
    return u"Another Vorra (process "_s + QString::number(QCoreApplication::applicationPid())
        + u") has these books open. They open here once it quits."_s;
}

Library named(const QString& name)
{
    Library library;
    library.business.name = name;
    return library;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The home folder for as long as the value lives, so that the default library is a test's own.
class HomeFolder {
public:
    explicit HomeFolder(const QString& path)
        : m_was(qgetenv("HOME"))
    {
        qputenv("HOME", path.toUtf8());
    }
    ~HomeFolder() { qputenv("HOME", m_was); }

private:
    QByteArray m_was;
};

} // namespace

class OneProgramPerLibrary : public ModelTest {
protected:
    void TearDown() override { QSettings().remove(u"libraryPath"_s); }

    // The files the books were saved to beside the library file.
    QStringList asideFiles() const
    {
        return QDir(libraryPath()).entryList({ u"vorra (kept *).json"_s }, QDir::Files | QDir::Hidden);
    }
    QString asideBusinessName(const QString& name) const
    {
        return LibraryJSON::decode(bytesOf(libraryPath() + u"/"_s + name)).business.name;
    }

    // Once this program has quit, the next start opens the books of the library file and says
    // where its books were kept, and the one after says nothing.
    void expectToldOnceAtTheNextStart(const QString& words, const QString& businessName)
    {
        m_model.reset();
        for (const QString& told : { words, QString() }) {
            AppModel start(libraryPath(), std::make_shared<ManualScheduler>());
            ToastLog toasts(start.toast());
            start.load();
            ASSERT_TRUE(start.books().loaded());
            EXPECT_EQ(start.books().lib().business.name, businessName);
            EXPECT_EQ(toasts.texts(), told.isEmpty() ? QStringList() : QStringList { told });
        }
    }
};

TEST_F(OneProgramPerLibrary, ASecondProgramThroughALinkOpensNothingAndWritesNothing)
{
    LibraryStore(libraryPath()).save(named(u"Studio"_s));
    // A lock file left by a program that died is no hold on the books.
    writeFile(libraryPath() + u"/.vorra.lock"_s, "999999\nelsewhere\n\n");
    ASSERT_TRUE(QFile::link(libraryPath(), tempPath(u"Link"_s)));
    m_model->load();
    ASSERT_TRUE(m_model->books().loaded());
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Edited in the first"_s; });
    m_model->saveNow();

    for (const QString& path : { tempPath(u"Link"_s), libraryPath() + u"/"_s }) {
        SCOPED_TRACE(path.toStdString());
        AppModel second(path, m_scheduler);
        second.load();
        EXPECT_EQ(second.books().loadError(), heldText());
        EXPECT_FALSE(second.books().loaded());
        EXPECT_TRUE(second.books().lib().business.name.isEmpty());
        // Its quit writes nothing.
        second.books().changeLib([](Library& lib) { lib.business.name = u"Stale"_s; });
        second.saveNow();
    }
    EXPECT_EQ(libraryOnDisk()->business.name, u"Edited in the first"_s);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Still the first's"_s; });
    m_model->saveNow();
    EXPECT_FALSE(m_model->books().saveError());
    EXPECT_EQ(libraryOnDisk()->business.name, u"Still the first's"_s);

    // Once the first program has gone, however it went, the next one opens the books.
    m_model.reset();
    AppModel next(tempPath(u"Link"_s), m_scheduler);
    next.load();
    EXPECT_TRUE(next.books().loaded());
    EXPECT_EQ(next.books().lib().business.name, u"Still the first's"_s);
}

// Books another program holds are waited for: none of them is shown, nothing can be changed and
// the program says why; once the other lets go of them, however it ends, they come in by themselves
// and this program holds them.
TEST_F(OneProgramPerLibrary, BooksHeldElsewhereComeInOnceTheOtherProgramLetsGo)
{
    LibraryStore(libraryPath()).save(named(u"Studio"_s));
    m_model->load();
    ASSERT_TRUE(m_model->books().loaded());

    AppModel waiting(libraryPath(), m_scheduler);
    QSignalSpy waitingChanged(&waiting.books(), &OpenBooks::waitingForBooksChanged);
    waiting.load();
    EXPECT_EQ(waiting.books().loadError(), heldText());
    ASSERT_TRUE(waiting.books().heldBy());
    EXPECT_EQ(waiting.books().heldBy()->pid, QCoreApplication::applicationPid());
    EXPECT_TRUE(waiting.books().waitingForBooks());
    EXPECT_EQ(waitingChanged.count(), 1);
    EXPECT_TRUE(waiting.books().readOnly());
    EXPECT_EQ(
        waiting.books().readOnlyReason(), u"Another Vorra has these books open, so nothing can be changed here."_s);
    EXPECT_FALSE(waiting.heldFolder());
    advance(AppModel::kHeldBooksLookMs);
    EXPECT_TRUE(waiting.books().heldBy());
    EXPECT_FALSE(waiting.books().loading());

    // The other program's last edit, then it quits.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Last words"_s; });
    m_model->saveNow();
    m_model.reset();
    m_scheduler->advance(AppModel::kHeldBooksLookMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.books().loaded(); }, kPatientMs));
    EXPECT_EQ(waiting.books().lib().business.name, u"Last words"_s);
    EXPECT_FALSE(waiting.books().loadError());
    EXPECT_FALSE(waiting.books().heldBy());
    EXPECT_FALSE(waiting.books().waitingForBooks());
    EXPECT_EQ(waitingChanged.count(), 2); // it waited throughout, the reading included
    EXPECT_EQ(waiting.heldFolder(), libraryPath());

    AppModel next(libraryPath(), m_scheduler);
    next.load();
    EXPECT_EQ(next.books().loadError(), heldText());
}

TEST_F(OneProgramPerLibrary, AProgramBackOnTheDefaultFolderHoldsItAgainstTheNextLaunch)
{
    const HomeFolder home(tempPath(u"Home"_s));
    const QString moved = tempPath(u"Moved/Vorra Library"_s);
    LibraryStore(moved).save(named(u"Moved books"_s));
    LibraryStore(LibraryStore::defaultFolder()).save(named(u"Default books"_s));

    QSettings().setValue(u"libraryPath"_s, moved);
    AppModel first(AppModel::libraryFolder(), m_scheduler);
    first.load();
    ASSERT_EQ(first.books().store().folder(), moved);
    // "Use Default Location", then an edit there.
    QSettings().remove(u"libraryPath"_s);
    first.load(LibraryStore::defaultFolder());
    ASSERT_TRUE(first.books().loaded());
    first.books().changeLib([](Library& lib) { lib.business.name = u"Edited by the first"_s; });
    first.saveNow();

    // A later launch (a receipt opened from the file manager) comes to the default folder.
    AppModel second(AppModel::libraryFolder(), m_scheduler);
    second.load();
    EXPECT_EQ(second.books().loadError(), heldText());
    second.saveNow();
    EXPECT_EQ(LibraryStore(LibraryStore::defaultFolder()).load()->business.name, u"Edited by the first"_s);

    // The folder the first program left is free.
    AppModel third(moved, m_scheduler);
    third.load();
    EXPECT_TRUE(third.books().loaded());
    EXPECT_EQ(third.books().lib().business.name, u"Moved books"_s);
}

TEST_F(OneProgramPerLibrary, ALibraryFileReplacedUnderTheProgramIsNotWrittenOver)
{
    LibraryStore(libraryPath()).save(named(u"Mine"_s));
    m_model->load();
    // A sync tool or a restore puts another version in its place.
    LibraryStore(libraryPath()).save(named(u"Restored"_s));
    const QByteArray restored = bytesOf(libraryFile());

    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Edited"_s; });
    advance(AppModel::kSaveDelayMs);
    EXPECT_EQ(bytesOf(libraryFile()), restored);
    ASSERT_EQ(asideFiles().size(), 1);
    const QString aside = asideFiles().first();
    EXPECT_EQ(asideBusinessName(aside), u"Edited"_s);
    EXPECT_EQ(m_model->books().saveError(),
        u"The library file was changed outside Vorra, so your books were saved beside it as “"_s + aside + u"”."_s);

    // Later saves keep to that file, and say so again.
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Edited again"_s; });
    m_model->saveNow();
    EXPECT_EQ(bytesOf(libraryFile()), restored);
    EXPECT_EQ(asideFiles(), QStringList { aside });
    EXPECT_EQ(asideBusinessName(aside), u"Edited again"_s);
    EXPECT_TRUE(m_model->books().saveError()->endsWith(aside + u"”."_s));

    expectToldOnceAtTheNextStart(u"Your books were last saved beside the library file as “"_s + aside
            + u"”, as the library file had been changed outside Vorra. The books open now are the library file’s."_s,
        u"Restored"_s);
}

TEST_F(OneProgramPerLibrary, ALibraryFileMadeSinceAFirstRunIsNotWrittenOver)
{
    m_model->load(); // no library yet
    LibraryStore(libraryPath()).save(named(u"Made by someone else"_s));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Mine"_s; });
    m_model->saveNow();
    EXPECT_EQ(libraryOnDisk()->business.name, u"Made by someone else"_s);
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(asideBusinessName(asideFiles().first()), u"Mine"_s);
}

TEST_F(OneProgramPerLibrary, BooksWhoseLockWasTakenByAnotherProgramGoBesideTheFile)
{
    LibraryStore(libraryPath()).save(named(u"Studio"_s));
    m_model->load();
    // The lock file is removed under the program, and another program takes a new one.
    ASSERT_TRUE(QFile::remove(libraryPath() + u"/.vorra.lock"_s));
    auto other = std::make_unique<AppModel>(libraryPath(), m_scheduler);
    other->load();
    ASSERT_TRUE(other->books().loaded());

    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Edited"_s; });
    m_model->saveNow();
    EXPECT_EQ(libraryOnDisk()->business.name, u"Studio"_s);
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(asideBusinessName(asideFiles().first()), u"Edited"_s);
    EXPECT_EQ(m_model->books().saveError(),
        u"Another Vorra (process "_s + QString::number(QCoreApplication::applicationPid())
            + u") has opened this library, so your books were saved beside it as “"_s + asideFiles().first() + u"”."_s);

    other.reset();
    expectToldOnceAtTheNextStart(u"Your books were last saved beside the library file as “"_s + asideFiles().first()
            + u"”, as another Vorra (process "_s + QString::number(QCoreApplication::applicationPid())
            + u") had opened this library. The books open now are the library file’s."_s,
        u"Studio"_s);
}
