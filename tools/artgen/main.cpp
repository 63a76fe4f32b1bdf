// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// artgen: draws every picture and synthesises every sound of the game into
// an output folder, in the formats the game embeds. The playfield
// photographs are the renders of their 3-D scenes (tools/scenes), taken from
// the folder given with --renders: <name>.jpg, and <name>@2x.jpg for screens
// of device pixel ratio 2. With --sheet it instead lays the generated files
// out on contact sheets for looking at them.
//
//   artgen --renders <folder> <output folder> [name ...]
//   artgen --sheet <output folder> <sheet file prefix>

#include "art.h"
#include "resources/catalogue.h"
#include "resources/photostretch.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <thread>
#include <vector>

using namespace artgen;
using res::catalogue::Kind;

namespace {

QByteArray encode(const res::catalogue::Entry &entry, const Art &art)
{
    switch (entry.kind) {
    case Kind::Icon:
        return encodeIco(art.images);
    case Kind::Bitmap24:
        return encodeBmp(art.images.value(0).image, 24);
    case Kind::Bitmap32:
        return encodeBmp(art.images.value(0).image, 32);
    case Kind::Photo:
        return encodeJpeg(art.images.value(0).image, 88);
    case Kind::Sound:
        return encodeWav(art.samples, sampleRate);
    }
    return {};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool hasSize(const res::catalogue::Entry &entry, const Art &art, int ratio)
{
    const QSize size = art.images.value(0).image.size(), expected = QSize(entry.width, entry.height) * ratio;
    if (size != expected) {
        std::fprintf(stderr, "artgen: %s at %dx is %dx%d, not %dx%d\n", entry.name, ratio, size.width(), size.height(),
            expected.width(), expected.height());
        return false;
    }
    return true;
}

// Writes a rendered photograph from its render and the render at twice the
// size (`render` is the path without ".jpg"), each as the catalogue's JPEG,
// and the photograph stretched over the playfield at each ratio of
// res::catalogue::stretchedRatios, as raw pixels: from the first JPEG at 1,
// from the second above.
bool takeRender(const res::catalogue::Entry &entry, const QString &render, const QString &stem)
{
    QByteArray jpegs[2];
    for (const int ratio : { 1, 2 }) {
        const QString from = render + (ratio == 1 ? ".jpg" : "@2x.jpg");
        QImage image(from);
        if (image.isNull()) {
            std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(from));
            return false;
        }
        // Pixels only: Qt reads a ratio into a name ending in "@2x".
        image.setDevicePixelRatio(1);
        const QString to
            = stem + (ratio == 1 ? res::catalogue::extension(entry.kind) : res::catalogue::photoDoubleSizeSuffix);
        jpegs[ratio - 1] = encode(entry, picture(image));
        if (!hasSize(entry, picture(image), ratio) || !writeFile(to, jpegs[ratio - 1]))
            return false;
    }
    for (const double ratio : res::catalogue::stretchedRatios) {
        const QSize pixels = (QSizeF(res::catalogue::playfieldWidth, res::catalogue::playfieldHeight) * ratio).toSize();
        const QImage stretched = res::catalogue::decodeStretched(jpegs[ratio > 1 ? 1 : 0], pixels);
        const QString raw = QString("%1@%2x%3%4")
                                .arg(stem)
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(res::catalogue::stretchedExtension);
        if (stretched.size() != pixels || stretched.format() != QImage::Format_RGB32
            || !writeFile(
                raw, QByteArray(reinterpret_cast<const char *>(stretched.constBits()), stretched.sizeInBytes())))
            return false;
    }
    return true;
}

// Draws one entry and writes its file, and for bitmaps and icons the copy
// at twice the size; a photograph comes from its render in `renders`.
// Reports what went wrong.
bool make(const res::catalogue::Entry &entry, const Registry &registry, const QString &outDir, const QString &renders)
{
    const QString name = QString::fromLatin1(entry.name);
    const QString stem = outDir + '/' + res::catalogue::folder(entry.kind) + name;
    if (entry.kind == Kind::Photo)
        return takeRender(entry, renders + '/' + name, stem);
    const auto maker = registry.find(name);
    if (maker == registry.end()) {
        std::fprintf(stderr, "artgen: nothing draws %s\n", entry.name);
        return false;
    }
    const Art art = maker->second(1);
    if (entry.kind != Kind::Sound && !hasSize(entry, art, 1))
        return false;
    if (!writeFile(stem + res::catalogue::extension(entry.kind), encode(entry, art)))
        return false;
    if (!res::catalogue::hasDoubleSize(entry.kind))
        return true;
    const Art twice = maker->second(2);
    return hasSize(entry, twice, 2)
        && writeFile(stem + res::catalogue::doubleSizeSuffix, encodePng(twice.images.value(0).image));
}

bool generate(const QString &outDir, const QString &renders, const QStringList &only)
{
    Registry registry;
    addIcons(registry);
    addHoles(registry);
    addComputerArt(registry);
    addJungleArt(registry);
    addFishArt(registry);
    addHorrorArt(registry);
    addSmileyArt(registry);
    addLettering(registry, renders);
    addSounds(registry);

    // Every file is independent of the others: draw them on all cores.
    std::vector<const res::catalogue::Entry *> todo;
    for (const auto &entry : res::catalogue::entries)
        if (only.isEmpty() || only.contains(QString::fromLatin1(entry.name)))
            todo.push_back(&entry);
    std::atomic<size_t> next { 0 };
    std::atomic<bool> ok { true };
    auto worker = [&] {
        for (size_t i = next++; i < todo.size(); i = next++)
            if (!make(*todo[i], registry, outDir, renders))
                ok = false;
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread &t : threads)
        t.join();
    return ok;
}

// One labelled cell of a contact sheet.
struct Cell
{
    QString label;
    QList<QImage> images;
};

// Each image of a cell at its own size and, for a `scale` above 1, once
// more enlarged that many times.
QImage sheet(const QList<Cell> &cells, int scale, int columns)
{
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    const int pad = 8, labelHeight = 16;
    QList<QSize> sizes;
    for (const Cell &c : cells) {
        int w = 0, h = 0;
        for (const QImage &i : c.images) {
            w += i.width() + (scale > 1 ? i.width() * scale + 2 * pad : 0) + pad;
            h = std::max(h, i.height() * scale);
        }
        sizes.append(QSize(std::max(w, 120), h + labelHeight));
    }
    // Lay out in rows of `columns` cells.
    QList<QRect> places;
    int x = pad, y = pad, rowHeight = 0, width = 0, column = 0;
    for (const QSize &s : sizes) {
        if (column == columns) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
            column = 0;
        }
        places.append(QRect(QPoint(x, y), s));
        x += s.width() + pad;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, s.height());
        ++column;
    }
    QImage out(width, y + rowHeight + pad, QImage::Format_RGB32);
    out.fill(QColor(96, 104, 112));
    QPainter p(&out);
    p.setFont(font);
    for (int i = 0; i < cells.size(); ++i) {
        const QRect r = places[i];
        p.setPen(Qt::white);
        p.drawText(r.left(), r.top() + 12, cells[i].label);
        int cx = r.left();
        for (const QImage &img : cells[i].images) {
            // Checks behind the pictures show transparent parts.
            auto checks = [&](const QRect &area) {
                for (int yy = area.top(); yy <= area.bottom(); yy += 4)
                    for (int xx = area.left(); xx <= area.right(); xx += 4)
                        p.fillRect(QRect(xx, yy, 4, 4).intersected(area),
                            ((xx / 4 + yy / 4) % 2) ? QColor(200, 200, 200) : QColor(150, 150, 150));
            };
            const QRect one(cx, r.top() + labelHeight, img.width(), img.height());
            checks(one);
            p.drawImage(one.topLeft(), img);
            cx += img.width() + pad;
            if (scale == 1)
                continue;
            const QRect big(cx, r.top() + labelHeight, img.width() * scale, img.height() * scale);
            checks(big);
            p.drawImage(big.topLeft(), img.scaled(big.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
            cx += big.width() + 2 * pad;
        }
    }
    return out;
}

// Every image of a generated file, in file order; none if it cannot be read.
QList<QImage> readImages(const QString &path)
{
    QImageReader reader(path);
    QList<QImage> images;
    do {
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(path));
            return {};
        }
        // Pixels only: Qt reads a ratio into a name ending in "@2x".
        image.setDevicePixelRatio(1);
        images.append(image);
    } while (reader.jumpToNextImage());
    return images;
}

bool contactSheets(const QString &outDir, const QString &prefix)
{
    QList<Cell> small, large, photos, small2x, large2x;
    for (const auto &entry : res::catalogue::entries) {
        if (entry.kind == Kind::Sound)
            continue;
        const QString stem = outDir + '/' + res::catalogue::folder(entry.kind) + entry.name;
        Cell cell { QString::fromLatin1(entry.name), readImages(stem + res::catalogue::extension(entry.kind)) };
        if (cell.images.isEmpty())
            return false;
        if (res::catalogue::hasDoubleSize(entry.kind)) {
            // The 1x picture blown up pixel for pixel, as a screen of ratio
            // 2 would show it without the copy, beside the 2x drawing.
            const QList<QImage> twice = readImages(stem + res::catalogue::doubleSizeSuffix);
            if (twice.isEmpty())
                return false;
            const QImage &one = cell.images.first();
            Cell pair { cell.label,
                { one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation), twice.first() } };
            (entry.width <= 33 ? small2x : large2x).append(pair);
        }
        if (entry.kind == Kind::Photo) {
            // As the playfield shows it: stretched to 441 x 360.
            cell.images = { cell.images[0].scaled(441, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) };
            photos.append(cell);
        } else if (entry.width <= 33) {
            small.append(cell);
        } else {
            large.append(cell);
        }
    }
    // The small pictures on one sheet; the larger ones, at 4x too, a few
    // to a sheet so that each stays a size one can look at.
    bool ok = sheet(small, 4, 6).save(prefix + "-small.png") && sheet(photos, 2, 1).save(prefix + "-photos.png");
    QStringList written { prefix + "-small.png", prefix + "-photos.png" };
    for (int page = 0; page * 3 < large.size(); ++page) {
        const QString file = QString("%1-large%2.png").arg(prefix).arg(page + 1);
        ok = ok && sheet(large.mid(page * 3, 3), 4, 1).save(file);
        written.append(file);
    }
    // The 2x drawings, each beside its 1x picture at the same size.
    ok = ok && sheet(small2x, 2, 4).save(prefix + "-2x-small.png");
    written.append(prefix + "-2x-small.png");
    for (int page = 0; page * 4 < large2x.size(); ++page) {
        const QString file = QString("%1-2x-large%2.png").arg(prefix).arg(page + 1);
        ok = ok && sheet(large2x.mid(page * 4, 4), 1, 1).save(file);
        written.append(file);
    }
    if (ok)
        std::printf("contact sheets: %s\n", qPrintable(written.join(", ")));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--sheet")
        return contactSheets(args[1], args[2]) ? 0 : 1;
    QString renders;
    if (args.size() >= 2 && args[0] == "--renders") {
        args.removeFirst();
        renders = args.takeFirst();
    }
    if (renders.isEmpty() || args.isEmpty()) {
        std::fprintf(
            stderr, "usage: artgen --renders <folder> <output folder> [name ...] | --sheet <folder> <prefix>\n");
        return 2;
    }
    // The small print of some pictures is drawn in these families (Debian:
    // fonts-dejavu-core, fonts-liberation2); without them fontconfig
    // substitutes others.
    for (const char *family : { "DejaVu Sans", "Liberation Sans", "Liberation Mono" })
        if (!QFontDatabase::hasFamily(family))
            std::fprintf(stderr, "artgen: font family %s is missing; the lettering will look different\n", family);
    bool faces = true;
    for (const LetteringFace &face : letteringFaces())
        if (!QFontDatabase::styles(QString::fromLatin1(face.family)).contains(QString::fromLatin1(face.style))) {
            std::fprintf(stderr, "artgen: the lettering needs the face %s %s (Debian package %s)\n", face.family,
                face.style, face.package);
            faces = false;
        }
    if (!faces)
        return 1;
    const QString outDir = args.takeFirst();
    return generate(outDir, renders, args) ? 0 : 1;
}
