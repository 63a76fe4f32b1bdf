#include "resources/resources.h"

#include "resources/catalogue.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QResource>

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

QString resourcePath(const Entry &entry)
{
    return QStringLiteral(":/") + catalogue::folder(entry.kind) + QLatin1String(entry.name) +
           catalogue::extension(entry.kind);
}

// Every image of a picture resource, decoded: one for bitmaps and
// photographs, each image of an icon in file order.
const QList<QImage> &images(const QString &name)
{
    static QHash<QString, QList<QImage>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;

    QList<QImage> decoded;
    const Entry *entry = find(name);
    if (entry && entry->kind != Kind::Sound) {
        QByteArray bytes = rawData(name);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const char *format = entry->kind == Kind::Icon ? "ico" : entry->kind == Kind::Photo ? "jpeg" : "bmp";
        QImageReader reader(&buffer, format);
        do {
            const QImage image = reader.read();
            if (image.isNull())
                break;
            // The BMP decoder leaves the fourth byte of 32-bit bitmaps out;
            // icons come with alpha from their mask.
            decoded.append(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                                   : image.convertToFormat(QImage::Format_RGB32));
        } while (reader.jumpToNextImage());
    }
    return *cache.insert(name, decoded);
}

} // namespace

const QPixmap &picture(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const QList<QImage> &all = images(name);
        it = cache.insert(name, all.isEmpty() ? QPixmap() : QPixmap::fromImage(all.first()));
    }
    return *it;
}

QSize pictureSize(const QString &name)
{
    const Entry *entry = find(name);
    return entry && entry->kind != Kind::Sound ? QSize(entry->width, entry->height) : QSize();
}

QIcon icon(const QString &name)
{
    // One pixmap per size: where an icon holds several images of the same
    // size (infoIcon), the first is the one the program shows.
    QIcon result;
    QList<QSize> seen;
    for (const QImage &image : images(name)) {
        if (seen.contains(image.size()))
            continue;
        seen.append(image.size());
        result.addPixmap(QPixmap::fromImage(image));
    }
    return result;
}

QCursor cursor(const QString &name)
{
    QPixmap pixmap = picture(name);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    // The hot spot is the crosshair's centre, in device-independent pixels.
    const QPoint hotSpot(pixmap.width() / 2, pixmap.height() / 2);
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const QSize scaled = (QSizeF(pixmap.size()) * ratio).toSize();
        pixmap = pixmap.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

QUrl soundUrl(const QString &name)
{
    const Entry *entry = find(name);
    if (!entry || entry->kind != Kind::Sound)
        return {};
    return QUrl(QStringLiteral("qrc") + resourcePath(*entry));
}

QByteArray rawData(const QString &name)
{
    const Entry *entry = find(name);
    if (!entry)
        return {};
    const QResource resource(resourcePath(*entry));
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

QStringList names()
{
    QStringList all;
    for (const Entry &entry : catalogue::entries)
        all.append(QString::fromLatin1(entry.name));
    return all;
}

} // namespace res
