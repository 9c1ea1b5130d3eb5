/*
 * Encodes an opaque picture as a PNG and writes it straight to a device. After the signature,
 * writeOpaquePng sends IHDR, an optional pHYs, the IDAT chunks and IEND in that order, and the
 * chunk writer gives each of them its length and CRC. Rows are filtered one at a time and fed to a
 * single deflate stream, whose output buffer goes out as an IDAT chunk whenever it is full. The
 * first failed write ends the work with false, and the device may then already hold the beginning
 * of a PNG.
 */
#include "mnpngwriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <array>

#include <zlib.h>

namespace {

// Built on the first call and shared afterwards. Entry 128 shows the inner loop: seven shifts
// bring it to 1, and the eighth step finds the low bit set and leaves 0xedb88320.
const std::array<quint32, 256> &pngWriterCrcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

// Continues a running CRC without the inversions at start and end, which are the caller's, so type
// and data can be fed in two calls. Size 0 returns crc unchanged.
quint32 pngWriterCrc(quint32 crc, const char *data, qsizetype size)
{
    const std::array<quint32, 256> &table = pngWriterCrcTable();
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xff] ^ (crc >> 8);
    return crc;
}

bool writePngWriterChunk(QIODevice &device, const char *type, const char *data, qsizetype size)
{
    char length[4];
    qToBigEndian(quint32(size), length);
    // The CRC covers the four type characters and the data, while the length field counts the data
    // alone.
    quint32 crc = pngWriterCrc(0xffffffffu, type, 4);
    crc = pngWriterCrc(crc, data, size) ^ 0xffffffffu;
    char check[4];
    qToBigEndian(crc, check);
    // The && chain keeps the order on the device and stops at the first short write. Empty data is
    // skipped, which lets IEND pass a null pointer.
    return device.write(length, 4) == 4 && device.write(type, 4) == 4
            && (size == 0 || device.write(data, size) == size) && device.write(check, 4) == 4;
}

} // namespace

bool writeOpaquePng(const QImage &image, QIODevice &device)
{
    if (image.isNull() || image.hasAlphaChannel())
        return false;
    const QImage rgb = image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // One filter byte and three colour bytes a pixel: a width of 4096 gives 12289.
    const qsizetype rowBytes = 1 + qsizetype(width) * 3;

    char header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, one filter byte a row
    header[12] = 0; // not interlaced
    static const char signature[8] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
    if (device.write(signature, 8) != 8 || !writePngWriterChunk(device, "IHDR", header, 13))
        return false;
    // pHYs has to come before the first IDAT chunk.
    if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0) {
        char resolution[9];
        qToBigEndian(quint32(rgb.dotsPerMeterX()), resolution);
        qToBigEndian(quint32(rgb.dotsPerMeterY()), resolution + 4);
        resolution[8] = 1; // per metre
        if (!writePngWriterChunk(device, "pHYs", resolution, 9))
            return false;
    }

    // Row by row into one deflate stream cut into IDAT chunks: nothing the
    // size of the picture is held besides the picture itself.
    z_stream stream {};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    // Declared only after deflateInit has succeeded, so each return below frees zlib's state.
    struct StreamEnd
    {
        z_stream &stream;
        ~StreamEnd() { deflateEnd(&stream); }
    } streamEnd { stream };
    QByteArray row(rowBytes, Qt::Uninitialized);
    QByteArray packed(256 * 1024, Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    // With Z_NO_FLUSH this returns once the row is consumed, though zlib may still hold output;
    // with Z_FINISH it goes on until the stream has ended. Z_BUF_ERROR only means no progress was
    // possible, so it is not treated as a failure.
    const auto pack = [&](int flush) {
        for (;;) {
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return false;
            if (stream.avail_out == 0 || (flush == Z_FINISH && result == Z_STREAM_END)) {
                const qsizetype used = packed.size() - stream.avail_out;
                if (used > 0 && !writePngWriterChunk(device, "IDAT", packed.constData(), used))
                    return false;
                stream.next_out = reinterpret_cast<Bytef *>(packed.data());
                stream.avail_out = uInt(packed.size());
                if (result == Z_STREAM_END)
                    return true;
                continue;
            }
            if (flush != Z_FINISH && stream.avail_in == 0)
                return true;
        }
    };
    for (int y = 0; y < height; ++y) {
        // The filter "Sub": a pixel less its left neighbour, which turns the
        // plan's flat areas into runs of zeros.
        auto *out = reinterpret_cast<uchar *>(row.data());
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        *out++ = 1;
        uchar r0 = 0, g0 = 0, b0 = 0;
        for (int x = 0; x < width; ++x) {
            const uchar r = uchar(qRed(line[x]));
            const uchar g = uchar(qGreen(line[x]));
            const uchar b = uchar(qBlue(line[x]));
            // Differences wrap modulo 256: red values 200, 200, 10 are stored as 200, 0, 66.
            out[0] = uchar(r - r0);
            out[1] = uchar(g - g0);
            out[2] = uchar(b - b0);
            out += 3;
            r0 = r;
            g0 = g;
            b0 = b;
        }
        // The next round can overwrite the row buffer because pack returns true only when zlib has
        // taken it all.
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = uInt(rowBytes);
        if (!pack(Z_NO_FLUSH))
            return false;
    }
    return pack(Z_FINISH) && writePngWriterChunk(device, "IEND", nullptr, 0);
}
