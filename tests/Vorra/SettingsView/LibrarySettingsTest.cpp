/*
 * Checks how library folders are shown and what happens to the books when their folder changes.
 * The first test takes PathField alone; the others open the library tab and go from one folder to
 * another by its buttons. They work with real files below the fixture's temporary folder, steering
 * the default folder through HOME and the starting folder through VORRA_LIBRARY_DIR or the stored
 * libraryPath preference. Because an edit is saved later than it is made, files are read back only
 * after waitForSave().
 */
#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "SettingsView/PathField.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {
// Points the home folder, and with it the default library folder, into a test's own folder.
class HomeFolder {
public:
    // The old value is taken in the initialiser, before the body overwrites it.
    explicit HomeFolder(const QString& path)
        : m_was(qgetenv("HOME"))
    {
        // On Unix QDir::homePath() takes the home folder from HOME, so the change holds from here
        // on for the whole process, not just for this object.
        qputenv("HOME", path.toUtf8());
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests get the real home
    // folder back.
    ~HomeFolder() { qputenv("HOME", m_was); }

private:
    QByteArray m_was;
};
} // namespace

TEST(PathField, HomeFolderIsWrittenAsTildeAndLongPathsAreCutInTheMiddle)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(PathField::abbreviated(home + u"/Books/Vorra Library"_s), u"~/Books/Vorra Library"_s);
    EXPECT_EQ(PathField::abbreviated(home), u"~"_s);
    // Only a whole folder name counts as home. With a home of /home/me, the path /home/mestead/x
    // must not turn into ~stead/x.
    EXPECT_EQ(PathField::abbreviated(home + u"stead/x"_s), home + u"stead/x"_s);
    EXPECT_EQ(PathField::abbreviated(u"/srv/books"_s), u"/srv/books"_s);

    TestWindow window;
    auto* field = window.add(new PathField);
    // Gives the focus somewhere to go when it leaves the path field.
    auto* other = window.add(new KField({}));
    window.open();
    // Far too narrow for the path below, so the text has to be cut.
    field->setFixedWidth(160);
    const QString path = u"/srv/a very long folder name/that goes on and on/Vorra Library"_s;
    field->setPath(path);
    QApplication::processEvents();
    EXPECT_TRUE(field->text().startsWith(u"/srv/"_s));
    EXPECT_TRUE(field->text().endsWith(u"Library"_s));
    EXPECT_TRUE(field->text().contains(u'…'));
    // With the focus the whole path shows, to be copied.
    field->setFocus();
    // The text changes with the focus itself, without waiting for a turn of the event loop.
    EXPECT_EQ(field->text(), path);
    field->selectAll();
    EXPECT_EQ(field->selectedText(), path);
    other->setFocus();
    EXPECT_NE(field->text(), path);
    EXPECT_TRUE(field->isReadOnly());
}

TEST_F(SettingsTest, LibraryTabShowsTheOpenFolderAndRevealsItsFile)
{
    const HomeFolder home(tempPath(u"Home"_s));
    // Names the fixture's own folder while HOME points elsewhere, so coming back to libraryPath()
    // after the sample books cannot be mistaken for opening the default folder.
    qputenv("VORRA_LIBRARY_DIR", libraryPath().toUtf8());
    loadLibrary();
    QStringList revealed;
    // Records the path instead of opening a file manager. Comparing the whole list later also
    // shows that one click asks just once.
    m_model->reveal = [&](const QString& path) { revealed.append(path); };
    openSettings(libraryPage);
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(libraryPath()));
    EXPECT_TRUE(find<QWidget>(u"showLibrary"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(u"moveLibrary"_s)->isVisible());
    // SetUp removed the libraryPath preference, so there is no moved folder to go back from.
    EXPECT_FALSE(find<QWidget>(u"useDefaultLocation"_s)->isVisible());
    QTest::mouseClick(find<QAbstractButton>(u"showLibrary"_s), Qt::LeftButton);
    EXPECT_EQ(revealed, QStringList { QDir(libraryPath()).filePath(u"vorra.json"_s) });
    EXPECT_EQ(find<QAbstractButton>(u"showLibrary"_s)->text(), u"Show in File Manager"_s);

    // The sample books: their folder shown, no move, and the button leaves them.
    auto* sample = find<QAbstractButton>(u"sampleBooks"_s);
    EXPECT_EQ(sample->text(), u"Explore Sample Books…"_s);
    QTest::mouseClick(sample, Qt::LeftButton);
    settle();
    ASSERT_TRUE(m_model->books().isSample());
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(AppModel::sampleFolder()));
    EXPECT_FALSE(find<QWidget>(u"moveLibrary"_s)->isEnabled());
    EXPECT_EQ(sample->text(), u"Leave Sample Books"_s);
    QTest::mouseClick(sample, Qt::LeftButton);
    settle();
    EXPECT_FALSE(m_model->books().isSample());
    EXPECT_EQ(m_model->books().store().folder(), libraryPath());
    EXPECT_TRUE(find<QWidget>(u"moveLibrary"_s)->isEnabled());
    EXPECT_EQ(sample->text(), u"Explore Sample Books…"_s);
    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run after this one.
    qunsetenv("VORRA_LIBRARY_DIR");
}

// "Use Default Location" forgets the moved folder and opens the default folder, also when
// VORRA_LIBRARY_DIR names another; an edit still waiting for its save is written into the books
// being left first.
TEST_F(SettingsTest, UseDefaultLocationKeepsAnEditMadeJustBefore)
{
    const HomeFolder home(tempPath(u"Home"_s));
    // Three folders are in play: Library holds the open books, Start is named by the variable, and
    // the default lies under Home. Ending in the last shows that the button overrides the
    // variable.
    const QString start = tempPath(u"Start"_s);
    qputenv("VORRA_LIBRARY_DIR", start.toUtf8());
    loadLibrary();
    m_model->saveNow();
    openSettings(libraryPage);
    auto* useDefault = find<QAbstractButton>(u"useDefaultLocation"_s);
    EXPECT_FALSE(useDefault->isVisible());
    // The button follows the preference at each redraw.
    QSettings().setValue(u"libraryPath"_s, libraryPath());
    // Storing the preference does not redraw the page by itself, so a change that alters nothing
    // is used to bring that about.
    changeBusiness([](Business&) {});
    ASSERT_TRUE(useDefault->isVisible());

    changeBusiness([](Business& b) { b.name = u"Edited just now"_s; });
    // The scheduler's time moves only by hand, so a slow run cannot set off the waiting save
    // before the click.
    m_scheduler->advance(100);
    QTest::mouseClick(useDefault, Qt::LeftButton);
    waitForSave();
    settle();
    // Cleared only now, so that the variable was in force while the button did its work.
    qunsetenv("VORRA_LIBRARY_DIR");
    EXPECT_FALSE(QSettings().contains(u"libraryPath"_s));
    EXPECT_EQ(m_model->books().store().folder(), LibraryStore::defaultFolder());
    EXPECT_TRUE(m_model->books().store().folder().startsWith(tempPath(u"Home"_s)));
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(LibraryStore::defaultFolder()));
    EXPECT_FALSE(useDefault->isVisible());
    // A fresh store reads the file on disk, so this shows the edit was really written to the
    // folder left behind and not just held in the model.
    EXPECT_EQ(LibraryStore(libraryPath()).load()->business.name, u"Edited just now"_s);
    // The edit must not follow into the default folder's books.
    EXPECT_NE(business().name, u"Edited just now"_s);
}

// "Move to Another Folder…" copies the books into "Vorra Library" inside the chosen folder and
// opens them there; "Use Default Location" then goes back to the books as they were at the move.
TEST_F(SettingsTest, MovedBooksOpenFromTheirNewFolderAndTheDefaultKeepsTheOldOnes)
{
    const HomeFolder home(tempPath(u"Home"_s));
    // Opens the default folder instead of the fixture's Library, so the move starts from the place
    // the button later returns to.
    m_model->load(LibraryStore::defaultFolder());
    changeBusiness([](Business& b) { b.name = u"Before the move"_s; });
    std::optional<QString> chosen;
    // The picker answers with whatever chosen holds at the time of the click: empty stands for a
    // cancelled dialog, and the assignment further down makes the next click pick a folder.
    m_model->pickFolder = [&](const QString&) { return chosen; };
    openSettings(libraryPage);

    // No folder chosen: nothing changes.
    QTest::mouseClick(find<QAbstractButton>(u"moveLibrary"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_model->books().store().folder(), LibraryStore::defaultFolder());
    EXPECT_FALSE(find<QWidget>(u"useDefaultLocation"_s)->isVisible());

    ASSERT_TRUE(QDir().mkpath(tempPath(u"Synced"_s)));
    chosen = tempPath(u"Synced"_s);
    QTest::mouseClick(find<QAbstractButton>(u"moveLibrary"_s), Qt::LeftButton);
    settle();
    // The books go into a folder of their own inside the chosen one, not straight into it.
    const QString moved = tempPath(u"Synced/Vorra Library"_s);
    EXPECT_EQ(m_model->books().store().folder(), moved);
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(moved));
    EXPECT_EQ(business().name, u"Before the move"_s);
    ASSERT_TRUE(find<QWidget>(u"useDefaultLocation"_s)->isVisible());

    // Made after the move, this edit belongs to the moved books alone, which lets the checks below
    // tell the two copies apart.
    changeBusiness([](Business& b) { b.name = u"After the move"_s; });
    QTest::mouseClick(find<QAbstractButton>(u"useDefaultLocation"_s), Qt::LeftButton);
    waitForSave();
    settle();
    EXPECT_EQ(m_model->books().store().folder(), LibraryStore::defaultFolder());
    // The default folder still has its state from the time of the move, while the later name is
    // found on disk in the moved folder, so neither copy has overwritten the other.
    EXPECT_EQ(business().name, u"Before the move"_s);
    EXPECT_EQ(LibraryStore(moved).load()->business.name, u"After the move"_s);
    EXPECT_FALSE(find<QWidget>(u"useDefaultLocation"_s)->isVisible());
}
