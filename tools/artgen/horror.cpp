// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Horror theme: the skull and ghost targets, the chooser's lightning
// bolt and gravestone, and the win picture of rows of skulls.

#include "art.h"
#include "canvas.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace artgen {

namespace {

const QColor chooserGrey(0xC0, 0xC0, 0xC0);

// A skull facing the viewer, drawn in a 32 x 33 box; `bone` and `shadow`
// colour it, `hollow` fills eyes, nose and the gaps between the teeth.
void skullShape(QPainter &p, const QColor &bone, const QColor &shadow, const QColor &hollow, double line)
{
    QRadialGradient shade(QPointF(12.5, 9), 20);
    shade.setColorAt(0, bone.lighter(105));
    shade.setColorAt(0.65, bone);
    shade.setColorAt(1, shadow);
    // Lower jaw first, behind the skull.
    const QPainterPath jaw = smoothClosed({ { 9.5, 24 }, { 22.5, 24 }, { 21.5, 29.5 }, { 16, 31.5 }, { 10.5, 29.5 } });
    inked(p, jaw, shade, hollow, line);
    // Round cranium, temples drawn in, cheekbones, upper jaw.
    const QPainterPath cranium = smoothClosed({ { 16, 1.5 }, { 25.5, 4.5 }, { 29, 12 }, { 27, 18.5 }, { 23.5, 21 },
        { 22, 25 }, { 16, 26 }, { 10, 25 }, { 8.5, 21 }, { 5, 18.5 }, { 3, 12 }, { 6.5, 4.5 } });
    inked(p, cranium, shade, hollow, line);
    // Deep eye sockets and the nose hole.
    p.setPen(Qt::NoPen);
    p.setBrush(hollow);
    p.drawPath(smoothClosed({ { 6.8, 14.5 }, { 9.5, 11 }, { 14, 12.2 }, { 14.2, 16.5 }, { 11, 18.6 }, { 7.5, 17.5 } }));
    p.drawPath(
        smoothClosed({ { 25.2, 14.5 }, { 22.5, 11 }, { 18, 12.2 }, { 17.8, 16.5 }, { 21, 18.6 }, { 24.5, 17.5 } }));
    p.drawPath(smoothClosed({ { 16, 18.4 }, { 17.9, 21.6 }, { 16, 22.6 }, { 14.1, 21.6 } }));
    // The teeth: two rows with a dark gap, split by dark lines.
    p.drawRect(QRectF(10.5, 25.2, 11, 1.1));
    p.setPen(QPen(hollow, line * 0.7));
    for (double x = 12.2; x <= 20; x += 1.9) {
        p.drawLine(QPointF(x, 23.2), QPointF(x, 25.5));
        p.drawLine(QPointF(x, 26), QPointF(x, 28.2));
    }
}

QImage skull(int ratio)
{
    return supersampled({ 32, 33 }, ratio, Qt::black, 8,
        [](QPainter &p) { skullShape(p, QColor(245, 242, 230), QColor(160, 155, 140), QColor(10, 10, 10), 0.8); });
}

QImage ghost(int ratio)
{
    return supersampled({ 32, 33 }, ratio, Qt::black, 8, [](QPainter &p) {
        QPainterPath sheet;
        sheet.moveTo(5, 30);
        sheet.cubicTo(4, 20, 4, 4, 16, 3);
        sheet.cubicTo(28, 4, 28, 20, 27, 30);
        // Wavy hem.
        sheet.quadTo(25, 27, 23, 30.5);
        sheet.quadTo(21, 27, 19, 31);
        sheet.quadTo(17, 27, 15, 30.5);
        sheet.quadTo(13, 27, 11, 31);
        sheet.quadTo(9, 27, 7, 30.5);
        sheet.quadTo(6, 29, 5, 30);
        // Arms reaching out.
        QPainterPath arms;
        arms.moveTo(6, 15);
        arms.quadTo(0.5, 15, 1.5, 10);
        arms.quadTo(4, 14, 7, 12);
        arms.moveTo(26, 15);
        arms.quadTo(31.5, 15, 30.5, 10);
        arms.quadTo(28, 14, 25, 12);
        QRadialGradient glow(QPointF(13, 10), 22);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(1, QColor(190, 200, 225));
        inked(p, arms, glow, QColor(120, 130, 160), 0.6);
        inked(p, sheet, glow, QColor(120, 130, 160), 0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(12.3, 12), 2.2, 3.2);
        p.drawEllipse(QPointF(19.7, 12), 2.2, 3.2);
        p.drawEllipse(QPointF(16, 19.5), 2.4, 3.0);
    });
}

// The shape shrunk by `inset` on every side.
QPainterPath inset(const QPainterPath &shape, double by)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * by);
    stroker.setJoinStyle(Qt::MiterJoin);
    return shape.subtracted(stroker.createStroke(shape)).simplified();
}

// A bolt's branch: a band along `points` that narrows from `from` to `to`
// pixels wide.
QPainterPath tapered(const QList<QPointF> &points, double from, double to)
{
    QList<QPointF> left, right;
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        const QPointF along = points[std::min(i + 1, n - 1)] - points[std::max(i - 1, 0)];
        const double length = std::hypot(along.x(), along.y());
        const QPointF normal(-along.y() / length, along.x() / length);
        const double half = (from + (to - from) * i / (n - 1)) / 2;
        left.append(points[i] + normal * half);
        right.prepend(points[i] - normal * half);
    }
    QPainterPath band;
    band.addPolygon(QPolygonF(left + right));
    band.closeSubpath();
    return band;
}

QImage lightningBolt(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        // A bold zig-zag from the top right down to a sharp point at the
        // bottom left, and three thinner branches forking off it: one from
        // its upper stroke to the left, two from its lower stroke down to
        // the right, one of them forking again. Electric blue with a white
        // core, edged in dark blue outside the shape, so that even the thin
        // branches keep their blue; no glow.
        // Its long edges run two pixels down for one across, or one for
        // one, so that they step evenly at 32 pixels, down to the point.
        QPainterPath bolt;
        bolt.addPolygon(QPolygonF { { 16, 1.5 }, { 25, 1.5 }, { 20.5, 10.5 }, { 25.5, 10.5 }, { 7.5, 28.5 },
            { 13.5, 16.5 }, { 8.5, 16.5 }, { 16, 1.5 } });
        const QPainterPath branches[] = {
            tapered({ { 14.5, 6.5 }, { 10, 9 }, { 8.5, 12 }, { 3.5, 15 } }, 2.4, 0.8),
            tapered({ { 18.5, 17.5 }, { 22.5, 20 }, { 22, 23 }, { 26.5, 27.5 }, { 28.5, 31 } }, 2.8, 0.8),
            tapered({ { 22.3, 22 }, { 26, 22.5 }, { 29.5, 20.5 } }, 1.6, 0.8),
            tapered({ { 13.5, 22.5 }, { 15.5, 26 }, { 14, 29 } }, 1.8, 0.8),
        };
        for (const QPainterPath &branch : branches)
            bolt = bolt.united(branch);
        bolt = bolt.simplified();
        p.setPen(QPen(QColor(0, 30, 150), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        QLinearGradient blue(0, 0, 0, 33);
        blue.setColorAt(0, QColor(90, 190, 255));
        blue.setColorAt(1, QColor(30, 110, 255));
        p.setBrush(blue);
        p.drawPath(bolt);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(inset(bolt, 1.6));
    });
}

void pixelWord(QImage &image, int x, int y, const char *word, QColor colour)
{
    static const std::map<char, std::array<const char *, 5>> glyphs = {
        { 'R', { "##.", "#.#", "##.", "#.#", "#.#" } },
        { 'I', { "#", "#", "#", "#", "#" } },
        { 'P', { "##.", "#.#", "##.", "#..", "#.." } },
    };
    for (const char *c = word; *c; ++c) {
        const auto &g = glyphs.at(*c);
        const int w = int(std::strlen(g[0]));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < w; ++col)
                if (g[size_t(row)][col] == '#')
                    setPixelBlock(image, x + col, y + row, colour);
        x += w + 1;
    }
}

QImage gravestoneHand(int ratio)
{
    QImage image = supersampled({ 32, 33 }, ratio, QColor(0, 0, 96), 8, [](QPainter &p) {
        // A moon and the grave mound.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 200));
        p.drawEllipse(QPointF(4.5, 4.5), 2.6, 2.6);
        // The stone.
        QPainterPath stone;
        stone.moveTo(8, 25);
        stone.lineTo(8, 10);
        stone.cubicTo(8, 2, 24, 2, 24, 10);
        stone.lineTo(24, 25);
        stone.closeSubpath();
        QLinearGradient granite(8, 0, 24, 0);
        granite.setColorAt(0, QColor(190, 190, 195));
        granite.setColorAt(1, QColor(110, 110, 118));
        inked(p, stone, granite, QColor(30, 30, 40), 0.9);
        QPainterPath mound = smoothOpen({ { 0, 33 }, { 2, 26 }, { 16, 23 }, { 30, 26 }, { 32, 33 } });
        inked(p, mound, QColor(100, 65, 30), QColor(50, 30, 10), 0.7);
        // The hand rising from the earth, fingers spread.
        const QColor skin(170, 200, 140), dark(60, 80, 40);
        QPainterPath arm;
        arm.moveTo(19.5, 30);
        arm.lineTo(20, 24);
        arm.lineTo(18.5, 22);
        arm.lineTo(17.6, 17.2);
        arm.lineTo(18.8, 17.0);
        arm.lineTo(19.8, 20.6);
        arm.lineTo(20.0, 15.8);
        arm.lineTo(21.3, 15.8);
        arm.lineTo(21.6, 20.2);
        arm.lineTo(22.4, 15.6);
        arm.lineTo(23.6, 16.0);
        arm.lineTo(23.2, 20.6);
        arm.lineTo(24.6, 17.4);
        arm.lineTo(25.6, 18.0);
        arm.lineTo(24.8, 22.4);
        arm.lineTo(26.8, 20.4);
        arm.lineTo(27.4, 21.4);
        arm.lineTo(24.4, 25);
        arm.lineTo(24.5, 30);
        arm.closeSubpath();
        inked(p, arm, skin, dark, 0.6);
        p.setPen(QPen(QColor(50, 30, 10), 0.8));
        p.drawLine(QPointF(18, 30.2), QPointF(26, 30));
    });
    // Letters carved into the stone, crisp.
    pixelWord(image, 10, 9, "RIP", QColor(40, 40, 50));
    return image;
}

// One small skull for the win picture, drawn for its size into a box of
// 25 x 27 pixels that it touches on every side: a round cranium, temples
// drawn in above cheekbones that stand out below the eyes, deep angular
// sockets, a nose hole, the upper teeth under the cheekbones and, apart
// from them by a dark line, the narrower lower jaw with its own teeth and
// a chin. Symmetric about the middle of the box.
void smallSkull(QPainter &p)
{
    const QColor bone(255, 226, 40), shadow(205, 135, 0), hollow(95, 0, 0);
    QRadialGradient shade(QPointF(10, 7), 17);
    shade.setColorAt(0, bone.lighter(110));
    shade.setColorAt(0.6, bone);
    shade.setColorAt(1, shadow);
    const double line = 1.0, half = line / 2;
    // The lower jaw, behind the skull: from under the cheekbones down to
    // the chin.
    const QPainterPath jaw = smoothClosed({ { 6.4, 19.6 }, { 18.6, 19.6 }, { 18.4, 23.0 }, { 16.0, 25.9 },
        { 12.5, 27.0 - half }, { 9.0, 25.9 }, { 6.6, 23.0 } });
    inked(p, jaw, shade, hollow, line);
    // The cranium: widest at the temples, drawn in below them, out again
    // at the cheekbones, and in to the upper teeth.
    const QPainterPath cranium = smoothClosed({ { 12.5, half }, { 19.6, 1.8 }, { 23.6, 6.4 }, { 25.0 - half, 11.2 },
        { 23.4, 14.2 }, { 22.0, 16.4 }, { 18.8, 17.6 }, { 18.0, 20.6 }, { 7.0, 20.6 }, { 6.2, 17.6 }, { 3.0, 16.4 },
        { 1.6, 14.2 }, { half, 11.2 }, { 1.4, 6.4 }, { 5.4, 1.8 } });
    inked(p, cranium, shade, hollow, line);
    p.setPen(Qt::NoPen);
    // The cheekbones: a deep shade under each, where the face falls in
    // towards the teeth.
    p.setBrush(shadow.darker(115));
    p.drawPath(smoothClosed({ { 3.2, 15.6 }, { 7.4, 16.4 }, { 8.6, 19.8 }, { 6.6, 19.8 } }));
    p.drawPath(smoothClosed({ { 21.8, 15.6 }, { 17.6, 16.4 }, { 16.4, 19.8 }, { 18.4, 19.8 } }));
    // Deep sockets under a frowning brow, lower at the nose, and round
    // below; then the nose.
    p.setBrush(hollow);
    p.drawPath(smoothClosed(
        { { 4.0, 9.6 }, { 7.2, 8.8 }, { 10.8, 10.6 }, { 11.0, 13.0 }, { 9.6, 15.0 }, { 6.2, 15.0 }, { 4.2, 12.8 } }));
    p.drawPath(smoothClosed({ { 21.0, 9.6 }, { 17.8, 8.8 }, { 14.2, 10.6 }, { 14.0, 13.0 }, { 15.4, 15.0 },
        { 18.8, 15.0 }, { 20.8, 12.8 } }));
    p.drawPolygon(QPolygonF { { 12.5, 14.4 }, { 14.0, 17.6 }, { 12.5, 17.0 }, { 11.0, 17.6 } });
    // The teeth: the upper row under the cheekbones, the lower row in the
    // jaw, split by the dark line of the mouth and by dark lines between.
    p.fillRect(QRectF(7.4, 20.4, 10.2, 1.2), hollow);
    p.setPen(QPen(hollow, 0.7));
    for (double x = 9.5; x < 16.6; x += 2.0) {
        p.drawLine(QPointF(x, 18.4), QPointF(x, 20.6));
        p.drawLine(QPointF(x, 21.4), QPointF(x, 23.4));
    }
}

// Rows of small yellow skulls on red: eight across and six down on a grid
// of whole pixels, every skull the same to the pixel, with as much red
// round the rows as between them: 6 pixels across and 5 down.
QImage skullPattern(int ratio)
{
    return supersampled({ 254, 197 }, ratio, QColor(200, 0, 0), 4, [](QPainter &p) {
        const int columns = 8, rows = 6, width = 25, height = 27;
        const int across = (254 - columns * width) / (columns + 1), down = (197 - rows * height) / (rows + 1);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col) {
                p.save();
                p.translate(across + col * (width + across), down + row * (height + down));
                smallSkull(p);
                p.restore();
            }
    });
}

} // namespace

void addHorrorArt(Registry &r)
{
    r["skull"] = [](int ratio) { return picture(skull(ratio)); };
    r["ghost"] = [](int ratio) { return picture(ghost(ratio)); };
    r["lightningBolt"] = [](int ratio) { return picture(lightningBolt(ratio)); };
    r["gravestoneHand"] = [](int ratio) { return picture(gravestoneHand(ratio)); };
    r["skullPattern"] = [](int ratio) { return picture(skullPattern(ratio)); };
}

} // namespace artgen
