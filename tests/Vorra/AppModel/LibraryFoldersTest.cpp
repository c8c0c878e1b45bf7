#include "AppModel/SettingsActions.h"
#include "ExpenseTestSupport.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kLibraryPathKey = u"libraryPath"_s;

} // namespace

class LibraryFoldersTest : public ModelTest {
protected:
    void TearDown() override { QSettings().remove(kLibraryPathKey); }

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

// A library folder moved or removed outside Vorra while the books are open is made again by the
// next save, as a folder removed by hand always was, and that save says once where the books are
// saved now and that the receipts filed before may be in the folder moved: also when a receipt was
// filed into the new folder first. The library file alone removed is written again without a word.
TEST_F(LibraryFoldersTest, AFolderGoneWhileTheBooksAreOpenIsMadeAgainAndSaidOnce)
{
    const QString moved = tempPath(u"Moved"_s);
    const QString told = u"The library folder was moved or removed outside Vorra, so your books are now saved in a new "
                         u"folder at “"_s
        + libraryPath() + u"”. Receipts filed before may be in the folder you moved."_s;
    const struct {
        const char* what;
        std::function<bool()> outside;
        bool receiptFirst;
        bool said;
    } cases[] = {
        { "the folder moved", [&] { return QDir().rename(libraryPath(), moved); }, false, true },
        { "the folder moved, then a receipt filed", [&] { return QDir().rename(libraryPath(), moved); }, true, true },
        { "the folder removed", [&] { return QDir(libraryPath()).removeRecursively(); }, false, true },
        { "the library file alone removed", [&] { return QFile::remove(libraryFile()); }, false, false },
    };
    QStringList revealed;
    m_model->reveal = [&revealed](const QString& folder) { revealed.append(folder); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(libraryPath()).removeRecursively());
        ASSERT_TRUE(QDir(moved).removeRecursively());
        loadBooksWithAReceipt();
        const Library before = m_model->books().lib();
        m_model->toast().dismiss();
        ToastLog toasts(m_model->toast());

        ASSERT_TRUE(c.outside());
        if (c.receiptFirst) {
            Expense expense = expenseOf(u"Tea"_s, Day(2025, 6, 2), 40);
            expense.attachments.append(m_model->books().store().importReceipt(
                writeFile(tempPath(u"tea.pdf"_s), "%PDF-1.4 tea"), expense.date, expense.vendor));
            m_model->books().changeLib([&](Library& lib) { lib.expenses.append(expense); });
            EXPECT_TRUE(QFile::exists(*m_model->books().store().url(expense.attachments.first())));
        }
        m_model->books().changeLib([](Library& lib) { lib.business.name = u"After"_s; });
        advance(AppModel::kSaveDelayMs);
        ASSERT_TRUE(libraryOnDisk());
        EXPECT_EQ(libraryOnDisk()->business.name, u"After"_s);
        EXPECT_EQ(libraryOnDisk()->expenses.size(), c.receiptFirst ? 2 : 1);
        EXPECT_FALSE(m_model->books().saveError());
        if (QFileInfo::exists(moved)) {
            // The folder moved keeps the books as they were, and the receipts filed before.
            const std::optional<Library> kept = LibraryStore(moved).load();
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->business.name, before.business.name);
            EXPECT_EQ(kept->expenses.size(), 1);
            EXPECT_TRUE(QFile::exists(*LibraryStore(moved).url(before.expenses.first().attachments.first())));
        }
        EXPECT_EQ(toasts.texts().count(told), c.said ? 1 : 0);
        if (c.said) {
            ASSERT_TRUE(m_model->toast().current());
            EXPECT_EQ(m_model->toast().current()->action, u"Show Library"_s);
            m_model->toast().pressAction();
            EXPECT_EQ(revealed.last(), libraryPath());
        }

        // Once: the next save writes into the folder made again.
        m_model->books().changeLib([](Library& lib) { lib.business.name = u"Later"_s; });
        advance(AppModel::kSaveDelayMs);
        EXPECT_EQ(libraryOnDisk()->business.name, u"Later"_s);
        EXPECT_EQ(toasts.texts().count(told), c.said ? 1 : 0);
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
