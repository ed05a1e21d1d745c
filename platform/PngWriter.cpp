#include "platform/PngWriter.h"

#include <QFile>

#include <array>
#include <cstring>
#include <vector>

namespace png {

namespace {

// ---- checksums

// CRC-32 four bytes at a time ("slicing by four").
const std::array<std::array<quint32, 256>, 4>& crcTables() {
    static const auto tables = [] {
        std::array<std::array<quint32, 256>, 4> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (quint32 n = 0; n < 256; ++n)
            for (int k = 1; k < 4; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    return tables;
}

quint32 crc32(const char* data, qsizetype size, quint32 crc = 0xFFFFFFFFu) {
    const auto& t = crcTables();
    const auto* p = reinterpret_cast<const quint8*>(data);
    for (; size >= 4; size -= 4, p += 4) {
        crc ^= quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        crc =
            t[3][crc & 0xFF] ^ t[2][(crc >> 8) & 0xFF] ^ t[1][(crc >> 16) & 0xFF] ^ t[0][crc >> 24];
    }
    for (; size > 0; --size, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The zlib stream's Adler-32 of the uncompressed bytes, kept as they are
// written. A run of zero bytes, most of a filtered chart, costs one step.
class Adler32 {
public:
    void add(uchar byte) {
        m_a += byte;
        m_b += m_a;
        if (++m_pending == kMaxPending) reduce();
    }
    void add(const uchar* data, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i)
            add(data[i]);
    }
    void addZeros(qsizetype count) {
        reduce();
        m_b = static_cast<quint32>((m_b + quint64(count % kBase) * m_a) % kBase);
    }
    quint32 value() {
        reduce();
        return (m_b << 16) | m_a;
    }

private:
    void reduce() {
        m_a %= kBase;
        m_b %= kBase;
        m_pending = 0;
    }
    static constexpr quint32 kBase = 65521;
    static constexpr int kMaxPending = 5552; // the most bytes before m_b could overflow
    quint32 m_a = 1;
    quint32 m_b = 0;
    int m_pending = 0;
};

// ---- deflate with the fixed Huffman codes

// Bits go out least significant first; Huffman codes are stored reversed so
// that they too can be written that way.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    ~BitWriter() { drain(); }
    void put(quint32 bits, int count) {
        m_bits |= quint64(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            for (int k = 0; k < 4; ++k)
                m_buffer[m_used++] = static_cast<char>((m_bits >> (8 * k)) & 0xFF);
            m_bits >>= 32;
            m_count -= 32;
            if (m_used + 4 > kBuffer) drain();
        }
    }
    void finish() {
        while (m_count > 0) {
            m_buffer[m_used++] = static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
            if (m_used == kBuffer) drain();
        }
        m_count = 0;
        drain();
    }

private:
    void drain() {
        m_out.append(m_buffer, m_used);
        m_used = 0;
    }
    static constexpr int kBuffer = 4096;
    QByteArray& m_out;
    quint64 m_bits = 0;
    int m_count = 0;
    char m_buffer[kBuffer];
    int m_used = 0;
};

quint32 reversed(quint32 code, int length) {
    quint32 r = 0;
    for (int i = 0; i < length; ++i)
        r |= ((code >> i) & 1u) << (length - 1 - i);
    return r;
}

struct Code {
    quint16 bits;
    quint8 length;
};

// Literal/length symbols 0..287 of the fixed code.
const std::array<Code, 288>& fixedCodes() {
    static const std::array<Code, 288> codes = [] {
        std::array<Code, 288> c{};
        for (int s = 0; s < 288; ++s) {
            int length, base, first;
            if (s < 144)
                length = 8, base = 0x30, first = 0;
            else if (s < 256)
                length = 9, base = 0x190, first = 144;
            else if (s < 280)
                length = 7, base = 0, first = 256;
            else
                length = 8, base = 0xC0, first = 280;
            c[s] = {static_cast<quint16>(reversed(base + s - first, length)),
                    static_cast<quint8>(length)};
        }
        return c;
    }();
    return codes;
}

// The symbol and extra bits of each match length 3..258.
struct LengthCode {
    quint16 symbol;
    quint8 extraBits;
    quint8 extra;
};
const std::array<LengthCode, 259>& lengthCodes() {
    static const std::array<LengthCode, 259> codes = [] {
        static const int base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::array<LengthCode, 259> c{};
        for (int length = 3; length <= 258; ++length) {
            int k = 28;
            while (base[k] > length)
                --k;
            c[length] = {static_cast<quint16>(257 + k), static_cast<quint8>(extra[k]),
                         static_cast<quint8>(length - base[k])};
        }
        return c;
    }();
    return codes;
}

// Filtered rows as one deflate block of the fixed code. A pixel equal to the
// pixel before it extends a run, sent as matches at the distance of one pixel:
// the zeros the Up filter leaves wherever a row repeats the row above it, and
// the flat colours of a chart, become a few matches a row; everything else
// goes as literals.
class Deflater {
public:
    Deflater(QByteArray& out, int pixelBytes)
        : m_bits(out), m_codes(fixedCodes()), m_lengths(lengthCodes()), m_pixelBytes(pixelBytes),
          m_distanceCode(reversed(static_cast<quint32>(pixelBytes - 1), 5)) {
        m_bits.put(1, 1); // last block
        m_bits.put(1, 2); // fixed Huffman codes
    }

    void literal(uchar byte) {
        symbol(byte);
        m_adler.add(byte);
    }

    // A row of filtered pixels, each with its bytes in file order (red,
    // green, blue, then alpha) from the lowest byte up.
    void row(const quint32* pixels, int count) {
        int x = 0;
        while (x < count) {
            if (x > 0 && pixels[x] == pixels[x - 1]) {
                int end = x + 1;
                while (end < count && pixels[end] == pixels[x])
                    ++end;
                run(pixels[x], end - x);
                x = end;
            } else {
                bytes(pixels[x]);
                ++x;
            }
        }
    }

    quint32 finish() {
        symbol(256);
        m_bits.finish();
        return m_adler.value();
    }

private:
    void symbol(int s) {
        const Code& c = m_codes[static_cast<size_t>(s)];
        m_bits.put(c.bits, c.length);
    }

    void bytes(quint32 pixel) {
        for (int k = 0; k < m_pixelBytes; ++k)
            literal(static_cast<uchar>(pixel >> (8 * k)));
    }

    // `count` more of the pixel just sent.
    void run(quint32 pixel, int count) {
        qsizetype length = qsizetype(count) * m_pixelBytes;
        if (pixel == 0) {
            m_adler.addZeros(length);
        } else {
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < m_pixelBytes; ++k)
                    m_adler.add(static_cast<uchar>(pixel >> (8 * k)));
        }
        while (length > 0) {
            // Pieces of 3 to 258 bytes, never leaving a piece shorter than 3.
            qsizetype piece = std::min<qsizetype>(length, 258);
            if (length - piece > 0 && length - piece < 3) piece = length - 3;
            const LengthCode& lc = m_lengths[static_cast<size_t>(piece)];
            symbol(lc.symbol);
            if (lc.extraBits) m_bits.put(lc.extra, lc.extraBits);
            m_bits.put(m_distanceCode, 5);
            length -= piece;
        }
    }

    BitWriter m_bits;
    const std::array<Code, 288>& m_codes;
    const std::array<LengthCode, 259>& m_lengths;
    Adler32 m_adler;
    int m_pixelBytes;
    quint32 m_distanceCode;
};

// Each byte of a less the same byte of b, modulo 256 (no borrow between
// bytes).
inline quint32 bytewiseDifference(quint32 a, quint32 b) {
    return ((a | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((a ^ ~b) & 0x80808080u);
}

// ---- the file

void appendBigEndian(QByteArray& out, quint32 value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// Length, type, data and the CRC of type and data, around data already in
// `file` from `start` on.
void closeChunk(QByteArray& file, qsizetype start) {
    const qsizetype length = file.size() - start - 8;
    const char* type = file.constData() + start + 4;
    const quint32 crc = crc32(type, length + 4) ^ 0xFFFFFFFFu;
    char* head = file.data() + start;
    for (int k = 0; k < 4; ++k)
        head[k] = static_cast<char>(static_cast<quint32>(length) >> (24 - 8 * k));
    appendBigEndian(file, crc);
}

qsizetype openChunk(QByteArray& file, const char* type) {
    const qsizetype start = file.size();
    file.append(4, '\0'); // the length, once known
    file.append(type, 4);
    return start;
}

bool isOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x)
            all &= line[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

} // namespace

QByteArray encode(const QImage& picture) {
    if (picture.isNull()) return {};
    // 32-bit pixels to read from: opaque ones as they are, others with their
    // colours no longer premultiplied.
    QImage image = picture;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    const bool opaque = isOpaque(image);
    if (!opaque && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);

    const int width = image.width();
    const int height = image.height();
    const int channels = opaque ? 3 : 4;

    QByteArray file;
    file.reserve(qsizetype(height) * 64 + 4096);
    file.append("\x89PNG\r\n\x1a\n", 8);
    qsizetype chunk = openChunk(file, "IHDR");
    appendBigEndian(file, static_cast<quint32>(width));
    appendBigEndian(file, static_cast<quint32>(height));
    // 8 bits, RGB or RGBA, deflate, filtered by rows, not interlaced.
    const char kind[5] = {8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0};
    file.append(kind, 5);
    closeChunk(file, chunk);

    chunk = openChunk(file, "IDAT");
    file.append("\x78\x01", 2); // zlib: deflate, 32K window, fastest
    Deflater deflater(file, channels);
    // Each row: filter type 2 (Up), then every byte less the byte above it.
    const std::vector<QRgb> none(static_cast<size_t>(width), 0);
    std::vector<quint32> filtered(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* above =
            y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : none.data();
        deflater.literal(2);
        for (int x = 0; x < width; ++x) {
            // QRgb holds blue in its lowest byte: the file wants red first.
            const quint32 d = bytewiseDifference(line[x], above[x]);
            const quint32 rgb = ((d >> 16) & 0xFF) | (d & 0xFF00) | ((d & 0xFF) << 16);
            filtered[size_t(x)] = opaque ? rgb : rgb | (d & 0xFF000000u);
        }
        deflater.row(filtered.data(), width);
    }
    appendBigEndian(file, deflater.finish());
    closeChunk(file, chunk);

    chunk = openChunk(file, "IEND");
    closeChunk(file, chunk);
    return file;
}

bool write(const QImage& image, const QString& fileName) {
    const QByteArray bytes = encode(image);
    if (bytes.isEmpty()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace png
