/*
 * Puts the model into the states that raise banners, then reads the banners back from the widgets:
 * which are up and in what order, their words and colours, and what their buttons do. Save errors
 * are made through the file system, so they reach the window by the model's own path. ClampedText
 * is checked apart from the fixture, in a window of its own.
 */
#include "ShellTestSupport.h"

#include "Pieces/VorraButton.h"
#include "RootView/Banner.h"
#include "RootView/ClampedText.h"
#include "Theme/Typo.h"
#include "Vorra/WidgetTesting.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

class BannerTest : public ShellTest {
protected:
    // The next save fails: the library file's place is taken by a folder.
    void breakSaving()
    {
        // The name has to be free first: mkpath makes no folder where a file stands.
        QFile::remove(libraryFile());
        ASSERT_TRUE(QDir().mkpath(libraryFile()));
    }
    void mendSaving() { ASSERT_TRUE(QDir(libraryFile()).removeRecursively()); }

    // Leaves the error set and the folder in place, so mendSaving has to come before the library
    // file is written or opened again.
    void failSave()
    {
        m_model->saveNow(); // a library file to break
        breakSaving();
        // Changed after the good save, so the books differ from the file when the second save is
        // tried.
        m_model->books().changeLib([](Library& lib) { lib.business.name = u"Studio"_s; });
        m_model->saveNow();
        ASSERT_TRUE(m_model->books().saveError());
    }

    // Each banner is named by its button's text, in the order the area gives, so one comparison
    // checks both which are up and how they are stacked.
    QStringList shown()
    {
        settle();
        QStringList texts;
        for (Banner* banner : child<BannerArea>(&root(), u"banners"_s)->shown())
            texts.append(child<VorraButton>(banner, u"bannerButton"_s)->text());
        return texts;
    }
};

} // namespace

TEST_F(BannerTest, FollowTheSampleBooksAndTheErrors)
{
    EXPECT_EQ(shown(), QStringList());
    EXPECT_TRUE(child<BannerArea>(&root(), u"banners"_s)->isHidden());

    m_model->books().setIsSample(true);
    EXPECT_EQ(shown(), QStringList { u"Start my own books"_s });
    Banner* sample = child<Banner>(&root(), u"banner.sample"_s);
    EXPECT_EQ(sample->symbol(), u"sparkles"_s);
    EXPECT_EQ(sample->tint(), Theme::coin);
    EXPECT_EQ(sample->text(), u"You’re looking at sample books for a made-up studio. Nothing here is real."_s);

    // The sample banner first, the save error under it.
    failSave();
    // The outer parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(shown(), (QStringList { u"Start my own books"_s, u"Try Again"_s }));
    Banner* error = child<Banner>(&root(), u"banner.error"_s);
    EXPECT_EQ(error->text(), *m_model->books().saveError());
    EXPECT_EQ(error->tint(), Theme::brick);
    EXPECT_EQ(error->symbol(), u"exclamationmark.triangle"_s);

    // "Try Again" writes at once; a good save takes the banner away.
    mendSaving();
    child<VorraButton>(error, u"bannerButton"_s)->click();
    EXPECT_FALSE(m_model->books().saveError());
    // With the sample flag off too, an empty list proves that both banners are gone.
    m_model->books().setIsSample(false);
    EXPECT_EQ(shown(), QStringList());
}

TEST_F(BannerTest, TheLoadErrorWinsOverTheSaveErrorAndShowsTheLibrary)
{
    failSave();
    mendSaving();
    QFile damaged(libraryFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ not json");
    damaged.close();
    m_model->load();
    ASSERT_TRUE(m_model->books().loadError());
    ASSERT_TRUE(m_model->books().saveError()); // still set: nothing was saved since

    EXPECT_EQ(shown(), QStringList { u"Show Library"_s });
    Banner* error = child<Banner>(&root(), u"banner.error"_s);
    EXPECT_EQ(
        error->text(), *m_model->books().loadError() + u" Nothing can be changed until Vorra can read its books."_s);
    // The click runs this function directly, so it may write to a local of the test.
    QString revealed;
    m_model->reveal = [&](const QString& path) { revealed = path; };
    child<VorraButton>(error, u"bannerButton"_s)->click();
    EXPECT_EQ(revealed, m_model->books().store().folder());
}

TEST(ClampedText, WrapsALongMessageToTwoLinesAtMost)
{
    TestWindow window;
    auto* text = window.add(new ClampedText(Theme::Typo::small(), Theme::ink, 2));
    window.open();
    text->resize(300, 100);
    text->setText(u"Short."_s);
    EXPECT_EQ(text->shownLines(), QStringList { u"Short."_s });
    QString longer;
    // 40 times 38 characters is 1520, far more than two lines of 300 pixels hold.
    for (int i = 0; i < 40; ++i)
        longer += u"The library file could not be written "_s;
    text->setText(longer);
    const QStringList lines = text->shownLines();
    // Fatal, since the next line reads the second entry.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(u"…"_s));
    EXPECT_EQ(text->heightForWidth(300), 2 * QFontMetrics(Theme::Typo::small()).lineSpacing());
}

TEST_F(BannerTest, DrawnOnItsTintInBothAppearances)
{
    m_model->books().setIsSample(true);
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        // The new window is built in the other look, while the model keeps its sample flag.
        m_root.reset();
        Banner* sample = child<Banner>(&root(appearance), u"banner.sample"_s);
        settle();
        QColor tint = Theme::color(Theme::coin, appearance);
        tint.setAlphaF(0.1f);
        EXPECT_COLOR(pixelAt(sample, QPoint(4, 4)), over(tint, Theme::color(Theme::paper, appearance)));
    }
}
