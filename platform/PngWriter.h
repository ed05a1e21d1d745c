#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// PNG files written for speed. A chart picture is mostly runs of a few
// colours: with each row filtered against the row above and deflated at the
// fastest level it compresses almost as well as at the default level, in a
// fraction of the time the general writer takes (which tries every filter on
// every row).
//
// Keep this encoder: every library measured on the graph page took longer.
// ISA-L took 1.2-1.5 times its time (another library, for nothing gained);
// no other came within 4 times: zlib and libpng at level 1 with the Up
// filter 4-6x, libdeflate 5-7x, Qt's own PNG writer 21-27x. The tests read
// every file it writes back with Qt's reader and compare the pixels
// (PngWriterTest, and the chart's PNG export).
namespace png {

// The picture as the bytes of a PNG file: 8-bit RGB, or RGBA when any pixel
// is not opaque (colours then not premultiplied). Empty for a null picture.
QByteArray encode(const QImage& image);

// Writes the picture as a PNG file; false when it is null or the file cannot
// be written.
bool write(const QImage& image, const QString& fileName);

} // namespace png
