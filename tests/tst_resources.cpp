// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The embedded pictures and sounds against the game's catalogue: names,
// formats and sizes read from the files' own headers, the sounds' samples,
// and what the game gets from them (shared pictures, transparent icons,
// crosshair cursors, the sharper drawings for high-density screens), and
// the playfield photographs taken from the committed renders of their scenes.

#include "resources/catalogue.h"
#include "resources/resources.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {

quint16 u16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 u32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}
qint32 i32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<qint32>(data.constData() + at);
}

// The samples of a wave file, after checking that it is plain PCM, mono,
// 16 bits at 22050 samples per second.
QList<qint16> waveSamples(const QByteArray &wav)
{
    [&] {
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(qsizetype(u32(wav, 4)) + 8, wav.size());
        QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    }();
    QList<qint16> samples;
    bool sawFormat = false;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = u32(wav, at + 4);
        if (id == "fmt ") {
            sawFormat = true;
            if (u16(wav, at + 8) != 1 || u16(wav, at + 10) != 1 || u32(wav, at + 12) != 22050
                || u32(wav, at + 16) != 44100 || u16(wav, at + 20) != 2 || u16(wav, at + 22) != 16)
                return {};
        } else if (id == "data" && sawFormat) {
            for (quint32 i = 0; i + 1 < size; i += 2)
                samples.append(qint16(u16(wav, at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

double rms(const QList<qint16> &samples, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

int zeroCrossings(const QList<qint16> &samples, qsizetype from, qsizetype count)
{
    int n = 0;
    for (qsizetype i = from + 1; i < from + count; ++i)
        n += (samples[i - 1] < 0) != (samples[i] < 0);
    return n;
}

QImage pictureImage(const QString &name)
{
    return res::picture(name).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A pixmap's own pixels, whatever its device pixel ratio.
QImage pixels(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// How far apart two pictures of one size look: drawn over black and over
// white (so that transparency counts too), the larger mean absolute
// difference of their colour channels, in levels of 255.
double meanDifference(const QImage &a, const QImage &b)
{
    double worst = 0;
    for (const QColor ground : { QColor(Qt::black), QColor(Qt::white) }) {
        auto over = [&](const QImage &image) {
            QImage out(image.size(), QImage::Format_RGB32);
            out.fill(ground);
            QPainter(&out).drawImage(0, 0, image);
            return out;
        };
        const QImage x = over(a), y = over(b);
        double sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        worst = std::max(worst, sum / (3.0 * x.width() * x.height()));
    }
    return worst;
}

// The share of 2 x 2 pixel blocks that are not one colour: none in a
// picture merely blown up from its 1x pixels.
double finerBlocks(const QImage &image)
{
    int finer = 0, blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            finer += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
            ++blocks;
        }
    return double(finer) / blocks;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyNameOnce();
    void catalogueEntry_data();
    void catalogueEntry();
    void groundColour_data();
    void groundColour();
    void markerDiffersInRimOnly();
    void evenMargins_data();
    void evenMargins();
    void holeReadsOnItsGround_data();
    void holeReadsOnItsGround();
    void waveFormat_data();
    void waveFormat();
    void launchIsStartOfSplash();
    void shotDecaysAndFalls();
    void pictureIsDecodedOnce();
    void iconShowsWhatLiesBehind_data();
    void iconShowsWhatLiesBehind();
    void iconHoldsEachSize();
    void cursorHotSpotAtCrosshairCentre_data();
    void cursorHotSpotAtCrosshairCentre();
    void cursorAtEveryRatio_data();
    void cursorAtEveryRatio();
    void sharperDrawing_data();
    void sharperDrawing();
    void onlyBitmapsAndIconsAreRedrawn();
    void stretchedOncePerBox();
    void renderedPhotograph_data();
    void renderedPhotograph();
};

void TestResources::everyNameOnce()
{
    const QStringList expected = { "bulletHoleIcon", "redCrosshairCursor", "magentaCrosshairCursor", "testPatternIcon",
        "smileyIcon", "arrowIcon", "infoIcon", "holeOnWhite", "holeOnGreen", "holeOnBlue", "holeOnBlueMarker",
        "holeOnDarkGreen", "holeOnBlack", "holeOnOrange", "wormDocument", "grinningComputer", "colourMonitor",
        "computerMouse", "duckSmashesComputer", "circuitBoardBackground", "pandaFace", "snarlingBear", "lemurFace",
        "shotPanda", "jungleBackground", "fishLeft", "fishRight", "coolShark", "aquarium", "hookedFish",
        "spottedFishShot", "coralReefBackground", "skull", "ghost", "lightningBolt", "gravestoneHand", "skullPattern",
        "libraryBackground", "smileyOnBlack", "laughingSmiley", "sketchedFace", "smileyPattern", "stationBackground",
        "titleLogo", "titleLogoShot", "monogramArt", "startWordArt", "fischWordArt", "dschungelWordArt",
        "computerWordArt", "horrorWordArt", "smileyWordArt", "splashSound", "launchSound", "loudspeakerPicture" };
    QStringList names = res::names();
    QCOMPARE(names.size(), expected.size());
    names.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(names, sortedExpected);
    QVERIFY(res::rawData("noSuchPicture").isEmpty());
    QVERIFY(res::picture("noSuchPicture").isNull());
}

// Each picture's file, read through its own header: the format, the pixel
// size and bit depth; for icons every image with its palette and AND mask.
void TestResources::catalogueEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Bits per pixel of each image, in file order (one entry but for icons).
    QTest::addColumn<QList<int>>("bits");

    const QSize sprite(32, 33), icon(32, 32);
    auto bmp = [&](const char *name, QSize size, int bits = 24) {
        QTest::newRow(name) << QString(name) << QByteArray("bmp") << size << QList<int> { bits };
    };
    auto ico = [&](const char *name, QList<int> bits = { 4 }) {
        QTest::newRow(name) << QString(name) << QByteArray("ico") << icon << bits;
    };
    auto jpeg = [&](const char *name, QSize size) {
        QTest::newRow(name) << QString(name) << QByteArray("jpeg") << size << QList<int> { 24 };
    };

    ico("bulletHoleIcon");
    ico("redCrosshairCursor");
    ico("magentaCrosshairCursor");
    ico("testPatternIcon");
    ico("smileyIcon");
    ico("arrowIcon", { 4, 4 });
    ico("infoIcon", { 4, 1, 4 });
    for (const char *hole : { "holeOnWhite", "holeOnGreen", "holeOnBlue", "holeOnBlueMarker", "holeOnDarkGreen",
             "holeOnBlack", "holeOnOrange" })
        bmp(hole, sprite);
    bmp("wormDocument", sprite, 32);
    bmp("grinningComputer", sprite, 32);
    bmp("pandaFace", sprite, 32);
    for (const char *name : { "colourMonitor", "computerMouse", "snarlingBear", "lemurFace", "fishLeft", "fishRight",
             "coolShark", "aquarium", "skull", "ghost", "lightningBolt", "gravestoneHand", "smileyOnBlack",
             "laughingSmiley", "sketchedFace" })
        bmp(name, sprite);
    bmp("duckSmashesComputer", { 314, 247 });
    bmp("shotPanda", { 133, 140 });
    bmp("hookedFish", { 180, 172 });
    bmp("spottedFishShot", { 157, 140 });
    bmp("skullPattern", { 254, 197 });
    bmp("smileyPattern", { 253, 198 });
    bmp("titleLogo", { 254, 153 });
    bmp("titleLogoShot", { 254, 153 });
    bmp("monogramArt", { 100, 90 });
    bmp("startWordArt", { 134, 78 });
    bmp("fischWordArt", { 115, 80 });
    bmp("dschungelWordArt", { 211, 76 });
    bmp("computerWordArt", { 262, 69 });
    bmp("horrorWordArt", { 129, 82 });
    bmp("smileyWordArt", { 182, 119 });
    bmp("loudspeakerPicture", { 32, 32 });
    jpeg("circuitBoardBackground", { 800, 600 });
    jpeg("jungleBackground", { 1024, 768 });
    jpeg("coralReefBackground", { 1024, 768 });
    jpeg("libraryBackground", { 800, 600 });
    jpeg("stationBackground", { 800, 600 });
}

void TestResources::catalogueEntry()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QList<int>, bits);

    const QByteArray data = res::rawData(name);
    QVERIFY(data.size() > 32);

    if (format == "bmp") {
        QCOMPARE(data.left(2), QByteArray("BM"));
        QCOMPARE(qsizetype(u32(data, 2)), data.size());
        const quint32 pixels = u32(data, 10);
        QCOMPARE(u32(data, 14), 40u); // BITMAPINFOHEADER
        QCOMPARE(QSize(i32(data, 18), std::abs(i32(data, 22))), size);
        QCOMPARE(int(u16(data, 28)), bits[0]);
        QCOMPARE(u32(data, 30), 0u); // uncompressed
        const int stride = (size.width() * bits[0] + 31) / 32 * 4;
        QCOMPARE(qsizetype(pixels) + stride * size.height(), data.size());
        if (bits[0] == 32)
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    QCOMPARE(data[pixels + y * stride + 4 * x + 3], '\0');
    } else if (format == "ico") {
        QCOMPARE(u16(data, 0), quint16(0));
        QCOMPARE(u16(data, 2), quint16(1));
        QCOMPARE(int(u16(data, 4)), bits.size());
        for (int i = 0; i < bits.size(); ++i) {
            const qsizetype entry = 6 + 16 * i;
            const int w = quint8(data[entry]), h = quint8(data[entry + 1]);
            // arrowIcon's second image is the small one.
            const QSize expected = (name == "arrowIcon" && i == 1) ? QSize(16, 16) : size;
            QCOMPARE(QSize(w, h), expected);
            QCOMPARE(int(quint8(data[entry + 2])), 1 << bits[i]);
            const quint32 length = u32(data, entry + 8), offset = u32(data, entry + 12);
            QVERIFY(qsizetype(offset) + length <= data.size());
            QCOMPARE(u32(data, offset), 40u);
            QCOMPARE(i32(data, offset + 4), w);
            QCOMPARE(i32(data, offset + 8), 2 * h); // colour image and AND mask
            QCOMPARE(int(u16(data, offset + 14)), bits[i]);
            QCOMPARE(u32(data, offset + 16), 0u);
            const int colourStride = (w * bits[i] + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
            QCOMPARE(length, quint32(40 + 4 * (1 << bits[i]) + (colourStride + maskStride) * h));
        }
    } else {
        QCOMPARE(data.left(2), QByteArray("\xFF\xD8"));
        // Walk the markers up to the frame header: baseline (SOF0) only.
        qsizetype at = 2;
        while (at + 4 < data.size() && quint8(data[at + 1]) != 0xC0) {
            const quint8 marker = quint8(data[at + 1]);
            QVERIFY2(marker < 0xC1 || marker > 0xCF || marker == 0xC4 || marker == 0xCC, "not baseline");
            at += 2 + qFromBigEndian<quint16>(data.constData() + at + 2);
        }
        QVERIFY(at + 9 < data.size());
        QCOMPARE(QSize(qFromBigEndian<quint16>(data.constData() + at + 7),
                     qFromBigEndian<quint16>(data.constData() + at + 5)),
            size);
        QCOMPARE(int(quint8(data[at + 9])), 3); // colour
    }

    QCOMPARE(res::pictureSize(name), size);
    QCOMPARE(res::picture(name).size(), size);
}

// Bitmaps have no transparency: their square ground is part of the picture.
// Targets and hit markers stand on the theme's target colour, chooser
// pictures on light grey.
void TestResources::groundColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("ground");
    const QList<std::pair<const char *, QRgb>> rows = {
        { "holeOnWhite", 0xFFFFFF },
        { "holeOnGreen", 0x00FF00 },
        { "holeOnBlue", 0x0000FF },
        { "holeOnBlueMarker", 0x0000FF },
        { "holeOnDarkGreen", 0x008000 },
        { "holeOnBlack", 0x000000 },
        { "holeOnOrange", 0xFF8000 },
        { "wormDocument", 0xFF8000 },
        { "grinningComputer", 0xFF8000 },
        { "fishLeft", 0x0000FF },
        { "fishRight", 0x0000FF },
        { "skull", 0x000000 },
        { "ghost", 0x000000 },
        { "smileyOnBlack", 0x000000 },
        { "colourMonitor", 0xC0C0C0 },
        { "computerMouse", 0xC0C0C0 },
        { "snarlingBear", 0xC0C0C0 },
        { "lemurFace", 0xC0C0C0 },
        { "coolShark", 0xC0C0C0 },
        { "aquarium", 0xC0C0C0 },
        { "lightningBolt", 0xC0C0C0 },
        { "laughingSmiley", 0xC0C0C0 },
        { "sketchedFace", 0xC0C0C0 },
    };
    for (const auto &[name, rgb] : rows)
        QTest::newRow(name) << QString(name) << QColor(rgb);
}

void TestResources::groundColour()
{
    QFETCH(QString, name);
    QFETCH(QColor, ground);
    const QImage image = pictureImage(name);
    const int right = image.width() - 1, bottom = image.height() - 1;
    for (const QPoint corner : { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) })
        QCOMPARE(image.pixelColor(corner), ground);
}

// The lengths of the runs of lines (columns, or rows with `rows`) that
// are nothing but the ground, from the first edge to the last.
QList<int> groundRuns(const QImage &image, const QColor &ground, bool rows)
{
    const int lines = rows ? image.height() : image.width(), length = rows ? image.width() : image.height();
    QList<int> runs;
    int run = 0;
    for (int i = 0; i < lines; ++i) {
        bool bare = true;
        for (int j = 0; j < length && bare; ++j)
            bare = image.pixelColor(rows ? j : i, rows ? i : j) == ground;
        if (bare) {
            ++run;
        } else if (run > 0 || runs.isEmpty()) {
            runs.append(run);
            run = 0;
        }
    }
    runs.append(run);
    return runs;
}

void TestResources::evenMargins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("ground");
    // A pattern: how many figures across and down, each gap between two
    // as wide as the margins; 0 for a single picture, whose margins may
    // differ by a pixel.
    QTest::addColumn<QSize>("grid");
    QTest::newRow("skullPattern") << "skullPattern" << QColor(200, 0, 0) << QSize(8, 6);
    QTest::newRow("smileyPattern") << "smileyPattern" << QColor(200, 0, 0) << QSize(8, 6);
    QTest::newRow("coolShark") << "coolShark" << QColor(0xC0, 0xC0, 0xC0) << QSize();
    QTest::newRow("testPatternIcon") << "testPatternIcon" << QColor(Qt::black) << QSize();
    QTest::newRow("monogramArt") << "monogramArt" << QColor(Qt::white) << QSize();
    QTest::newRow("wormDocument") << "wormDocument" << QColor(0xFF, 0x80, 0x00) << QSize();
}

// The picture stands whole inside its frame: ground shows all round it,
// as much on one side as on the other, and a pattern's figures are as far
// from each other as from the edges.
void TestResources::evenMargins()
{
    QFETCH(QString, name);
    QFETCH(QColor, ground);
    QFETCH(QSize, grid);
    const QImage image = pictureImage(name);
    for (const bool rows : { false, true }) {
        const QList<int> runs = groundRuns(image, ground, rows);
        const QString shown = QString("%1 %2").arg(rows ? "rows" : "columns", [&] {
            QStringList r;
            for (int run : runs)
                r.append(QString::number(run));
            return r.join(' ');
        }());
        QVERIFY2(runs.first() >= 1 && runs.last() >= 1, qPrintable(shown));
        if (grid.isEmpty()) {
            QVERIFY2(std::abs(runs.first() - runs.last()) <= 1, qPrintable(shown));
        } else {
            QCOMPARE(runs.size(), (rows ? grid.height() : grid.width()) + 1);
            for (int run : runs)
                QVERIFY2(run == runs.first(), qPrintable(shown));
        }
    }
}

void TestResources::holeReadsOnItsGround_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
        { "holeOnWhite", "holeOnGreen", "holeOnBlue", "holeOnDarkGreen", "holeOnBlack", "holeOnOrange" })
        QTest::newRow(name) << QString(name);
    QTest::newRow("bulletHoleIcon") << "bulletHoleIcon";
}

// The hole reads as a hole on every ground, black included: its opening is
// black, and round it the torn rim catches the light.
void TestResources::holeReadsOnItsGround()
{
    QFETCH(QString, name);
    const QImage image = pictureImage(name);
    const QPointF centre(16, 16);
    for (int y = 14; y <= 17; ++y)
        for (int x = 14; x <= 17; ++x)
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
    // On the ring between the opening and the tips of the flaps, most
    // pixels are lit metal, and a dozen at least catch the light brightly.
    int ring = 0, lit = 0, bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double d = QLineF(centre, QPointF(x + 0.5, y + 0.5)).length();
            if (d < 6 || d > 8)
                continue;
            const QColor px = image.pixelColor(x, y);
            ++ring;
            lit += px.alpha() == 255 && px.lightness() >= 90;
            bright += px.alpha() == 255 && px.lightness() >= 200;
        }
    QVERIFY2(lit * 5 >= ring * 3, qPrintable(QString("%1 of %2 lit").arg(lit).arg(ring)));
    QVERIFY2(bright >= 12, qPrintable(QString("%1 bright").arg(bright)));
}

// The Fisch hit marker is a second copy of the hole on blue: the same
// picture but for a few pixels of the rim.
void TestResources::markerDiffersInRimOnly()
{
    const QImage hole = pictureImage("holeOnBlue"), marker = pictureImage("holeOnBlueMarker");
    int differing = 0;
    for (int y = 0; y < hole.height(); ++y)
        for (int x = 0; x < hole.width(); ++x)
            if (hole.pixel(x, y) != marker.pixel(x, y)) {
                ++differing;
                // Neither blue ground nor the black middle of the hole.
                QVERIFY(hole.pixelColor(x, y) != QColor(Qt::blue));
                QVERIFY(hole.pixelColor(x, y) != QColor(Qt::black));
            }
    QVERIFY(differing > 0);
    QVERIFY(differing <= 20);
}

void TestResources::waveFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("samples");
    QTest::newRow("splashSound") << "splashSound" << 13908;
    QTest::newRow("launchSound") << "launchSound" << 7665;
}

void TestResources::waveFormat()
{
    QFETCH(QString, name);
    QFETCH(int, samples);
    QCOMPARE(waveSamples(res::rawData(name)).size(), samples);
}

void TestResources::launchIsStartOfSplash()
{
    const QList<qint16> splash = waveSamples(res::rawData("splashSound"));
    const QList<qint16> launch = waveSamples(res::rawData("launchSound"));
    QCOMPARE(launch.size(), 7665);
    QCOMPARE(launch, splash.mid(0, 7665));
    // Cut off while it still sounds.
    QVERIFY(rms(launch, 7665 - 500, 500) > 100);
}

// A loud burst whose level decays to silence and whose pitch falls.
void TestResources::shotDecaysAndFalls()
{
    const QList<qint16> shot = waveSamples(res::rawData("splashSound"));
    QVERIFY(!shot.isEmpty());
    const qsizetype tenth = shot.size() / 10;
    const double first = rms(shot, 0, tenth), last = rms(shot, shot.size() - tenth, tenth);
    QVERIFY2(first > 4000, qPrintable(QString::number(first)));
    QVERIFY2(last < first / 50, qPrintable(QString("first %1, last %2").arg(first).arg(last)));
    QVERIFY(std::abs(shot.last()) < 50);
    QVERIFY(zeroCrossings(shot, tenth / 4, tenth) > 2 * zeroCrossings(shot, 5 * tenth, tenth));
}

void TestResources::pictureIsDecodedOnce()
{
    const QPixmap &a = res::picture("pandaFace");
    const QPixmap &b = res::picture("pandaFace");
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QVERIFY(!a.isNull());
}

// Drawn over a coloured box, an icon shows the box's colour where it is
// transparent and its own colours elsewhere.
void TestResources::iconShowsWhatLiesBehind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("inside");
    QTest::newRow("smileyIcon") << "smileyIcon" << QPoint(16, 4);
    QTest::newRow("bulletHoleIcon") << "bulletHoleIcon" << QPoint(16, 16);
    QTest::newRow("redCrosshairCursor") << "redCrosshairCursor" << QPoint(2, 16);
    QTest::newRow("magentaCrosshairCursor") << "magentaCrosshairCursor" << QPoint(16, 1);
    QTest::newRow("arrowIcon") << "arrowIcon" << QPoint(16, 20);
    QTest::newRow("infoIcon") << "infoIcon" << QPoint(16, 16);
}

void TestResources::iconShowsWhatLiesBehind()
{
    QFETCH(QString, name);
    QFETCH(QPoint, inside);
    for (const QColor box : { QColor(Qt::black), QColor(0, 128, 0), QColor(255, 255, 0) }) {
        QImage canvas(32, 32, QImage::Format_RGB32);
        canvas.fill(box);
        QPainter(&canvas).drawPixmap(0, 0, res::picture(name));
        QCOMPARE(canvas.pixelColor(0, 0), box);
        QCOMPARE(canvas.pixelColor(31, 31), box);
        QCOMPARE(canvas.pixelColor(inside), pictureImage(name).pixelColor(inside));
        QCOMPARE(pictureImage(name).pixelColor(inside).alpha(), 255);
    }
}

void TestResources::iconHoldsEachSize()
{
    const QList<QSize> sizes = res::icon("arrowIcon").availableSizes();
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(16, 16)));
    // The info icon's first image, magenta, is the one shown.
    const QImage info = res::icon("infoIcon").pixmap(32, 32).toImage();
    const QColor disc = info.pixelColor(6, 16);
    QVERIFY2(disc.red() > 200 && disc.blue() > 200 && disc.green() < 60, qPrintable(disc.name()));
    QVERIFY(!res::icon("bulletHoleIcon").isNull());
    // The title and task bars of a high-density screen get the 2x drawing.
    const QIcon hole = res::icon("bulletHoleIcon");
    // Task bars and switchers find every size they ask for, not 32 blown up.
    for (int side : { 16, 32, 48, 64 })
        QVERIFY2(hole.availableSizes().contains(QSize(side, side)), qPrintable(QString::number(side)));
    QCOMPARE(hole.pixmap(QSize(48, 48)).size(), QSize(48, 48));
    QCOMPARE(hole.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    const QPixmap big = hole.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(big.size(), QSize(64, 64));
    QCOMPARE(pixels(big), pixels(res::picture("bulletHoleIcon", 2.0)));
}

// The hot spot is the crosshair's centre: the drawing is symmetric about it.
// CTest runs this once more at a device pixel ratio of 2.
void TestResources::cursorHotSpotAtCrosshairCentre_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("red") << "redCrosshairCursor";
    QTest::newRow("magenta") << "magentaCrosshairCursor";
}

void TestResources::cursorHotSpotAtCrosshairCentre()
{
    QFETCH(QString, name);
    const QCursor cursor = res::cursor(name);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    const QPoint hot = cursor.hotSpot();
    QCOMPARE(hot, QPoint(16, 16));
    // Drawn for the screen's pixel ratio, the same size to the eye.
    QCOMPARE(cursor.pixmap().devicePixelRatio(), qApp->devicePixelRatio());
    QCOMPARE(cursor.pixmap().deviceIndependentSize(), QSizeF(32, 32));

    const QImage image = pictureImage(name);
    auto opaque = [&](int x, int y) { return image.valid(x, y) && image.pixelColor(x, y).alpha() == 255; };
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!opaque(x, y))
                continue;
            ++drawn;
            QVERIFY(opaque(2 * hot.x() - x, y));
            QVERIFY(opaque(x, 2 * hot.y() - y));
            QVERIFY(opaque(y, x));
        }
    QVERIFY(drawn > 60);
    QVERIFY(!opaque(0, 0)); // the ground is transparent
}

// At every device pixel ratio a crosshair cursor is drawn at the ratio,
// every pixel solid or clear, and its hot spot, as the window system reads
// it, lies within one device pixel of the crosshair's centre: X11 takes the
// hot spot as a pixel of the image, Wayland multiplies a logical one by the
// ratio.
void TestResources::cursorAtEveryRatio_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("x11");
    for (const char *name : { "redCrosshairCursor", "magentaCrosshairCursor" })
        for (qreal ratio : { 1.0, 1.25, 1.5, 2.0, 3.0 }) {
            QTest::addRow("%s@%g x11", name, ratio) << QString(name) << ratio << true;
            QTest::addRow("%s@%g wayland", name, ratio) << QString(name) << ratio << false;
        }
}

void TestResources::cursorAtEveryRatio()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    QFETCH(bool, x11);
    const res::HotSpot unit = x11 ? res::HotSpot::DevicePixels : res::HotSpot::LogicalPixels;
    const QCursor cursor = res::cursor(name, ratio, unit);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().devicePixelRatio(), ratio);
    const int side = int(std::ceil(32 * ratio));
    QCOMPARE(cursor.pixmap().size(), QSize(side, side));

    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QString("pixel %1, %2 half clear").arg(x).arg(y)));
            if (alpha)
                drawn |= QRect(x, y, 1, 1);
        }
    // The crosshair is symmetric: its centre is the middle of what is drawn.
    const QPointF centre = QRectF(drawn).center();
    const QPointF hot = unit == res::HotSpot::DevicePixels ? QPointF(cursor.hotSpot()) + QPointF(0.5, 0.5)
                                                           : QPointF(cursor.hotSpot()) * ratio + QPointF(0.5, 0.5);
    QVERIFY2(std::abs(hot.x() - centre.x()) <= 1.0 && std::abs(hot.y() - centre.y()) <= 1.0,
        qPrintable(
            QString("hot spot (%1, %2), centre (%3, %4)").arg(hot.x()).arg(hot.y()).arg(centre.x()).arg(centre.y())));
}

// Every bitmap and icon is drawn a second time at twice its size: for a
// screen of device pixel ratio 2 as it is, for other ratios above 1 scaled
// from it. Either covers the logical pixels of the 1x picture and, brought
// down to 1x, looks like it; and it has detail of its own (but for the two
// crosshair cursors, pixel art whose 2x drawing is each pixel doubled).
void TestResources::sharperDrawing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    // How far the drawing, brought down to 1x, may look from the 1x
    // picture (meanDifference). At 2 it is the 1x drawing but for the
    // rounding of antialiased edges: at most a quarter of a level was
    // measured. The icons' 1x images are cut down to 16 colours and a
    // 1-bit mask, which alone puts them up to 9 levels apart. At 1.5 the
    // picture is resampled twice at uneven ratios (2x to 1.5x, and here
    // to 1x), which softens sharp lines: up to 7 levels, 11.5 for icons.
    // For comparison, the drawing moved by one 1x pixel is 8 to 30 levels
    // off at 2, and a drawing at the wrong scale 25 or more at either.
    QTest::addColumn<double>("allowed");
    for (const auto &entry : res::catalogue::entries) {
        if (!res::catalogue::hasDoubleSize(entry.kind))
            continue;
        const bool icon = entry.kind == res::catalogue::Kind::Icon;
        QTest::addRow("%s@2", entry.name) << QString(entry.name) << 2.0 << (icon ? 12.0 : 1.0);
        QTest::addRow("%s@1.5", entry.name) << QString(entry.name) << 1.5 << (icon ? 14.0 : 9.0);
    }
}

void TestResources::sharperDrawing()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    QFETCH(double, allowed);
    const QPixmap &one = res::picture(name);
    const QPixmap &sharp = res::picture(name, ratio);
    QCOMPARE(res::picture(name, ratio).cacheKey(), sharp.cacheKey()); // made once
    QCOMPARE(sharp.devicePixelRatio(), ratio);
    QCOMPARE(sharp.size(), QSize(int(std::ceil(one.width() * ratio)), int(std::ceil(one.height() * ratio))));

    const QImage down = pixels(sharp).scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanDifference(down, pixels(one));
    QVERIFY2(difference < allowed, qPrintable(QString("%1 levels apart").arg(difference)));

    if (ratio == 2.0 && !name.endsWith("CrosshairCursor")) {
        const double finer = finerBlocks(pixels(sharp));
        QVERIFY2(finer > 0.02, qPrintable(QString("%1 of the blocks finer than 1x").arg(finer)));
    }
}

void TestResources::onlyBitmapsAndIconsAreRedrawn()
{
    // A photograph is only shown stretched over the playfield (from its
    // render at twice the size: renderedPhotograph); sounds
    // have no pictures; at a ratio of 1 every picture is the 1x one.
    for (const QString name :
        { "circuitBoardBackground", "jungleBackground", "stationBackground", "splashSound", "noSuchPicture" })
        QCOMPARE(res::picture(name, 2.0).cacheKey(), res::picture(name).cacheKey());
    QCOMPARE(res::picture("skull", 1.0).cacheKey(), res::picture("skull").cacheKey());
    QVERIFY(res::picture("splashSound", 2.0).isNull());
}

// A picture stretched over a box is scaled once per box and ratio and
// shared; the photograph, decoded straight to the box's size, looks as the
// whole photograph scaled down does; a bitmap on a dense screen comes from
// its sharper drawing.
void TestResources::stretchedOncePerBox()
{
    const QSize playfield(441, 360);
    const QPixmap &photo = res::stretched("jungleBackground", playfield, 1.0);
    QCOMPARE(res::stretched("jungleBackground", playfield, 1.0).cacheKey(), photo.cacheKey());
    QCOMPARE(photo.size(), playfield);
    const QImage shown = photo.toImage();
    const QImage direct
        = res::picture("jungleBackground").scaled(playfield, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
    double difference = 0;
    for (int y = 0; y < playfield.height(); ++y)
        for (int x = 0; x < playfield.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    difference /= 3.0 * playfield.width() * playfield.height();
    QVERIFY2(difference < 2, qPrintable(QString("mean difference %1 levels").arg(difference)));

    const QPixmap &sharp = res::stretched("titleLogoShot", QSize(100, 80), 2.0);
    QCOMPARE(sharp.size(), QSize(200, 160));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.toImage(),
        res::picture("titleLogoShot", 2.0)
            .scaled(QSize(200, 160), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .toImage());
}

// A photograph is the render of its scene (committed in
// tools/scenes/renders), re-encoded, and comes a second time from the render
// at twice the size: the playfield on a dense screen comes from that copy,
// not blown up from the photograph. The build stretches them over the
// playfield, at ratios 1, 1.5 and 2.
void TestResources::renderedPhotograph_data()
{
    QTest::addColumn<QString>("name");
    for (const auto &entry : res::catalogue::entries)
        if (entry.kind == res::catalogue::Kind::Photo)
            QTest::newRow(entry.name) << QString(entry.name);
}

void TestResources::renderedPhotograph()
{
    QFETCH(QString, name);
    const QString render = QStringLiteral(WUPPDIX_SCENE_RENDERS "/") + name;
    const QResource embeddedTwice(":/art/" + name + "@2x.jpg");
    QVERIFY(QFileInfo::exists(render + ".jpg"));
    QVERIFY(embeddedTwice.isValid());

    // The files are the renders, encoded again as the game's JPEGs: at
    // quality 88 with halved colour resolution, which puts the noisy grain
    // of a render 4 to 6 levels from it; the painted library was 30 off.
    const QSize size = res::pictureSize(name);
    auto read = [](const QByteArray &bytes) {
        QImage image = QImage::fromData(bytes, "jpeg").convertToFormat(QImage::Format_ARGB32);
        image.setDevicePixelRatio(1);
        return image;
    };
    auto file = [&](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? read(f.readAll()) : QImage();
    };
    const QImage one = pictureImage(name), twice = read(embeddedTwice.uncompressedData());
    QCOMPARE(twice.size(), size * 2);
    for (const auto &[embedded, committed] :
        { std::pair { one, file(render + ".jpg") }, std::pair { twice, file(render + "@2x.jpg") } }) {
        QCOMPARE(committed.size(), embedded.size());
        const double difference = meanDifference(embedded, committed);
        QVERIFY2(difference < 8, qPrintable(QString("%1 levels from the render").arg(difference)));
    }

    // Stretched over the playfield: at ratios 1, 1.5 and 2 the very pixels
    // of the photograph (at 1) and of the copy at twice the size (above)
    // decoded to the box, and shown where the build stored them, not copied;
    // at 1.25 the stretch at 1.5 scaled down. So above a ratio of 1 it comes
    // from the copy at twice the size, not from the photograph, which looks
    // apart (the jungle at night, dark and soft, by about one level).
    auto decodedTo = [](QByteArray bytes, const QSize &size) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(size);
        reader.setQuality(100);
        return reader.read().convertToFormat(QImage::Format_RGB32);
    };
    const QSize playfield(441, 360);
    auto boxAt = [&](qreal ratio) { return (QSizeF(playfield) * ratio).toSize(); };
    for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
        const QSize box = boxAt(ratio);
        const QPixmap shown = res::stretched(name, playfield, ratio);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(pixels(shown),
            decodedTo(ratio == 1.0 ? res::rawData(name) : embeddedTwice.uncompressedData(), box)
                .convertToFormat(QImage::Format_ARGB32));
        const QResource stored(QString(":/art/%1@%2x%3.rgb32").arg(name).arg(box.width()).arg(box.height()));
        QCOMPARE(shown.toImage().constBits(), stored.data());
    }
    const QImage shown = pixels(res::stretched(name, playfield, 1.25));
    QCOMPARE(shown,
        decodedTo(embeddedTwice.uncompressedData(), boxAt(1.5))
            .scaled(boxAt(1.25), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32));
    const double fromOne = meanDifference(shown, decodedTo(res::rawData(name), boxAt(1.25)));
    QVERIFY2(fromOne > 0.5, qPrintable(QString("at 1.25: %1 levels from the photograph").arg(fromOne)));

    // Shown again after others were, the same pixels, from the same place.
    const QPixmap again = res::stretched(name, playfield, 1.0);
    QCOMPARE(pixels(again), decodedTo(res::rawData(name), playfield).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(again.toImage().constBits(), QResource(":/art/" + name + "@441x360.rgb32").data());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
