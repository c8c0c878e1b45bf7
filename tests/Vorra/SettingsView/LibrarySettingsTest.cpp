#include "SettingsTestSupport.h"

#include "Fields/KField.h"
#include "SettingsView/PathField.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

TEST(PathField, HomeFolderIsWrittenAsTildeAndLongPathsAreCutInTheMiddle)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(PathField::abbreviated(home + u"/Books/Vorra Library"_s), u"~/Books/Vorra Library"_s);
    EXPECT_EQ(PathField::abbreviated(home), u"~"_s);
    EXPECT_EQ(PathField::abbreviated(home + u"stead/x"_s), home + u"stead/x"_s);
    EXPECT_EQ(PathField::abbreviated(u"/srv/books"_s), u"/srv/books"_s);

    TestWindow window;
    auto* field = window.add(new PathField);
    auto* other = window.add(new KField({}, false));
    window.open();
    field->setFixedWidth(160);
    const QString path = u"/srv/a very long folder name/that goes on and on/Vorra Library"_s;
    field->setPath(path);
    QApplication::processEvents();
    EXPECT_TRUE(field->text().startsWith(u"/srv/"_s));
    EXPECT_TRUE(field->text().endsWith(u"Library"_s));
    EXPECT_TRUE(field->text().contains(u'…'));
    // With the focus the whole path shows, to be copied.
    field->setFocus();
    EXPECT_EQ(field->text(), path);
    field->selectAll();
    EXPECT_EQ(field->selectedText(), path);
    other->setFocus();
    EXPECT_NE(field->text(), path);
    EXPECT_TRUE(field->isReadOnly());
}

TEST_F(SettingsTest, LibraryTabShowsTheOpenFolderAndRevealsItsFile)
{
    loadLibrary();
    QStringList revealed;
    m_model->reveal = [&](const QString& path) { revealed.append(path); };
    openSettings(libraryPage);
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(libraryPath()));
    EXPECT_TRUE(find<QWidget>(u"showLibrary"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(u"moveLibrary"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(u"useDefaultLocation"_s)->isVisible());
    QTest::mouseClick(find<QAbstractButton>(u"showLibrary"_s), Qt::LeftButton);
    EXPECT_EQ(revealed, QStringList { QDir(libraryPath()).filePath(u"vorra.json"_s) });
    EXPECT_EQ(find<QAbstractButton>(u"showLibrary"_s)->text(), u"Show in File Manager"_s);

    // The sample books: no move, and the button leaves them.
    EXPECT_EQ(find<QAbstractButton>(u"sampleBooks"_s)->text(), u"Explore Sample Books…"_s);
    m_model->setIsSample(true);
    settle();
    EXPECT_FALSE(find<QWidget>(u"moveLibrary"_s)->isEnabled());
    EXPECT_EQ(find<QAbstractButton>(u"sampleBooks"_s)->text(), u"Leave Sample Books"_s);
}

// "Use Default Location" forgets the moved folder and opens the folder Vorra opens at start-up; an
// edit still waiting for its save is written into the books being left first.
TEST_F(SettingsTest, UseDefaultLocationKeepsAnEditMadeJustBefore)
{
    const QString start = tempPath(u"Start"_s);
    qputenv("VORRA_LIBRARY_DIR", start.toUtf8());
    loadLibrary();
    m_model->saveNow();
    openSettings(libraryPage);
    auto* useDefault = find<QAbstractButton>(u"useDefaultLocation"_s);
    EXPECT_FALSE(useDefault->isVisible());
    // The button follows the preference at each redraw.
    QSettings().setValue(u"libraryPath"_s, libraryPath());
    changeBusiness([](Business&) {});
    ASSERT_TRUE(useDefault->isVisible());

    changeBusiness([](Business& b) { b.name = u"Edited just now"_s; });
    m_scheduler->advance(100);
    QTest::mouseClick(useDefault, Qt::LeftButton);
    waitForSave();
    settle();
    EXPECT_FALSE(QSettings().contains(u"libraryPath"_s));
    EXPECT_EQ(m_model->store().folder(), start);
    EXPECT_EQ(find<PathField>(u"libraryFolder"_s)->path(), PathField::abbreviated(start));
    EXPECT_FALSE(useDefault->isVisible());
    EXPECT_EQ(LibraryStore(libraryPath()).load()->business.name, u"Edited just now"_s);
    EXPECT_NE(business().name, u"Edited just now"_s);
    qunsetenv("VORRA_LIBRARY_DIR");
}
