#include "AppModel/ExpenseActions.h"
#include "AppModel/SettingsActions.h"
#include "ExpenseTestSupport.h"

#include <QSettings>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kLibraryPathKey = u"libraryPath"_s;

} // namespace

class LibraryFoldersTest : public ModelTest {
protected:
    void TearDown() override
    {
        QSettings().remove(kLibraryPathKey);
        QSettings().remove(u"movedBooks"_s);
    }

    // A model over no library yet, nothing left of the last round's folders and what a start
    // remembered of them.
    void startAfresh(const QString& moved)
    {
        m_model.reset();
        QFile::setPermissions(libraryPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(libraryPath()); // a link first, so that nothing is removed through it
        for (const QString& folder : QStringList { libraryPath(), moved } + savedFolders())
            ASSERT_TRUE(QDir(folder).removeRecursively());
        QSettings().remove(u"movedBooks"_s);
        // A clock of its own: what the last round's model left to run went with it.
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(libraryPath(), m_scheduler);
    }

    // The folders made for books whose library folder was removed.
    QStringList savedFolders() const
    {
        QStringList folders;
        for (const QString& name : QDir(tempPath(QString())).entryList({ u"Library (saved *)"_s }, QDir::Dirs))
            folders.append(tempPath(name));
        return folders;
    }
    QString savedFolder() const { return savedFolders().value(0); }

    // Writes of this process fail as on a full disk, for as long as the value lives: a folder made
    // unwritable keeps the system's administrator out only so.
    class FullDisk {
    public:
        FullDisk()
        {
            getrlimit(RLIMIT_FSIZE, &m_previous);
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = m_previous;
            limited.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FullDisk()
        {
            setrlimit(RLIMIT_FSIZE, &m_previous);
            std::signal(SIGXFSZ, m_previousHandler);
        }

    private:
        rlimit m_previous {};
        void (*m_previousHandler)(int) = nullptr;
    };
    std::optional<FullDisk> m_unwritable;

    // Books with one expense and its receipt file, loaded and on disk.
    void loadBooksWithAReceipt()
    {
        m_model->load();
        Expense expense = expenseOf(u"Cab"_s, Day(2025, 6, 1), 100);
        expense.attachments.append(m_model->books().store().importReceipt(
            writeFile(tempPath(u"cab.pdf"_s), "%PDF-1.4 cab"), expense.date, expense.vendor));
        m_model->books().changeLib([&](Library& lib) { lib.expenses.append(expense); });
        m_model->saveNow();
    }
};

// The library folder renamed, renamed with a link left at its old path, removed, or made unwritable
// while the books are open, followed by a change saved in its time or by a quit at once: where the
// books are written and their receipts lie, what is told then, and what the next start opens and
// tells (once). Nothing is ever made at the old path; the program's own lock is never another's.
TEST_F(LibraryFoldersTest, TheBooksAreWrittenWhereTheLibraryIs)
{
    const ScopedVariable named("VORRA_LIBRARY_DIR", libraryPath());
    const QString moved = tempPath(u"Moved"_s);
    const auto quotedPath = [](const QString& path) { return u"\u201C"_s + path + u"\u201D"_s; };
    const auto movedTold = [&](const QString&) {
        return u"The library folder was moved outside Vorra to "_s + quotedPath(moved)
            + u", so your books are saved there now, with everything filed in it."_s;
    };
    const auto movedToldNext = [&](const QString&) {
        return u"While your books were open, their library folder was moved outside Vorra from "_s
            + quotedPath(libraryPath()) + u" to "_s + quotedPath(moved)
            + u", so they were saved there, with everything filed in it."_s;
    };
    const QString receiptsLeft = u" The receipts they name were in the folder removed, and are not in the new one."_s;
    const auto removedTold = [&](const QString& saved) {
        return u"The library folder "_s + quotedPath(libraryPath())
            + u" was removed outside Vorra, so your books were saved in a new folder, "_s + quotedPath(saved) + u"."_s
            + receiptsLeft;
    };
    const auto removedToldNext = [&](const QString& saved) {
        return u"While your books were open, their library folder "_s + quotedPath(libraryPath())
            + u" was removed outside Vorra, so they were saved in a new folder, "_s + quotedPath(saved) + u"."_s
            + receiptsLeft;
    };
    const auto nothing = [](const QString&) { return QString(); };
    const struct {
        const char* what;
        std::function<bool()> outside;
        // Where the books are written (empty: nowhere), given the folder made for them.
        std::function<QString(const QString& saved)> writtenTo;
        bool receiptsBeside;
        bool oldPathLeft; // what the person left at the old path (a link, the folder itself)
        std::function<QString(const QString& saved)> told;
        std::function<QString(const QString& saved)> toldNext;
    } rows[] = {
        { "renamed", [&] { return QDir().rename(libraryPath(), moved); }, [&](const QString&) { return moved; }, true,
            false, movedTold, movedToldNext },
        { "renamed, a link left at the old path",
            [&] { return QDir().rename(libraryPath(), moved) && QFile::link(moved, libraryPath()); },
            [&](const QString&) { return libraryPath(); }, true, true, nothing, nothing },
        { "removed", [&] { return QDir(libraryPath()).removeRecursively(); },
            [](const QString& saved) { return saved; }, false, false, removedTold, removedToldNext },
        { "made unwritable",
            [&] {
                m_unwritable.emplace();
                return QFile::setPermissions(libraryPath(), QFile::ReadOwner | QFile::ExeOwner);
            },
            nothing, true, true, nothing, nothing },
    };
    for (const auto& row : rows) {
        for (const bool quitAtOnce : { false, true }) {
            SCOPED_TRACE(std::string(row.what) + (quitAtOnce ? ", a quit at once" : ", a change"));
            startAfresh(moved);
            loadBooksWithAReceipt();
            const Expense kept = m_model->books().lib().expenses.first();
            Expense cab = expenseOf(u"Cab"_s, Day(2025, 6, 2), 300);
            m_model->books().changeLib([&](Library& lib) { lib.expenses.append(cab); });
            m_model->saveNow();
            m_model->toast().dismiss();
            ToastLog toasts(m_model->toast());

            ASSERT_TRUE(row.outside());
            ExpenseActions::deleteExpense(*m_model, cab.id);
            if (quitAtOnce) {
                m_model->saveNow();
            } else {
                advance(AppModel::kSaveDelayMs);
                // Every message's time runs out, the delete's and what the save told after it.
                for (int turn = 0; turn < 4; ++turn)
                    advance(Toast::kHideAfterWithActionMs * 4);
            }
            const std::optional<QString> saveError = m_model->books().saveError();
            m_model.reset();
            m_unwritable.reset();

            const QString saved = savedFolder();
            const QString written = row.writtenTo(saved);
            EXPECT_EQ(QFileInfo::exists(libraryPath()), row.oldPathLeft);
            const std::optional<Library> onDisk = LibraryStore(written.isEmpty() ? libraryPath() : written).load();
            ASSERT_TRUE(onDisk);
            EXPECT_EQ(onDisk->expenses.size(), written.isEmpty() ? 2 : 1);
            EXPECT_EQ(saveError.has_value(), written.isEmpty());
            if (saveError) {
                EXPECT_TRUE(saveError->startsWith(u"Vorra couldn\u2019t save: "_s)) << saveError->toStdString();
            }
            if (!written.isEmpty()) {
                EXPECT_EQ(QFile::exists(*LibraryStore(written).url(kept.attachments.first())), row.receiptsBeside);
                if (!quitAtOnce && !row.told(saved).isEmpty()) {
                    EXPECT_EQ(toasts.texts().count(row.told(saved)), 1) << toasts.texts().join(u" | "_s).toStdString();
                }
            }
            EXPECT_LE(savedFolders().size(), 1);

            // The next start opens the books where they were written, and tells once where they went.
            for (const QString& next : { row.toldNext(saved), QString() }) {
                AppModel start(AppModel::libraryFolder(), std::make_shared<ManualScheduler>());
                ToastLog told(start.toast());
                start.load();
                ASSERT_TRUE(start.books().loaded());
                EXPECT_EQ(QFileInfo(start.books().store().folder()).canonicalFilePath(),
                    QFileInfo(written.isEmpty() ? libraryPath() : written).canonicalFilePath());
                EXPECT_EQ(start.books().lib().expenses.size(), written.isEmpty() ? 2 : 1);
                EXPECT_EQ(told.texts(), next.isEmpty() ? QStringList() : QStringList { next });
            }
        }
    }
}

TEST_F(LibraryFoldersTest, MovingTheBooksCopiesThemAndOpensTheCopy)
{
    loadBooksWithAReceipt();
    QString prompt;
    std::optional<QString> answer;
    m_model->pickFolder = [&](const QString& asked) {
        prompt = asked;
        return answer;
    };
    ToastLog toasts(m_model->toast());

    m_model->moveLibrary(); // cancelled
    EXPECT_EQ(prompt, u"Choose where Vorra keeps your books"_s);
    EXPECT_TRUE(toasts.texts().isEmpty());
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());

    QDir().mkpath(tempPath(u"Accounts"_s));
    answer = tempPath(u"Accounts/"_s);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Just typed"_s; });
    m_model->moveLibrary();
    const QString moved = tempPath(u"Accounts/Vorra Library"_s);
    EXPECT_EQ(toasts.last(), u"Books moved to Accounts"_s);
    EXPECT_EQ(m_model->toast().current()->symbol, u"folder"_s);
    EXPECT_EQ(QSettings().value(kLibraryPathKey).toString(), moved);
    EXPECT_EQ(m_model->books().store().folder(), moved);
    EXPECT_EQ(m_model->books().lib().business.name, u"Just typed"_s);
    EXPECT_EQ(m_model->books().lib().expenses.size(), 1);
    EXPECT_TRUE(
        QFile::exists(*m_model->books().store().url(m_model->books().lib().expenses.first().attachments.first())));
    // The old folder keeps its books and files.
    EXPECT_EQ(libraryOnDisk()->business.name, u"Just typed"_s);
    EXPECT_TRUE(
        QFile::exists(*LibraryStore(libraryPath()).url(m_model->books().lib().expenses.first().attachments.first())));

    // Into the same folder again: that is the library folder itself now.
    m_model->moveLibrary();
    EXPECT_EQ(toasts.last(), u"Vorra couldn’t move the books: that folder is inside the library folder."_s);
    EXPECT_EQ(m_model->toast().current()->symbol, u"exclamationmark.triangle"_s);
    EXPECT_EQ(m_model->books().store().folder(), moved);

    // The books moved to are held now; the folder left is free for another program.
    AppModel late(moved, m_scheduler);
    late.load();
    EXPECT_FALSE(late.books().loaded());
    AppModel other(libraryPath(), m_scheduler);
    other.load();
    EXPECT_TRUE(other.books().loaded());
}

TEST_F(LibraryFoldersTest, AMoveThatCannotCopyOrSaveChangesNothing)
{
    loadBooksWithAReceipt();
    QDir().mkpath(tempPath(u"Busy/Vorra Library/Receipts"_s));
    m_model->pickFolder = [this](const QString&) { return std::optional(tempPath(u"Busy"_s)); };
    m_model->moveLibrary();
    const QString text = m_model->toast().current()->text;
    EXPECT_TRUE(text.startsWith(u"Vorra couldn’t save: “"_s) && text.endsWith(u"” already exists in that folder."_s))
        << text.toStdString();
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());
    EXPECT_FALSE(QSettings().contains(kLibraryPathKey));

    // Books that cannot be saved are not left behind: nothing is copied.
    writeFile(tempPath(u"blocker"_s), "a file");
    m_model->load(tempPath(u"blocker/Library"_s));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Unsaved"_s; });
    m_model->pickFolder = [this](const QString&) { return std::optional(tempPath(u"Elsewhere"_s)); };
    m_model->moveLibrary();
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_EQ(m_model->toast().current()->text, *m_model->books().saveError());
    EXPECT_FALSE(QDir(tempPath(u"Elsewhere"_s)).exists());
    EXPECT_EQ(m_model->books().store().folder(), tempPath(u"blocker/Library"_s));
    EXPECT_FALSE(QSettings().contains(kLibraryPathKey));
}

TEST_F(LibraryFoldersTest, TheLogoIsCopiedIntoAssets)
{
    m_model->load();
    const struct {
        QString chosen;
        QString stored;
    } cases[] = {
        { u"Brand.PNG"_s, u"Assets/logo.png"_s },
        { u"photo.heic"_s, u"Assets/logo.heic"_s },
        { u"logo"_s, u"Assets/logo.png"_s },
    };
    for (const auto& row : cases) {
        const QByteArray bytes = row.chosen.toUtf8() + " bytes";
        SettingsActions::setLogo(*m_model, writeFile(tempPath(u"picked/"_s + row.chosen), bytes));
        EXPECT_EQ(m_model->books().lib().business.logoFile, row.stored);
        QFile logo(m_model->books().store().folder() + u"/"_s + row.stored);
        ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
        EXPECT_EQ(logo.readAll(), bytes);
    }
    EXPECT_FALSE(m_model->toast().current());
    // Nothing but the logos is left in Assets.
    EXPECT_EQ(QDir(m_model->books().store().assetsFolder()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { u"logo.heic"_s, u"logo.png"_s }));

    // The stored logo chosen again stays; a file that cannot be copied leaves the logo as it was.
    const QString stored = m_model->books().store().assetsFolder() + u"/logo.png"_s;
    SettingsActions::setLogo(*m_model, stored);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFileInfo(stored).size() > 0);
    SettingsActions::setLogo(*m_model, tempPath(u"picked/missing.png"_s));
    EXPECT_EQ(m_model->toast().current()->text, u"That image couldn’t be copied."_s);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFileInfo(stored).size() > 0);

    SettingsActions::setLogo(*m_model, std::nullopt);
    EXPECT_FALSE(m_model->books().lib().business.logoFile);
    EXPECT_TRUE(QFile::exists(stored));
}

TEST_F(LibraryFoldersTest, LeavingTheSampleBooksOpensTheOwnBooks)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    for (const bool onboarded : { false, true }) {
        Library own;
        own.onboarded = onboarded;
        own.business.name = u"Own"_s;
        LibraryStore(libraryPath()).save(own);
        m_model->load(tempPath(u"Sample books"_s));
        m_model->books().setIsSample(true);
        m_model->screenState().setSheet(std::nullopt);
        m_model->leaveSample();
        EXPECT_FALSE(m_model->books().isSample());
        EXPECT_EQ(m_model->books().store().folder(), libraryPath());
        EXPECT_EQ(m_model->books().lib().business.name, u"Own"_s);
        EXPECT_EQ(m_model->screenState().sheet(), onboarded ? std::nullopt : std::optional(Sheet::onboarding()));
    }
}

TEST_F(LibraryFoldersTest, OpeningTheSampleBooksBuildsThemAfreshBesideTheOwnBooks)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    loadBooksWithAReceipt();
    const QString sample = tempPath(u"Sample books"_s);
    ASSERT_EQ(AppModel::sampleFolder(), sample);
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Own, just typed"_s; });
    m_model->selection().setSelectedExpense(m_model->books().lib().expenses.first().id);
    m_model->screenState().setScreen(Screen::bank);
    m_model->screenState().setSheet(Sheet::rates());

    m_model->openSample();
    EXPECT_TRUE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().store().folder(), sample);
    EXPECT_EQ(m_model->screenState().screen(), Screen::vorra);
    EXPECT_FALSE(m_model->screenState().sheet());
    EXPECT_FALSE(m_model->selection().selectedExpense());
    EXPECT_FALSE(m_model->books().lib().business.name.isEmpty());
    EXPECT_NE(m_model->books().lib().business.name, u"Own, just typed"_s);
    EXPECT_EQ(m_model->books().lib().business.logoFile, u"Assets/logo.png"_s);
    EXPECT_TRUE(QFile::exists(sample + u"/Assets/logo.png"_s));
    EXPECT_TRUE(QFile::exists(sample + u"/.vorra-sample"_s));
    qsizetype receipts = 0;
    for (const Expense& expense : m_model->books().lib().expenses) {
        for (const Attachment& attachment : expense.attachments) {
            EXPECT_TRUE(QFile::exists(*m_model->books().store().url(attachment)));
            ++receipts;
        }
    }
    EXPECT_EQ(receipts, 2);
    // The own books were saved first, edit and all.
    EXPECT_EQ(libraryOnDisk()->business.name, u"Own, just typed"_s);

    // Again: built from scratch, so what was added the first time is gone.
    writeFile(sample + u"/Receipts/added.pdf"_s, "added");
    m_model->books().changeLib([](Library& lib) { lib.expenses.clear(); });
    m_model->openSample();
    EXPECT_FALSE(QFile::exists(sample + u"/Receipts/added.pdf"_s));
    EXPECT_FALSE(m_model->books().lib().expenses.isEmpty());

    m_model->leaveSample();
    EXPECT_EQ(m_model->books().lib().business.name, u"Own, just typed"_s);
    EXPECT_TRUE(QDir(sample).exists());
}

TEST_F(LibraryFoldersTest, TheSampleBooksNeverReplaceAFolderOfTheUsers)
{
    const ScopedVariable folder("VORRA_LIBRARY_DIR", libraryPath());
    m_model->load();
    const QString mine = writeFile(tempPath(u"Sample books/my notes.txt"_s), "mine");
    m_model->openSample();
    EXPECT_EQ(m_model->toast().current()->text, u"A folder named “Sample books” is in the way."_s);
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_FALSE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());
}

TEST_F(LibraryFoldersTest, OwnBooksThatCannotBeSavedAreNotLeftForTheSampleBooks)
{
    writeFile(tempPath(u"blocker"_s), "a file");
    const ScopedVariable folder("VORRA_LIBRARY_DIR", tempPath(u"blocker/Library"_s));
    m_model->load(tempPath(u"blocker/Library"_s));
    m_model->books().changeLib([](Library& lib) { lib.business.name = u"Unsaved"_s; });
    m_model->openSample();
    ASSERT_TRUE(m_model->books().saveError());
    EXPECT_EQ(m_model->toast().current()->text, *m_model->books().saveError());
    EXPECT_FALSE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().lib().business.name, u"Unsaved"_s);
}
