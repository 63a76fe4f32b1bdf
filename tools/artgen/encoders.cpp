// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "encoders.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// BMP, ICO and WAV all store multi-byte fields little-endian; qToLittleEndian writes that order on
// any host.
void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Rounds a row's bits up to a multiple of 32, since rows are padded to 4 bytes. For example, width
// 5 at 24 bits is 120 bits, giving (151 / 32) · 4 = 16 bytes: 15 of pixels and 1 of padding.
int rowBytes(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// BITMAPINFOHEADER as BMP and ICO use it.
void putInfoHeader(QByteArray &out, int width, int height, int bitsPerPixel, quint32 imageSize, quint32 coloursUsed)
{
    // 40 is this header's own size; then come width, height, one plane, the bit count and no
    // compression.
    putU32(out, 40);
    putU32(out, quint32(width));
    putU32(out, quint32(height));
    putU16(out, 1);
    putU16(out, quint16(bitsPerPixel));
    putU32(out, 0); // BI_RGB
    putU32(out, imageSize);
    putU32(out, 3780); // 96 dots per inch
    putU32(out, 3780);
    // Zero colours used means the full count for the bit depth.
    putU32(out, coloursUsed);
    putU32(out, 0);
}

// A box of colours for median cut: the pixels it holds and their bounds.
struct ColourBox
{
    std::vector<QRgb> colours;
    // lo and hi start at opposite extremes so the first colour sets both; the result is the
    // channel's range within the box.
    int spread(int channel) const
    {
        int lo = 255, hi = 0;
        for (QRgb c : colours) {
            const int v = channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    }
    // Only a strictly larger spread replaces the current best, so ties go to red, then green, then
    // blue.
    int widestChannel() const
    {
        int best = 0;
        for (int ch = 1; ch < 3; ++ch)
            if (spread(ch) > spread(best))
                best = ch;
        return best;
    }
    // The box's colours keep their duplicates, so frequent colours weigh more in this average.
    QRgb mean() const
    {
        double r = 0, g = 0, b = 0;
        for (QRgb c : colours) {
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
        const double n = double(colours.size());
        return qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
    }
};

QList<QRgb> medianCut(std::vector<QRgb> pixels, int colours)
{
    // If the image has no more distinct colours than allowed, they become the palette exactly, in
    // sorted order, with no averaging.
    std::vector<QRgb> distinct = pixels;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (int(distinct.size()) <= colours)
        return QList<QRgb>(distinct.begin(), distinct.end());

    std::vector<ColourBox> boxes { ColourBox { std::move(pixels) } };
    while (int(boxes.size()) < colours) {
        // Split the box with the largest spread times population.
        auto worst = std::max_element(boxes.begin(), boxes.end(), [](const ColourBox &a, const ColourBox &b) {
            return double(a.spread(a.widestChannel())) * std::sqrt(double(a.colours.size()))
                < double(b.spread(b.widestChannel())) * std::sqrt(double(b.colours.size()));
        });
        // When even the top score has zero spread, every box holds a single colour, so the palette
        // stops short of the requested count.
        if (worst->spread(worst->widestChannel()) == 0)
            break;
        const int ch = worst->widestChannel();
        auto key = [ch](QRgb c) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
        std::sort(worst->colours.begin(), worst->colours.end(), [&](QRgb a, QRgb b) { return key(a) < key(b); });
        // A box with nonzero spread holds at least two pixels, so splitting at size / 2 leaves
        // both halves non-empty and mean() never sees an empty box.
        const auto middle = worst->colours.begin() + std::ptrdiff_t(worst->colours.size() / 2);
        ColourBox upper { std::vector<QRgb>(middle, worst->colours.end()) };
        worst->colours.erase(middle, worst->colours.end());
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette;
    for (const ColourBox &box : boxes)
        palette.append(box.mean());
    return palette;
}

int nearest(const QList<QRgb> &palette, QRgb c)
{
    // Weighted squared distance, with green counted most and blue least. Ties keep the lower
    // index, and an empty palette yields 0.
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]);
        const long dg = qGreen(c) - qGreen(palette[i]);
        const long db = qBlue(c) - qBlue(palette[i]);
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

QByteArray encodeBmp(const QImage &source, int bitsPerPixel)
{
    Q_ASSERT(bitsPerPixel == 24 || bitsPerPixel == 32);
    // Converting to RGB32 drops any alpha before writing.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int stride = rowBytes(image.width(), bitsPerPixel);
    const quint32 imageSize = quint32(stride * image.height());

    QByteArray out;
    out.append("BM", 2);
    // The 14-byte file header plus the 40-byte info header put the pixels at offset 54.
    putU32(out, 14 + 40 + imageSize);
    putU32(out, 0);
    putU32(out, 14 + 40);
    putInfoHeader(out, image.width(), image.height(), bitsPerPixel, imageSize, 0);
    // Rows are written bottom-up in blue, green, red order. At 24 bits, width 2 gives 6 bytes of
    // pixels plus 2 zero bytes to reach the stride of 8.
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < image.width(); ++x) {
            row.append(char(qBlue(line[x])));
            row.append(char(qGreen(line[x])));
            row.append(char(qRed(line[x])));
            if (bitsPerPixel == 32)
                row.append('\0');
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        out.append(row);
    }
    return out;
}

QImage quantise(const QImage &source, int colours, QList<QRgb> *paletteOut)
{
    // Pixels with alpha of at least 128 count as opaque and have their alpha forced to 255. The
    // rest become fully transparent zero.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> opaque;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= 128)
                opaque.push_back(line[x] | 0xff000000u);
    }
    // An image with no opaque pixels gets a one-entry black palette.
    QList<QRgb> palette = opaque.empty() ? QList<QRgb> { qRgb(0, 0, 0) } : medianCut(opaque, colours);

    QImage result(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 ? palette[nearest(palette, in[x] | 0xff000000u)] : 0u;
    }
    if (paletteOut)
        *paletteOut = palette;
    return result;
}

QByteArray encodeIco(const QList<IconImage> &images)
{
    QList<QByteArray> bodies;
    for (const IconImage &entry : images) {
        Q_ASSERT(entry.colours == 16 || entry.colours == 2);
        const int bits = entry.colours == 16 ? 4 : 1;
        QList<QRgb> palette;
        const QImage image = quantise(entry.image, entry.colours, &palette);
        // The palette is padded with black up to 16 or 2 entries, so every index the header
        // promises exists.
        while (palette.size() < entry.colours)
            palette.append(qRgb(0, 0, 0));
        const int w = image.width(), h = image.height();
        const int xorStride = rowBytes(w, bits), andStride = rowBytes(w, 1);

        QByteArray body;
        // The height is doubled because the body holds the colour bitmap followed by a 1-bit mask
        // of the same size.
        putInfoHeader(body, w, 2 * h, bits, quint32((xorStride + andStride) * h), 0);
        for (QRgb c : palette) {
            body.append(char(qBlue(c)));
            body.append(char(qGreen(c)));
            body.append(char(qRed(c)));
            body.append('\0');
        }
        QByteArray xorBits, andBits;
        for (int y = h - 1; y >= 0; --y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            QByteArray xorRow(xorStride, '\0'), andRow(andStride, '\0');
            for (int x = 0; x < w; ++x) {
                const bool transparent = qAlpha(line[x]) == 0;
                // Transparent pixels are palette index 0 under a set mask
                // bit; index 0 is black in every palette that has black.
                const int index = transparent ? nearest(palette, qRgb(0, 0, 0)) : nearest(palette, line[x]);
                if (bits == 4)
                    xorRow[x / 2] = char(xorRow[x / 2] | (x % 2 ? index : index << 4));
                else
                    xorRow[x / 8] = char(xorRow[x / 8] | (index << (7 - x % 8)));
                if (transparent)
                    andRow[x / 8] = char(andRow[x / 8] | (1 << (7 - x % 8)));
            }
            xorBits.append(xorRow);
            andBits.append(andRow);
        }
        body.append(xorBits);
        body.append(andBits);
        bodies.append(body);
    }

    QByteArray out;
    putU16(out, 0);
    putU16(out, 1);
    putU16(out, quint16(images.size()));
    // The directory is a 6-byte header plus 16 bytes per image, with the bodies after it in the
    // same order. With two images, the first body starts at 38.
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        const IconImage &entry = images[i];
        // A size of 256 or more is stored as 0.
        out.append(char(entry.image.width() >= 256 ? 0 : entry.image.width()));
        out.append(char(entry.image.height() >= 256 ? 0 : entry.image.height()));
        out.append(char(entry.colours));
        out.append('\0');
        putU16(out, 1);
        putU16(out, entry.colours == 16 ? 4 : 1);
        putU32(out, quint32(bodies[i].size()));
        putU32(out, offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray &body : bodies)
        out.append(body);
    return out;
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    // Returns an empty array if the writer fails. Progressive and optimised output are switched
    // off.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return {};
    return out;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Alpha is kept only when the source has an alpha channel.
    const QImage plain = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // for PNG: the strongest compression, still lossless
    if (!writer.write(plain))
        return {};
    return out;
}

QByteArray encodeWav(const std::vector<std::int16_t> &samples, int sampleRate)
{
    // The header is 44 bytes, and the RIFF size counts everything after its first 8 bytes, hence
    // 36 + data. For mono 16-bit audio the byte rate is rate · 2 and each frame is 2 bytes.
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.append("RIFF", 4);
    putU32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, quint32(sampleRate));
    putU32(out, quint32(sampleRate * 2));
    putU16(out, 2);
    putU16(out, 16);
    out.append("data", 4);
    putU32(out, dataBytes);
    for (std::int16_t s : samples)
        putU16(out, quint16(s));
    return out;
}

} // namespace artgen
