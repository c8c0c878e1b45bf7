/*
 * Drives DemoRecorder as a demo script would, with captions, waits, cursor moves, clicks and
 * typing, and finish to write the movie and its JSON files. Tests that complete a recording read
 * those files back. The tests of moves never call start, so their samples carry time 0 and need no
 * window. Targets are given in screen points, or by a name looked up in the shared DemoAnchors
 * map, and are logged as fractions of the region.
 */
#include "Demo/DemoRecorder.h"
#include "Demo/DemoAnchors.h"
#include "support/MovieProbe.h"
#include "support/Patience.h"
#include "support/UpdateFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class DemoRecorderTest : public testing::Test {
protected:
    // Deletes itself and its contents with the fixture, so no test sees another's recording.
    QTemporaryDir m_temporary;
    // Neither level of this path exists beforehand: the recorder has to create both, and to cope
    // with the space in the name.
    QString folder() const { return m_temporary.filePath(u"demo/take 1"_s); }

    static QJsonDocument json(const QString& path) { return QJsonDocument::fromJson(UpdateFixtures::readAll(path)); }

    // A window filled with one colour at (40, 30), 160 × 96.
    static std::unique_ptr<QWidget> colouredWindow(const QColor& colour)
    {
        // The caller owns the window. It must be gone by the end of its test, since
        // WithoutAWindowNothingIsWritten counts on none being on screen.
        auto window = std::make_unique<QWidget>();
        window->setGeometry(40, 30, 160, 96);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, colour);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        window->show();
        // EXPECT rather than ASSERT, which needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kPatientMs));
        return window;
    }

    // Adds up the differences of the three channels, as lossy video shifts colours a little: (200,
    // 30, 40) against (210, 20, 50) gives 30 and passes.
    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    }
};

} // namespace

TEST_F(DemoRecorderTest, SizesTheVideoFromTheRegionAndTheScreen)
{
    // The test screen is 800 × 600 at the origin with one pixel per point; regions off it count as
    // a screen of two pixels per point.
    struct Case {
        QRectF region;
        QSize pixels;
    };
    // Sizes come out even and at most 2560 wide. 3000 × 2000 points are 6000 × 4000 pixels, which
    // scale to 2560 × 1706.67 and give 1706, while 1001 × 601 becomes 1002 × 602.
    const Case cases[] = {
        { { 5000, 0, 1000, 600 }, { 2000, 1200 } },
        { { 5000, 0, 1600, 900 }, { 2560, 1440 } },
        { { 5000, 0, 1440, 900 }, { 2560, 1600 } },
        { { 5000, 0, 3000, 2000 }, { 2560, 1706 } },
        { { 0, 0, 1001, 601 }, { 1002, 602 } },
    };
    for (const Case& test : cases) {
        DemoRecorder recorder(folder(), test.region, 30, { Qt::white });
        EXPECT_EQ(recorder.pixelSize(), test.pixels) << test.region.width();
        EXPECT_EQ(recorder.elapsed(), 0);
    }
    DemoRecorder recorder(folder(), QRectF(10.5, 20.2, 100.2, 50), 30, {});
    // Edges move outward to whole points: left 10.5 to 10 and right 110.7 to 111 give a width of
    // 101, top 20.2 to 20 and bottom 70.2 to 71 a height of 51.
    EXPECT_EQ(recorder.region(), QRectF(10, 20, 101, 51));
    // The cursor starts at the centre of the region as it was given, before rounding: 10.5 + 50.1
    // and 20.2 + 25.
    EXPECT_EQ(recorder.cursor(), QPointF(60.6, 45.2));
}

TEST_F(DemoRecorderTest, RecordsTheApplicationsWindowsIntoAQuickTimeMovie)
{
    const auto window = colouredWindow(QColor(200, 30, 40));
    // The region reaches 40 points above and below the window, where the backdrop shows.
    DemoRecorder recorder(folder(), QRectF(40, -10, 160, 176), 10, { Qt::white, Qt::black });
    recorder.start();
    recorder.caption(u"Drop a receipt"_s);
    recorder.wait(1.0);
    // The frames of its timer, ten a second: nine of them, however many a busy machine let the
    // encoder drop meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&recorder] { return recorder.framesWritten() >= 9; }, kPatientMs));
    recorder.finish(u"First take"_s);

    const MovieProbe movie = MovieProbe::read(QDir(folder()).filePath(u"raw.mov"_s));
    ASSERT_TRUE(movie.opened);
    EXPECT_TRUE(movie.container.startsWith(u"mov"_s));
    EXPECT_EQ(movie.codec, u"h264"_s);
    EXPECT_EQ(QSize(movie.width, movie.height), QSize(160, 176));
    // Compared with the recorder's own count, as the number of frames depends on how busy the
    // machine is.
    EXPECT_EQ(movie.frames, recorder.framesWritten());
    // One pixel per point puts the window on rows 40 to 135 of the 176, so row 88 falls inside it
    // and rows 2 and 173 outside.
    EXPECT_TRUE(near(movie.firstFrame.pixelColor(80, 88), QColor(200, 30, 40))) << "the window";
    EXPECT_TRUE(near(movie.firstFrame.pixelColor(80, 2), Qt::white)) << "the backdrop's top";
    EXPECT_TRUE(near(movie.firstFrame.pixelColor(80, 173), Qt::black)) << "the backdrop's bottom";

    const QJsonObject project = json(QDir(folder()).filePath(u"project.json"_s)).object();
    EXPECT_EQ(project.value(u"name"_s).toString(), u"First take"_s);
    EXPECT_EQ(project.value(u"width"_s).toInt(), 160);
    EXPECT_EQ(project.value(u"height"_s).toInt(), 176);
    // The default of true, like the -1 for cameraOffset below, makes a missing key fail as well.
    EXPECT_FALSE(project.value(u"hasCamera"_s).toBool(true));
    EXPECT_FALSE(project.value(u"hasAudio"_s).toBool(true));
    EXPECT_EQ(project.value(u"cameraOffset"_s).toInt(-1), 0);
    EXPECT_TRUE(project.value(u"settings"_s).toObject().isEmpty());
    EXPECT_TRUE(QDateTime::fromString(project.value(u"created"_s).toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(project.value(u"created"_s).toString().endsWith(u'Z'));

    const QJsonObject events = json(QDir(folder()).filePath(u"events.json"_s)).object();
    const double duration = events.value(u"duration"_s).toDouble();
    EXPECT_EQ(events.value(u"version"_s).toInt(), 1);
    EXPECT_EQ(project.value(u"duration"_s).toDouble(), duration);
    EXPECT_GE(duration, 1.0);
    const QJsonArray cursor = events.value(u"cursor"_s).toArray();
    const QJsonArray captions = json(QDir(folder()).filePath(u"captions.json"_s)).array();
    ASSERT_EQ(cursor.size(), 1);
    ASSERT_EQ(captions.size(), 1) << "the caption still open at the end is kept";
    // A sample is an array of time, x and y. Nothing moved the cursor, so the one sample has it at
    // the region's centre, 0.5 and 0.5.
    EXPECT_GE(cursor[0][0].toDouble(), 0);
    EXPECT_LE(cursor[0][0].toDouble(), captions[0][u"start"_s].toDouble()) << "logged as it started";
    EXPECT_DOUBLE_EQ(cursor[0][1].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(cursor[0][2].toDouble(), 0.5);

    EXPECT_EQ(captions[0][u"text"_s].toString(), u"Drop a receipt"_s);
    EXPECT_LE(captions[0][u"end"_s].toDouble(), duration);
    // Searches the raw bytes because a parsed object no longer tells in which order the file had
    // its keys.
    EXPECT_TRUE(UpdateFixtures::readAll(QDir(folder()).filePath(u"captions.json"_s)).indexOf("\"end\"")
        < UpdateFixtures::readAll(QDir(folder()).filePath(u"captions.json"_s)).indexOf("\"start\""));
}

TEST_F(DemoRecorderTest, WithoutAWindowNothingIsWritten)
{
    DemoRecorder recorder(folder(), QRectF(0, 0, 100, 60), 10, { Qt::white });
    recorder.start();
    recorder.wait(0.2);
    try {
        recorder.finish(u"Nothing"_s);
        ADD_FAILURE() << "finished without frames";
    } catch (const DemoRecorder::Failure& failure) {
        // The 0 shows that finding no window to capture does not count as a failed frame.
        EXPECT_EQ(
            failure.message(), u"No frames were captured (0 failed). Is the window on screen inside the region?"_s);
    }
    // A finish that throws must leave none of these behind.
    for (const QString& file : { u"events.json"_s, u"captions.json"_s, u"project.json"_s })
        EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(file))) << file.toStdString();
}

TEST_F(DemoRecorderTest, GlidesTheCursorInEasedSteps)
{
    DemoRecorder recorder(folder(), QRectF(0, 0, 200, 100), 10, {});
    recorder.move(QPointF(200, 100), 0.5);
    const QList<DemoRecorder::Sample>& log = recorder.cursorLog();
    // Half a second at 10 frames a second makes five steps.
    ASSERT_EQ(log.size(), 5);
    // The glide eases in and out by cubes, from 0.5 to 1. The first step, a fifth of the way, adds
    // 0.5 × 0.032 and gives 0.516; the third, at three fifths, adds 0.5 × 0.744 and gives 0.872.
    EXPECT_NEAR(log[0][1], 0.5 + 0.5 * 4 * 0.2 * 0.2 * 0.2, 1e-12);
    EXPECT_NEAR(log[2][1], 0.5 + 0.5 * (1 - 0.8 * 0.8 * 0.8 / 2), 1e-12);
    EXPECT_EQ(log[4], (DemoRecorder::Sample { 0, 1, 1 }))
        << "on the target, top-left fractions, before the start: time 0";

    recorder.move(QPointF(0, 0), 0);
    EXPECT_EQ(recorder.cursorLog().size(), 6) << "no duration: one step";
    EXPECT_EQ(recorder.cursorLog().last(), (DemoRecorder::Sample { 0, 0, 0 }));
    // Half a frame's time still makes a step. The fractions are not clamped: -20 / 200 is -0.1 and
    // 150 / 100 is 1.5.
    recorder.move(QPointF(-20, 150), 0.05);
    EXPECT_EQ(recorder.cursorLog().last(), (DemoRecorder::Sample { 0, -0.1, 1.5 })) << "outside the region";
}

TEST_F(DemoRecorderTest, MovesToAnchorsAndClicks)
{
    DemoRecorder recorder(folder(), QRectF(0, 0, 200, 100), 10, {});
    // Entered by hand, so the test needs no widget. The map is shared by the whole process, hence
    // a name of its own.
    DemoAnchors::shared().frames.insert(u"demo.target"_s, QRectF(100, 40, 20, 20));
    recorder.click(u"demo.target"_s, 0.1);
    // An anchor stands for the centre of its frame: 100 + 10 and 40 + 10, logged below as 110 /
    // 200 and 50 / 100.
    EXPECT_EQ(recorder.cursor(), QPointF(110, 50));
    ASSERT_EQ(recorder.clicks().size(), 1);
    EXPECT_EQ(recorder.clicks()[0], (DemoRecorder::Sample { 0, 0.55, 0.5 }));

    testing::internal::CaptureStdout();
    QElapsedTimer clock;
    clock.start();
    // A move of twice the tests' patience to a missing anchor is no wait: only one that waited
    // could take this long.
    recorder.move(u"demo.missing"_s, 2.0 * kPatientMs / 1000);
    EXPECT_LT(clock.elapsed(), kPatientMs) << "a missing anchor is no wait";
    clock.start();
    recorder.click(u"demo.missing"_s, 1.0);
    // Unlike the move, a click on a missing anchor still takes its pause and is logged.
    EXPECT_GE(clock.elapsed(), 290);
    // One line comes from the move and one from the click.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "demo: no anchor demo.missing\ndemo: no anchor demo.missing\n");
    EXPECT_EQ(recorder.clicks().size(), 2);
    EXPECT_EQ(recorder.clicks()[1], recorder.clicks()[0]) << "clicked where the cursor was";
}

TEST_F(DemoRecorderTest, TypesCharacterByCharacterAndKeepsLongEnoughCaptions)
{
    DemoRecorder recorder(folder(), QRectF(0, 0, 200, 100), 10, {});
    QStringList typed;
    QElapsedTimer clock;
    clock.start();
    recorder.type(
        u"a b\u0301"_s, [&typed](const QString& text) { typed.append(text); }, 0.05);
    // The callback gets the whole text so far each time, not just the new character.
    EXPECT_EQ(typed, (QStringList { u"a"_s, u"a "_s, u"a b\u0301"_s })) << "a letter with its accent is one character";
    // Three characters at 0.05 seconds make 150 ms, so this bound asks for some pause beyond the
    // plain interval.
    EXPECT_GE(clock.elapsed(), 180);

    // Only captions matter here, but finish throws when no frame was captured, so a window has to
    // stand inside the region.
    const auto window = colouredWindow(Qt::gray);
    recorder.start();
    recorder.caption(u"dropped"_s); // replaced at once, so shorter than a caption is kept
    recorder.caption(u"kept"_s);
    recorder.wait(0.3);
    recorder.clearCaption();
    recorder.caption(u"open at the end, too short"_s);
    // The caption still open is not in this list yet.
    ASSERT_EQ(recorder.captions().size(), 1);
    EXPECT_EQ(recorder.captions()[0].text, u"kept"_s);
    EXPECT_GE(recorder.captions()[0].end - recorder.captions()[0].start, 0.3) << "it lasted the wait";
    recorder.setRegion(QRectF(10.5, 20.2, 100.2, 50.5));
    // A region set during a recording is rounded outward like the constructor's.
    EXPECT_EQ(recorder.region(), QRectF(10, 20, 101, 51));
    recorder.finish(u"Typing"_s);
    // Finish drops the caption that was still open, as it lasted too short a time.
    EXPECT_EQ(json(QDir(folder()).filePath(u"captions.json"_s)).array().size(), 1);
    EXPECT_TRUE(json(QDir(folder()).filePath(u"events.json"_s)).object().value(u"clicks"_s).toArray().isEmpty());
}

TEST_F(DemoRecorderTest, CancellingEndsTheWaits)
{
    DemoRecorder recorder(folder(), QRectF(0, 0, 200, 100), 10, {});
    // This can fire during the move only because the recorder's waits keep the event loop running;
    // a blocking sleep would hold it back until the move was over.
    QTimer::singleShot(50, &recorder, [&recorder] { recorder.cancel(); });
    QElapsedTimer clock;
    clock.start();
    // A move of twice the tests' patience cancelled: only one whose wait went on could take this long.
    recorder.move(QPointF(100, 100), 2.0 * kPatientMs / 1000);
    EXPECT_LT(clock.elapsed(), kPatientMs);
    EXPECT_EQ(recorder.cursor(), QPointF(100, 100)) << "the steps still run";
}
