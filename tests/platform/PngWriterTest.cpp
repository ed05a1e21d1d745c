#include "platform/PngWriter.h"

#include "tests/CoreSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

using testing_support::freshDir;

namespace {

// A picture of random colours: every byte of every row is unlike the row above.
QImage noise(int width, int height, QImage::Format format, quint32 seed) {
    QImage image(width, height, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// The data of the file's IDAT chunks inflated by zlib, which also checks the
// stream's Adler-32; empty when the stream is damaged or holds more than
// `size` bytes.
QByteArray inflatedImageData(const QByteArray& file, quint32 size) {
    QByteArray stream;
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const auto length = qFromBigEndian<quint32>(file.constData() + at);
        if (file.mid(at + 4, 4) == "IDAT") stream += file.mid(at + 8, length);
        at += 12 + length;
    }
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(size, sized.data());
    return qUncompress(sized + stream);
}

QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

} // namespace

TEST(PngWriter, OpaquePicturesComeBackPixelForPixel) {
    const struct {
        int width, height;
        QImage::Format format;
    } cases[] = {
        {1, 1, QImage::Format_RGB32},    {3, 2, QImage::Format_ARGB32_Premultiplied},
        {257, 13, QImage::Format_RGB32}, {64, 40, QImage::Format_RGB888},
        {31, 7, QImage::Format_ARGB32},
    };
    quint32 seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        const QImage picture = noise(c.width, c.height, c.format, seed++);
        const QByteArray bytes = png::encode(picture);
        ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        // A filter byte and three bytes a pixel on each row.
        const int rowsBytes = c.height * (1 + 3 * c.width);
        EXPECT_EQ(inflatedImageData(bytes, rowsBytes).size(), rowsBytes);
        const QImage back = decode(bytes);
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_FALSE(back.hasAlphaChannel()); // RGB, no alpha for an opaque picture
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
                  picture.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(PngWriter, RunsOfEveryLength) {
    // Rows of one pixel repeated after a first pixel of their own, the second
    // row the same as the first (all zero once filtered). Over the widths the
    // runs, three or four bytes a pixel, exceed the longest match (258 bytes)
    // by every remainder they can.
    for (int width = 2; width <= 200; ++width) {
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " opaque " << opaque);
            QImage picture(width, 2, QImage::Format_ARGB32);
            picture.fill(QColor(9, 8, 7, opaque ? 255 : 200));
            picture.setPixelColor(0, 0, QColor(1, 2, 3));
            picture.setPixelColor(0, 1, QColor(1, 2, 3));
            const QByteArray bytes = png::encode(picture);
            const int rowsBytes = 2 * (1 + (opaque ? 3 : 4) * width);
            ASSERT_EQ(inflatedImageData(bytes, rowsBytes).size(), rowsBytes);
            ASSERT_EQ(decode(bytes).convertToFormat(QImage::Format_ARGB32), picture);
        }
    }
}

TEST(PngWriter, TransparencyIsKept) {
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    picture.setPixelColor(1, 1, QColor(200, 100, 50, 128));
    picture.setPixelColor(4, 3, QColor(0, 0, 0, 0));
    // The same picture premultiplied gives the same file colours (up to the
    // rounding of premultiplying).
    for (const QImage& p :
         {picture, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
        const QImage back = decode(png::encode(p)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), picture.size());
        EXPECT_EQ(back.pixelColor(0, 0), QColor(10, 20, 30, 255));
        EXPECT_EQ(back.pixelColor(1, 1).alpha(), 128);
        EXPECT_NEAR(back.pixelColor(1, 1).red(), 200, 1);
        EXPECT_EQ(back.pixelColor(4, 3).alpha(), 0);
    }
}

TEST(PngWriter, ChartLikePicturesCompressAndFilesAreWritten) {
    // White with a few lines: the kind of picture a chart is.
    QImage picture(800, 500, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    for (int y = 0; y < 500; y += 50)
        for (int x = 0; x < 800; ++x)
            picture.setPixel(x, y, 0xFF800000u);
    const QString dir = freshDir("png");
    const QString path = QDir(dir).filePath("chart.png");
    ASSERT_TRUE(png::write(picture, path));
    EXPECT_LT(QFileInfo(path).size(), 800 * 500 * 3 / 20);
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));

    EXPECT_FALSE(png::write(QImage(), QDir(dir).filePath("null.png")));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath("null.png")));
    EXPECT_FALSE(png::write(picture, QDir(dir).filePath("no such folder/chart.png")));
}
