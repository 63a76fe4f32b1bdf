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

        // Three cracks running out into the material, each a thin wedge
        // with a kink: dark, with a lit edge above it, so they read on
        // light and dark grounds alike.
        for (const double a : { -0.30, 2.12, 3.80 }) {
            const double reach = rng.range(13.8, 15.4), kink = rng.range(-0.12, 0.12);
            QPainterPath crack;
            crack.moveTo(polar(a - 0.07, 8.5));
            crack.lineTo(polar(a + kink - 0.02, (8.5 + reach) / 2));
            crack.lineTo(polar(a - kink * 0.5, reach));
            crack.lineTo(polar(a + kink + 0.03, (8.5 + reach) / 2));
            crack.lineTo(polar(a + 0.07, 8.5));
            crack.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 206, 198));
            p.drawPath(crack.translated(-0.5, -0.5));
            p.setBrush(QColor(25, 23, 21));
            p.drawPath(crack);
        }

        // The scorched ring the flaps are torn from.
        QList<QPointF> scorch;
        for (int i = 0; i < 13; ++i)
            scorch.append(polar(i * 2 * M_PI / 13, rng.range(7.2, 8.4)));
        p.setBrush(QColor(34, 31, 29));
        p.drawPath(smoothClosed(scorch));

        // Seven torn flaps of uneven size, bent back from the hole, their
        // edges jagged; each is lit by how much it faces the light.
        struct Flap
        {
            double angle, halfWidth, reach;
        };
        const Flap flaps[] = { { -2.05, 0.42, 12.6 }, { -1.18, 0.28, 9.4 }, { -0.42, 0.40, 11.4 }, { 0.55, 0.32, 9.0 },
            { 1.35, 0.44, 13.0 }, { 2.45, 0.32, 10.0 }, { 3.30, 0.42, 11.0 } };
        for (const Flap &f : flaps) {
            const double a = f.angle, w = f.halfWidth, tipAngle = a + rng.range(-0.12, 0.12);
            // Up one torn edge to the tip and down the other.
            QList<QPointF> outline;
            outline.append(polar(a - w, 5.0));
            for (int k = 1; k <= 3; ++k) {
                const double t = k / 4.0;
                outline.append(polar((a - w) * (1 - t) + tipAngle * t + rng.range(-0.07, 0.07),
                    5.0 + (f.reach - 5.0) * t + rng.range(-0.5, 0.5)));
            }
            // A torn tip, not a point.
            outline.append(polar(tipAngle - 0.07, f.reach - rng.range(0.0, 0.9)));
            outline.append(polar(tipAngle + 0.07, f.reach - rng.range(0.0, 0.9)));
            for (int k = 3; k >= 1; --k) {
                const double t = k / 4.0;
                outline.append(polar((a + w) * (1 - t) + tipAngle * t + rng.range(-0.07, 0.07),
                    5.0 + (f.reach - 5.0) * t + rng.range(-0.5, 0.5)));
            }
            outline.append(polar(a + w, 5.0));
            QPainterPath flap;
            flap.addPolygon(QPolygonF(outline));
            flap.closeSubpath();
            const double facing = std::cos(a - light); // 1 towards the light
            const int level = int(148 + 44 * facing);
            // Edges: shadow below and to the right, light above and to the left.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 18, 16));
            p.drawPath(flap.translated(0.5, 0.5));
            p.setBrush(QColor(250, 248, 242));
            p.drawPath(flap.translated(-0.45, -0.45));
            QLinearGradient metal(polar(a, 5.0), polar(a, f.reach));
            metal.setColorAt(0, QColor(level - 90, level - 92, level - 95));
            metal.setColorAt(0.5, QColor(level, level - 3, level - 8));
            metal.setColorAt(1, QColor(level + 22, level + 19, level + 12));
            p.setBrush(metal);
            p.drawPath(flap);
        }

        // The hole itself.
        QList<QPointF> edge;
        for (int i = 0; i < 11; ++i)
            edge.append(polar(i * 2 * M_PI / 11, rng.range(5.0, 5.9)));
        p.setBrush(Qt::black);
        p.drawPath(smoothClosed(edge));
        // The far wall of the hole catches the light, low on the right.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(110, 106, 100), 0.7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - 4.4, c.y() - 4.4, 8.8, 8.8), -15 * 16, -75 * 16);

        // Glints where the flaps facing the light bend back.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(polar(-2.05, 7.9), 0.95, 0.95);
        p.drawEllipse(polar(-1.18, 7.2), 0.6, 0.6);
        p.drawEllipse(polar(-2.9, 6.9), 0.5, 0.5);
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

// On black the hole is the same as on every other colour: its grey torn
// flaps, lit at the top left, and the lit edges of its cracks ring the black
// opening, so it reads without a ring or a glow of its own.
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
