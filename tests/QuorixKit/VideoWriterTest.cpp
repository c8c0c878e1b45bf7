#include "Demo/VideoWriter.h"
#include "support/MovieProbe.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page of small dark marks in lines, like text, moved up by `offset` pixels.
QImage textPage(QSize size, int offset)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    std::minstd_rand random(7);
    for (int line = 0; line * 14 - offset < size.height() + 14; ++line) {
        for (int x = 8; x < size.width() - 8; x += 7) {
            const int width = 2 + int(random() % 5);
            const int height = 4 + int(random() % 6);
            if (random() % 6 != 0)
                painter.fillRect(x, line * 14 - offset + (10 - height), width, height, QColor(40, 40, 40));
        }
    }
    return image;
}

} // namespace

TEST(VideoWriter, BudgetsBitsForTheFrameRateItIsGiven)
{
    // Two seconds of text scrolling at 30 frames a second, at the recorder's rate of eight bits a
    // pixel a second.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"raw.mov"_s);
    const QSize size(640, 400);
    const int fps = 30;
    const qint64 bitRate = qint64(size.width()) * size.height() * 8;
    {
        VideoWriter writer(path, size, fps, bitRate);
        ASSERT_TRUE(writer.startWriting());
        for (int frame = 0; frame < 2 * fps; ++frame) {
            while (!writer.isReadyForMoreMediaData())
                std::this_thread::yield();
            ASSERT_TRUE(writer.append(textPage(size, frame * 3), double(frame) / fps));
        }
        writer.finishWriting();
        ASSERT_EQ(writer.status(), VideoWriter::Status::completed) << writer.errorDescription().toStdString();
    }
    const MovieProbe movie = MovieProbe::read(path);
    ASSERT_TRUE(movie.opened);
    // At 30 frames a second this size needs level 3; a budget made for 600 frames a second tags the
    // stream level 5.1 and spends a tenth of the bits.
    EXPECT_LE(movie.level, 40);
    const double rate = double(movie.bytes) * 8 / movie.duration;
    EXPECT_GT(rate, 0.3 * double(bitRate));
    EXPECT_LT(rate, 1.5 * double(bitRate));
    const double perFrame = double(bitRate) / fps / 8;
    EXPECT_GT(double(movie.firstKeyFrameBytes), 2 * perFrame) << "the first picture is sharp at once";
    EXPECT_LT(double(movie.firstKeyFrameBytes), 20 * perFrame);
}
