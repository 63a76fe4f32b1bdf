// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "bench/decodes.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

QStringList &decoded()
{
    static QStringList lines;
    return lines;
}

QStringList &scaled()
{
    static QStringList lines;
    return lines;
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

namespace bench {

QStringList decodedPictures()
{
    return decoded();
}

QStringList scaledPictures()
{
    return scaled();
}

} // namespace bench

// The wrapped member functions, spelled as the free functions the linker
// sees: the object pointer is the first argument (after the hidden result
// pointer, in the same place for both).
extern "C" {
QImage __real__ZN12QImageReader4readEv(QImageReader *reader);
QPixmap __real__ZNK7QPixmap6scaledERK5QSizeN2Qt15AspectRatioModeENS3_18TransformationModeE(
    const QPixmap *pixmap, const QSize &size, Qt::AspectRatioMode aspect, Qt::TransformationMode mode);

QImage __wrap__ZN12QImageReader4readEv(QImageReader *reader)
{
    QImage image = __real__ZN12QImageReader4readEv(reader);
    if (!image.isNull())
        decoded() << QString::fromLatin1(reader->format()) + QLatin1Char(' ') + sizeText(image.size());
    return image;
}

QPixmap __wrap__ZNK7QPixmap6scaledERK5QSizeN2Qt15AspectRatioModeENS3_18TransformationModeE(
    const QPixmap *pixmap, const QSize &size, Qt::AspectRatioMode aspect, Qt::TransformationMode mode)
{
    scaled() << sizeText(pixmap->size()) + QStringLiteral(" -> ") + sizeText(size);
    return __real__ZNK7QPixmap6scaledERK5QSizeN2Qt15AspectRatioModeENS3_18TransformationModeE(
        pixmap, size, aspect, mode);
}
}
