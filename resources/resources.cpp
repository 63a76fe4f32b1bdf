// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "resources/resources.h"

#include "resources/catalogue.h"
#include "resources/photostretch.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QResource>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace res {

namespace {

using catalogue::Entry;
using catalogue::Kind;

const Entry *find(const QString &name)
{
    static const QHash<QString, const Entry *> byName = [] {
        QHash<QString, const Entry *> table;
        for (const Entry &entry : catalogue::entries)
            table.insert(QString::fromLatin1(entry.name), &entry);
        return table;
    }();
    return byName.value(name, nullptr);
}

// Where an entry's file lives in the resource system, ":/art/pandaFace.bmp";
// with a suffix in place of the extension, its copy at twice the size.
QString resourcePath(const Entry &entry, const char *doubleSizeSuffix = nullptr)
{
    return QStringLiteral(":/") + catalogue::folder(entry.kind) + QLatin1String(entry.name)
        + QLatin1String(doubleSizeSuffix ? doubleSizeSuffix : catalogue::extension(entry.kind));
}

// The bytes of that file; none where the build made no such file.
QByteArray fileData(const Entry &entry, const char *doubleSizeSuffix = nullptr)
{
    const QResource resource(resourcePath(entry, doubleSizeSuffix));
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

// Every image of a file of the given format, decoded: one for most files,
// each image of an icon in file order.
QList<QImage> decode(QByteArray bytes, const char *format)
{
    QList<QImage> decoded;
    if (bytes.isEmpty())
        return decoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Every file is of the format its kind says. Told so, the reader asks no
    // other decoder: left to guess, it would load every image plugin there
    // is at the first picture of the splash.
    reader.setAutoDetectImageFormat(false);
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        // The BMP decoder leaves the fourth byte of 32-bit bitmaps out;
        // icons come with alpha from their mask, the 2x drawings from PNG.
        const QImage::Format wanted
            = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        decoded.append(std::move(image).convertToFormat(wanted));
    } while (reader.jumpToNextImage());
    return decoded;
}

// Every image of a picture resource, decoded (see above).
QList<QImage> decode(const Entry &entry)
{
    if (entry.kind == Kind::Sound)
        return {};
    const char *format = entry.kind == Kind::Icon ? "ico" : entry.kind == Kind::Photo ? "jpeg" : "bmp";
    return decode(fileData(entry), format);
}

// The bytes of the program that a picture is shown from where they lie.
struct InPlace
{
    const uchar *bytes = nullptr;
    qsizetype size = 0;
};

// Lets the whole pages of such bytes go from the process's memory. They are
// the program file's, never written: the system keeps them in its file
// cache and maps them again, unchanged, when the picture is next painted.
void letGo(const InPlace &span)
{
#ifdef Q_OS_LINUX
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(span.bytes) + page - 1) / page * page;
    const quintptr end = (quintptr(span.bytes) + quintptr(span.size)) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(span);
#endif
}

// A photograph as the build stretched it over the playfield, at the given
// device pixels (catalogue.h): its pixels where they lie in the program, not
// copied, and `inPlace` set to them; a null image where the build stored no
// such copy.
QImage storedStretch(const Entry &entry, const QSize &pixels, InPlace *inPlace)
{
    const QResource resource(QStringLiteral(":/art/%1@%2x%3%4")
                                 .arg(QLatin1String(entry.name))
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(QLatin1String(catalogue::stretchedExtension)));
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression
        || resource.size() != bytesPerLine * pixels.height())
        return {};
    const uchar *bits = resource.data();
    if (reinterpret_cast<quintptr>(bits) % alignof(quint32) != 0)
        return QImage(bits, pixels.width(), pixels.height(), bytesPerLine, QImage::Format_RGB32).copy();
    // Writable in name only: nothing ever paints on a playfield photograph,
    // and the cache of stretched() keeps a reference to it for good, so Qt
    // copies the pixels of any pixmap handed out before a write to them. The
    // image's own fields (its device pixel ratio) live apart from its pixels.
    *inPlace = { bits, resource.size() };
    return QImage(const_cast<uchar *>(bits), pixels.width(), pixels.height(), bytesPerLine, QImage::Format_RGB32);
}

// A photograph stretched over a box of the given logical size for a device
// pixel ratio. Over the playfield at a ratio of 1, 1.5 or 2 it is the build's
// copy, shown in place; at a ratio between, the copy at the next ratio up
// scaled down. Over any other box, or above 2, it is decoded straight to the box's
// pixels, above a ratio of 1 from its render at twice the size. `inPlace`
// is set where it is shown in place.
QImage stretchedPhoto(const Entry &entry, const QSize &size, qreal devicePixelRatio, InPlace *inPlace)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image;
    if (size == QSize(catalogue::playfieldWidth, catalogue::playfieldHeight)) {
        for (const double stored : catalogue::stretchedRatios) {
            if (devicePixelRatio > stored)
                continue;
            const QSize storedPixels = (QSizeF(size) * stored).toSize();
            if (devicePixelRatio == stored) {
                image = storedStretch(entry, storedPixels, inPlace);
            } else {
                InPlace source;
                image = storedStretch(entry, storedPixels, &source)
                            .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                letGo(source);
            }
            break;
        }
    }
    if (image.isNull()) {
        const bool twice
            = devicePixelRatio > 1.0 && QResource(resourcePath(entry, catalogue::photoDoubleSizeSuffix)).isValid();
        image = catalogue::decodeStretched(fileData(entry, twice ? catalogue::photoDoubleSizeSuffix : nullptr), pixels);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// The picture at twice its size, drawn for high-density screens; a null
// image for photographs and sounds.
QImage decodeDoubleSize(const Entry &entry)
{
    if (!catalogue::hasDoubleSize(entry.kind))
        return {};
    QList<QImage> decoded = decode(fileData(entry, catalogue::doubleSizeSuffix), "png");
    return decoded.isEmpty() ? QImage() : std::move(decoded.first());
}

// The images of an icon, decoded once and kept: an icon serves as a picture
// and as a window icon, and all of them together are a few kilobytes.
const QList<QImage> &iconImages(const Entry &entry)
{
    static QHash<const Entry *, QList<QImage>> cache;
    auto it = cache.find(&entry);
    if (it == cache.end())
        it = cache.insert(&entry, decode(entry));
    return *it;
}

} // namespace

QPixmap picture(const QString &name)
{
    // Bitmaps and photographs are held only here, as pixmaps made from the
    // decoded image without a second copy of its pixels.
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        QPixmap pixmap;
        if (const Entry *entry = find(name)) {
            if (entry->kind == Kind::Icon) {
                const QList<QImage> &all = iconImages(*entry);
                if (!all.isEmpty())
                    pixmap = QPixmap::fromImage(all.first());
            } else if (QList<QImage> all = decode(*entry); !all.isEmpty()) {
                pixmap = QPixmap::fromImage(std::move(all.first()));
            }
        }
        it = cache.insert(name, pixmap);
    }
    return *it;
}

QPixmap picture(const QString &name, qreal devicePixelRatio)
{
    const Entry *entry = find(name);
    if (devicePixelRatio <= 1.0 || !entry || !catalogue::hasDoubleSize(entry->kind))
        return picture(name);
    static QHash<std::pair<QString, qreal>, QPixmap> cache;
    const std::pair key { name, devicePixelRatio };
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage twice = decodeDoubleSize(*entry);
        QPixmap pixmap;
        if (twice.isNull()) {
            pixmap = picture(name);
        } else if (devicePixelRatio == 2.0) {
            pixmap = QPixmap::fromImage(std::move(twice));
            pixmap.setDevicePixelRatio(2.0);
        } else {
            // Any other ratio: the 2x drawing scaled to it, so that every
            // device pixel the picture covers has a pixel of its own.
            const QSize pixels(
                int(std::ceil(entry->width * devicePixelRatio)), int(std::ceil(entry->height * devicePixelRatio)));
            pixmap = QPixmap::fromImage(twice.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(devicePixelRatio);
        }
        it = cache.insert(key, pixmap);
    }
    return *it;
}

QPixmap stretched(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    struct Stretched
    {
        QPixmap pixmap;
        InPlace inPlace;
    };
    static QHash<std::pair<QString, std::pair<QSize, qreal>>, Stretched> cache;
    const std::pair key { name, std::pair { size, devicePixelRatio } };
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
        Stretched made;
        if (const Entry *entry = find(name); entry && entry->kind == Kind::Photo) {
            // At the box's size: the whole photograph is never in memory.
            // On a dense screen from its render at twice the size: a box of
            // 441 x 360 has 882 x 720 pixels there, more than a photograph
            // of 800 x 600.
            made.pixmap = QPixmap::fromImage(stretchedPhoto(*entry, size, devicePixelRatio, &made.inPlace));
        } else {
            made.pixmap
                = picture(name, devicePixelRatio).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        made.pixmap.setDevicePixelRatio(devicePixelRatio);
        it = cache.insert(key, made);
    }
    // One theme window is open at a time, and so one playfield photograph
    // on screen: the pixels of the one shown in place before it go from the
    // process's memory, so that a player who has visited every theme does
    // not keep all five photographs resident. Showing that one again costs
    // the mapping of its pages, not a decode.
    static InPlace shown;
    if (it->inPlace.bytes && it->inPlace.bytes != shown.bytes) {
        if (shown.bytes)
            letGo(shown);
        shown = it->inPlace;
    }
    return it->pixmap;
}

QSize pictureSize(const QString &name)
{
    const Entry *entry = find(name);
    return entry && entry->kind != Kind::Sound ? QSize(entry->width, entry->height) : QSize();
}

namespace {

// A window icon with each size it has. Built once per name by icon(), so
// that no window scales it again.
QIcon makeIcon(const QString &name)
{
    // One pixmap per size: where an icon holds several images of the same
    // size (infoIcon), the first is the one the program shows.
    QIcon result;
    const Entry *entry = find(name);
    if (!entry || entry->kind == Kind::Sound)
        return result;
    if (entry->kind != Kind::Icon) {
        result.addPixmap(picture(name));
        return result;
    }
    QList<QSize> seen;
    for (const QImage &image : iconImages(*entry)) {
        if (seen.contains(image.size()))
            continue;
        seen.append(image.size());
        result.addPixmap(QPixmap::fromImage(image));
    }
    // The first image drawn at twice the size, for title bars and task bars
    // on high-density screens, and from it every size of a window icon the
    // icon lacks: task bars, switchers and docks ask for 16 to 64 pixels
    // and would otherwise blow a small image up.
    QPixmap twice = picture(name, 2.0);
    if (twice.devicePixelRatio() == 2.0) {
        twice.setDevicePixelRatio(1.0);
        if (!seen.contains(twice.size())) {
            seen.append(twice.size());
            result.addPixmap(twice);
        }
        for (const int side : { 16, 32, 48, 64 }) {
            const QSize size(side, side);
            if (seen.contains(size) || size.width() > twice.width())
                continue;
            seen.append(size);
            result.addPixmap(twice.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    return result;
}

} // namespace

QIcon icon(const QString &name)
{
    static QHash<QString, QIcon> built;
    auto it = built.constFind(name);
    if (it == built.cend())
        it = built.insert(name, makeIcon(name));
    return *it;
}

QCursor cursor(const QString &name, qreal devicePixelRatio, HotSpot unit)
{
    QPixmap pixmap = picture(name);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    // The crosshair's centre is the middle of the 1x picture's pixel (w/2, h/2).
    const QPointF centre(pixmap.width() / 2 + 0.5, pixmap.height() / 2 + 0.5);
    const qreal ratio = std::max(devicePixelRatio, 1.0);
    if (ratio > 1.0) {
        // Nearest-neighbour from the 2x drawing: each line stays one solid
        // colour, one or two device pixels wide, and the centre pixel stays
        // where the crosshair's arms meet.
        const QSize pixels(int(std::ceil(pixmap.width() * ratio)), int(std::ceil(pixmap.height() * ratio)));
        const QPixmap twice = picture(name, 2.0);
        pixmap = ratio == twice.devicePixelRatio()
            ? twice
            : twice.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    // In device pixels: the pixel under the centre. In logical pixels: the
    // centre's whole pixel, which the window system scales by the ratio.
    const QPoint hotSpot = unit == HotSpot::DevicePixels
        ? QPoint(int(std::floor(centre.x() * ratio)), int(std::floor(centre.y() * ratio)))
        : QPoint(int(centre.x()), int(centre.y()));
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

QCursor cursor(const QString &name)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return cursor(name, ratio, x11 ? HotSpot::DevicePixels : HotSpot::LogicalPixels);
}

QByteArray rawData(const QString &name)
{
    const Entry *entry = find(name);
    return entry ? fileData(*entry) : QByteArray();
}

QStringList names()
{
    QStringList all;
    for (const Entry &entry : catalogue::entries)
        all.append(QString::fromLatin1(entry.name));
    return all;
}

QList<Name> sounds()
{
    QList<Name> all;
    for (const Entry &entry : catalogue::entries)
        if (entry.kind == Kind::Sound)
            all.append(Name(entry.name, Name::FromCatalogue {}));
    return all;
}

} // namespace res
