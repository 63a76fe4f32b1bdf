// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The icons: the program's bullet hole, the two crosshair cursors, the test
// pattern of the speed panel, the smiley target and the dialogs' icons.

#include "art.h"
#include "canvas.h"

#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace artgen {

namespace {

// Crisp, unsmoothed shapes on a transparent 32 x 32 canvas, for cursors
// whose lines must stay one solid colour.
QImage blankIcon(int ratio)
{
    QImage image(QSize(32, 32) * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void fill(QImage &image, int x0, int y0, int x1, int y1, QColor colour)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            setPixelBlock(image, x, y, colour);
}

// A square frame from centre - r to centre + r, `thickness` pixels thick
// inwards.
void frame(QImage &image, int centre, int r, int thickness, QColor colour)
{
    const int a = centre - r, b = centre + r;
    fill(image, a, a, b, a + thickness - 1, colour);
    fill(image, a, b - thickness + 1, b, b, colour);
    fill(image, a, a, a + thickness - 1, b, colour);
    fill(image, b - thickness + 1, a, b, b, colour);
}

// Both crosshairs centre on pixel (16, 16): the cursor's hot spot.
constexpr int centre = 16;

QImage redCrosshair(int ratio)
{
    const QColor red(255, 0, 0);
    QImage image = blankIcon(ratio);
    frame(image, centre, 14, 2, red);
    frame(image, centre, 5, 2, red);
    // The cross joining the frames.
    fill(image, centre, centre - 12, centre, centre - 4, red);
    fill(image, centre, centre + 4, centre, centre + 12, red);
    fill(image, centre - 12, centre, centre - 4, centre, red);
    fill(image, centre + 4, centre, centre + 12, centre, red);
    return image;
}

QImage magentaCrosshair(int ratio)
{
    const QColor magenta(255, 0, 255);
    QImage image = blankIcon(ratio);
    frame(image, centre, 9, 2, magenta);
    frame(image, centre, 3, 1, magenta);
    // Four short ticks pointing outwards from the middle of each side.
    fill(image, centre, centre - 15, centre, centre - 10, magenta);
    fill(image, centre, centre + 10, centre, centre + 15, magenta);
    fill(image, centre - 15, centre, centre - 10, centre, magenta);
    fill(image, centre + 10, centre, centre + 15, centre, magenta);
    return image;
}

// A tiny pixel font for the test pattern: 4 x 7 capitals.
void pixelText(QImage &image, int x, int y, const QString &text, QColor colour)
{
    static const std::map<QChar, std::array<const char *, 7>> glyphs = {
        { 'T', { "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.." } },
        { 'E', { "####", "#...", "#...", "###.", "#...", "#...", "####" } },
        { 'S', { ".###", "#...", "#...", ".##.", "...#", "...#", "###." } },
        { '!', { "#", "#", "#", "#", "#", ".", "#" } },
    };
    for (QChar ch : text) {
        const auto &g = glyphs.at(ch);
        const int w = int(std::strlen(g[0]));
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < w; ++col)
                if (g[size_t(row)][col] == '#')
                    setPixelBlock(image, x + col, y + row, colour);
        x += w + 1;
    }
}

// Three overlapping discs of pure blue, green and red, their light added:
// cyan, magenta, yellow and white where they overlap. Hard-edged, pixel by
// pixel of the picture's resolution, so that every ratio shows the same
// eight colours and the 16 colours of the icon hold them exactly.
QImage testPattern(int ratio)
{
    QImage image = blankIcon(ratio);
    image.fill(Qt::black);
    struct Disc
    {
        QPointF centre;
        double radius;
        QRgb light;
    };
    // Centred on pixel corners, 12 pixels across: the rows of a disc step
    // 6, 8, 10, 12, 12, 12 pixels wide, round at 32 pixels. The discs and
    // the word sit with two pixels of black above and below them.
    const Disc discs[] = {
        { { 12, 18 }, 6.1, qRgb(0, 0, 255) },
        { { 20, 18 }, 6.1, qRgb(0, 255, 0) },
        { { 16, 24 }, 6.1, qRgb(255, 0, 0) },
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF at = (QPointF(x, y) + QPointF(0.5, 0.5)) / ratio;
            QRgb sum = qRgb(0, 0, 0);
            for (const Disc &d : discs)
                if (QLineF(at, d.centre).length() < d.radius)
                    sum |= d.light;
            image.setPixel(x, y, sum);
        }
    pixelText(image, 3, 2, "TEST!!", Qt::white);
    return image;
}

QImage smiley(int ratio)
{
    return supersampled({ 32, 32 }, ratio, Qt::transparent, 8, [](QPainter &p) {
        QRadialGradient face(QPointF(12, 11), 18);
        face.setColorAt(0, QColor(255, 255, 140));
        face.setColorAt(0.6, QColor(255, 230, 0));
        face.setColorAt(1, QColor(230, 170, 0));
        p.setBrush(face);
        p.setPen(QPen(Qt::black, 1.2));
        p.drawEllipse(QPointF(16, 16), 14.8, 14.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(11.2, 11.5), 2.2, 3.4);
        p.drawEllipse(QPointF(20.8, 11.5), 2.2, 3.4);
        QPainterPath mouth;
        mouth.moveTo(8, 18);
        mouth.quadTo(16, 28.5, 24, 18);
        mouth.quadTo(16, 24, 8, 18);
        p.setBrush(QColor(220, 0, 0));
        p.setPen(QPen(QColor(120, 0, 0), 0.8));
        p.drawPath(mouth);
    });
}

QImage arrow(int size, int ratio)
{
    return supersampled({ size, size }, ratio, Qt::transparent, 8, [size](QPainter &p) {
        p.scale(size / 32.0, size / 32.0);
        QPainterPath shape;
        shape.moveTo(16, 1.5);
        shape.lineTo(29.5, 15.5);
        shape.lineTo(21.5, 15.5);
        shape.lineTo(21.5, 30.5);
        shape.lineTo(10.5, 30.5);
        shape.lineTo(10.5, 15.5);
        shape.lineTo(2.5, 15.5);
        shape.closeSubpath();
        QLinearGradient body(0, 0, 32, 0);
        body.setColorAt(0, Qt::white);
        body.setColorAt(0.55, Qt::white);
        body.setColorAt(1, QColor(150, 160, 200));
        p.setBrush(body);
        p.setPen(QPen(QColor(0, 0, 128), size >= 32 ? 2.0 : 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(shape);
    });
}

QImage infoSign(QColor disc, QColor letter, QColor rim, bool smooth, int ratio)
{
    auto draw = [=](QPainter &p) {
        p.setPen(QPen(rim, 1.5));
        p.setBrush(disc);
        p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
        p.setPen(Qt::NoPen);
        p.setBrush(letter);
        p.drawEllipse(QPointF(16, 8.5), 2.7, 2.7);
        QPainterPath stem;
        stem.moveTo(12, 13);
        stem.lineTo(18.5, 13);
        stem.lineTo(18.5, 23);
        stem.lineTo(21, 23);
        stem.lineTo(21, 26);
        stem.lineTo(11, 26);
        stem.lineTo(11, 23);
        stem.lineTo(13.5, 23);
        stem.lineTo(13.5, 16);
        stem.lineTo(12, 16);
        stem.closeSubpath();
        p.drawPath(stem);
    };
    QImage image = supersampled({ 32, 32 }, ratio, Qt::transparent, smooth ? 8 : 1, draw);
    if (!smooth) {
        // Two colours only: every pixel pure black or white, or clear.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                image.setPixelColor(x, y,
                    c.alpha() < 128           ? QColor(Qt::transparent)
                        : c.lightness() < 128 ? QColor(Qt::black)
                                              : QColor(Qt::white));
            }
    }
    return image;
}

} // namespace

void addIcons(Registry &r)
{
    r["bulletHoleIcon"] = [](int ratio) { return Art { { { bulletHole(32, ratio), 16 } }, {} }; };
    r["redCrosshairCursor"] = [](int ratio) { return Art { { { redCrosshair(ratio), 16 } }, {} }; };
    r["magentaCrosshairCursor"] = [](int ratio) { return Art { { { magentaCrosshair(ratio), 16 } }, {} }; };
    r["testPatternIcon"] = [](int ratio) { return Art { { { testPattern(ratio), 16 } }, {} }; };
    r["smileyIcon"] = [](int ratio) { return Art { { { smiley(ratio), 16 } }, {} }; };
    r["arrowIcon"] = [](int ratio) { return Art { { { arrow(32, ratio), 16 }, { arrow(16, ratio), 16 } }, {} }; };
    r["infoIcon"] = [](int ratio) {
        return Art { { { infoSign(QColor(255, 0, 255), QColor(0, 255, 0), QColor(110, 0, 110), true, ratio), 16 },
                         { infoSign(Qt::white, Qt::black, Qt::black, false, ratio), 2 },
                         { infoSign(QColor(0, 0, 255), Qt::white, QColor(0, 0, 110), true, ratio), 16 } },
            {} };
    };
}

} // namespace artgen
