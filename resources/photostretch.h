// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// How a playfield photograph is stretched over a box: decoded straight to the
// box's device pixels and smoothly scaled, from its JPEG bytes. The art
// generator stretches every photograph over the playfield this way when the
// program is built, and the game does it at run time for any other box, so
// that both give the very same pixels.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

namespace res::catalogue {

inline QImage decodeStretched(QByteArray jpeg, const QSize &pixels)
{
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Told the format, the reader asks no other decoder: left to guess, it
    // would load every image plugin there is.
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(pixels);
    reader.setQuality(100);
    const QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace res::catalogue
