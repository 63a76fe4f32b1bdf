// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Writers for the file formats the game embeds. Qt's own writers cover JPEG
// and PNG only: the game's bitmaps need an exact BMP layout (24 bits, or 32
// bits with the fourth byte 0), its icons 4-bit and 1-bit palettes with an
// AND mask, and its sounds plain PCM wave files.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <cstdint>
#include <vector>

namespace artgen {

// One image of an icon: the picture (alpha below 128 becomes transparent)
// and the number of palette colours it is stored with, 16 or 2.
struct IconImage
{
    QImage image;
    int colours = 16;
};

// Uncompressed bottom-up BMP, 24 bits per pixel, or 32 with the fourth byte 0.
QByteArray encodeBmp(const QImage &image, int bitsPerPixel);

// An ICO file holding the images in the given order, each reduced to its
// palette and given an AND mask.
QByteArray encodeIco(const QList<IconImage> &images);

// A baseline JPEG.
QByteArray encodeJpeg(const QImage &image, int quality);

// A PNG: RGB, or RGBA where the image has an alpha channel.
QByteArray encodePng(const QImage &image);

// RIFF WAVE, PCM, one channel, 16 bits.
QByteArray encodeWav(const std::vector<std::int16_t> &samples, int sampleRate);

// The image reduced to at most `colours` colours, each pixel mapped to the
// nearest palette entry (median cut over the opaque pixels). Transparent
// pixels keep alpha 0. The palette is returned through `palette`.
QImage quantise(const QImage &image, int colours, QList<QRgb> *palette = nullptr);

} // namespace artgen
