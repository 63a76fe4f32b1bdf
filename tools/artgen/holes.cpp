// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The bullet hole and the seven bitmaps that show it on a coloured square.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

QImage plainHole(int size, int ratio)
{
    const double s = size / 32.0;
    return supersampled({ size, size }, ratio, Qt::transparent, 8, [s](QPainter &p) {
        p.scale(s, s);
        const QPointF c(16, 16);
        auto polar
            = [&c](double angle, double radius) { return c + QPointF(std::cos(angle), std::sin(angle)) * radius; };
        // The light comes from the top left: -135 degrees with y down.
        const double light = -0.75 * M_PI;
        Rng rng(7);

        // The burn: the metal round the hole browned by the heat of the
        // shot, copper next to the tear, darkening to soot further out, its
        // ragged edge soft against whatever the hole is shot into. Its
        // copper shows on black as on every other ground.
        QList<QPointF> burnEdge;
        for (int i = 0; i < 17; ++i)
            burnEdge.append(polar(i * 2 * M_PI / 17, rng.range(9.8, 12.0)));
        QRadialGradient heat(c, 12.0);
        heat.setColorAt(0.45, QColor(178, 104, 50));
        heat.setColorAt(0.66, QColor(104, 52, 30));
        heat.setColorAt(0.88, QColor(48, 32, 22, 235));
        heat.setColorAt(1.00, QColor(30, 25, 20, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(heat);
        p.drawPath(smoothClosed(burnEdge));

        // Three cracks running out into the metal, each a thin dark wedge
        // with a kink and a lit edge above it.
        for (const double a : { -0.30, 2.12, 3.80 }) {
            const double reach = rng.range(12.6, 14.2), kink = rng.range(-0.12, 0.12);
            QPainterPath crack;
            crack.moveTo(polar(a - 0.08, 8.0));
            crack.lineTo(polar(a + kink - 0.02, (8.0 + reach) / 2));
            crack.lineTo(polar(a - kink * 0.5, reach));
            crack.lineTo(polar(a + kink + 0.03, (8.0 + reach) / 2));
            crack.lineTo(polar(a + 0.08, 8.0));
            crack.closeSubpath();
            p.setBrush(QColor(235, 225, 205));
            p.drawPath(crack.translated(-0.5, -0.5));
            p.setBrush(QColor(25, 23, 21));
            p.drawPath(crack);
        }

        // The torn lip: a closed ring of metal pushed out of the plate,
        // bright where it faces the light and never darker than mid grey,
        // so that the black opening has a rim on every ground.
        QList<QPointF> lipEdge;
        for (int i = 0; i < 14; ++i)
            lipEdge.append(polar(i * 2 * M_PI / 14 + rng.range(-0.15, 0.15), rng.range(6.4, 7.8)));
        const QPainterPath lip = smoothClosed(lipEdge);
        p.setBrush(QColor(20, 18, 16));
        p.drawPath(lip.translated(0.6, 0.6));
        QLinearGradient steel(polar(light, 8), polar(light + M_PI, 8));
        steel.setColorAt(0, QColor(245, 242, 235));
        steel.setColorAt(0.45, QColor(200, 197, 190));
        steel.setColorAt(1, QColor(112, 110, 106));
        p.setBrush(steel);
        p.drawPath(lip);

        // Seven torn flaps of uneven size and spacing, bent back from the
        // hole over the lip, their edges jagged, each leaning a little to
        // one side; each lit by how much it faces the light.
        struct Flap
        {
            double angle, halfWidth, reach;
        };
        const Flap flaps[] = { { -2.30, 0.42, 12.0 }, { -1.40, 0.22, 8.6 }, { -0.78, 0.34, 10.6 }, { 0.30, 0.26, 8.4 },
            { 1.05, 0.40, 11.2 }, { 2.10, 0.22, 9.0 }, { 2.95, 0.34, 10.0 } };
        for (const Flap &f : flaps) {
            const double a = f.angle, w = f.halfWidth, tipAngle = a + rng.range(-0.22, 0.22);
            QList<QPointF> outline;
            outline.append(polar(a - w, 5.0));
            for (int k = 1; k <= 2; ++k) {
                const double t = k / 3.0;
                outline.append(polar((a - w) * (1 - t) + tipAngle * t + rng.range(-0.06, 0.06),
                    5.0 + (f.reach - 5.0) * t + rng.range(-0.4, 0.4)));
            }
            // A torn tip, not a point.
            outline.append(polar(tipAngle - 0.06, f.reach - rng.range(0.0, 0.7)));
            outline.append(polar(tipAngle + 0.06, f.reach - rng.range(0.0, 0.7)));
            for (int k = 2; k >= 1; --k) {
                const double t = k / 3.0;
                outline.append(polar((a + w) * (1 - t) + tipAngle * t + rng.range(-0.06, 0.06),
                    5.0 + (f.reach - 5.0) * t + rng.range(-0.4, 0.4)));
            }
            outline.append(polar(a + w, 5.0));
            QPainterPath flap;
            flap.addPolygon(QPolygonF(outline));
            flap.closeSubpath();
            const double facing = std::cos(a - light); // 1 towards the light
            const int level = int(168 + 62 * facing);
            // Edges: shadow below and to the right, light above and to the left.
            p.setBrush(QColor(20, 18, 16));
            p.drawPath(flap.translated(0.5, 0.5));
            p.setBrush(QColor(255, 253, 248));
            p.drawPath(flap.translated(-0.4, -0.4));
            QLinearGradient metal(polar(a, 5.0), polar(a, f.reach));
            metal.setColorAt(0, QColor(level - 40, level - 42, level - 45));
            metal.setColorAt(0.55, QColor(level, level - 3, level - 8));
            metal.setColorAt(1, QColor(std::min(255, level + 22), std::min(255, level + 19), level + 10));
            p.setBrush(metal);
            p.drawPath(flap);
        }

        // The hole itself, and the rolled edge of the tear round it: a thin
        // bright ring on the lit side, dull on the other.
        QList<QPointF> edge;
        for (int i = 0; i < 11; ++i)
            edge.append(polar(i * 2 * M_PI / 11, rng.range(4.6, 5.3)));
        const QPainterPath opening = smoothClosed(edge);
        QLinearGradient rolled(polar(light, 6), polar(light + M_PI, 6));
        rolled.setColorAt(0, QColor(255, 255, 255));
        rolled.setColorAt(1, QColor(120, 118, 114));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(rolled), 1.5));
        p.drawPath(opening);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(opening);

        // Glints where the lip facing the light bends back: a bright point
        // with a short cross of light, and two smaller ones.
        p.setBrush(Qt::white);
        const QPointF spark = polar(light, 6.4);
        p.drawEllipse(spark, 1.0, 1.0);
        p.setPen(QPen(QColor(255, 255, 255, 220), 0.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(spark - QPointF(2.6, 0), spark + QPointF(2.6, 0));
        p.drawLine(spark - QPointF(0, 2.6), spark + QPointF(0, 2.6));
        p.setPen(Qt::NoPen);
        p.drawEllipse(polar(-1.55, 8.2), 0.6, 0.6);
        p.drawEllipse(polar(0.62, 6.2), 0.5, 0.5);
    });
}

// The rim pixels a variant changes, in the order it changes them, chosen
// on the 1x hole so that every ratio changes the same places.
QList<std::pair<QPoint, QColor>> variantPixels(int size, int variant)
{
    QImage hole = plainHole(size, 1);
    QList<std::pair<QPoint, QColor>> changes;
    Rng rng(1000 + std::uint64_t(variant));
    int changed = 0;
    for (int tries = 0; changed < 6 && tries < 5000; ++tries) {
        const int x = rng.below(size), y = rng.below(size);
        const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
        const QColor px = hole.pixelColor(x, y);
        if (d > 7.5 * size / 32 && d < 10 * size / 32 && px.alpha() == 255 && px.value() > 40) {
            const QColor colour = px.value() > 120 ? QColor(60, 60, 60) : QColor(220, 220, 220);
            hole.setPixelColor(x, y, colour);
            changes.append({ QPoint(x, y), colour });
            ++changed;
        }
    }
    return changes;
}

} // namespace

QImage bulletHole(int size, int ratio, int variant)
{
    QImage hole = plainHole(size, ratio);
    // The second copy: a few rim pixels catch the light differently.
    if (variant != 0)
        for (const auto &[at, colour] : variantPixels(size, variant))
            setPixelBlock(hole, at.x(), at.y(), colour);
    return hole;
}

namespace {

QImage holeOn(const QColor &ground, int ratio, int variant = 0)
{
    QImage image(QSize(32, 33) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter p(&image);
    p.drawImage(0, 0, bulletHole(32, ratio, variant));
    return image;
}

// On black the hole is the same as on every other colour: its lit lip and
// flaps ring the black opening, and its burn browns the black round them.
QImage holeOnBlack(int ratio)
{
    return holeOn(Qt::black, ratio);
}

} // namespace

void addHoles(Registry &r)
{
    r["holeOnWhite"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0xFFFFFF)), ratio)); };
    r["holeOnGreen"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x00FF00)), ratio)); };
    r["holeOnBlue"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x0000FF)), ratio)); };
    r["holeOnBlueMarker"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x0000FF)), ratio, 1)); };
    r["holeOnDarkGreen"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x008000)), ratio)); };
    r["holeOnBlack"] = [](int ratio) { return picture(holeOnBlack(ratio)); };
    r["holeOnOrange"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0xFF8000)), ratio)); };
}

} // namespace artgen
