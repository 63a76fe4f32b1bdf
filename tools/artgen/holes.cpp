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
    return supersampled({size, size}, ratio, Qt::transparent, 8, [s](QPainter &p) {
        p.scale(s, s);
        const QPointF c(16, 16);
        Rng rng(7);

        // Radial cracks reaching out beyond the torn rim.
        p.setPen(QPen(QColor(40, 40, 40), 0.9, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9 + rng.range(-0.25, 0.25);
            const double r0 = 7, r1 = rng.range(11.5, 15);
            QPainterPath crack;
            crack.moveTo(c + QPointF(std::cos(a), std::sin(a)) * r0);
            const double bend = a + rng.range(-0.2, 0.2);
            crack.lineTo(c + QPointF(std::cos(bend), std::sin(bend)) * (r0 + r1) / 2);
            crack.lineTo(c + QPointF(std::cos(a), std::sin(a)) * r1);
            p.drawPath(crack);
        }

        // The torn rim: a jagged ring, dark grey, lighter at its torn edge.
        QPainterPath rim;
        const int teeth = 22;
        for (int i = 0; i < teeth; ++i) {
            const double a = i * 2 * M_PI / teeth;
            const double r = (i % 2 ? rng.range(7.5, 8.5) : rng.range(9.5, 11.5));
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
            i == 0 ? rim.moveTo(pt) : rim.lineTo(pt);
        }
        rim.closeSubpath();
        QRadialGradient rimShade(c, 11.5);
        rimShade.setColorAt(0.45, QColor(25, 25, 25));
        rimShade.setColorAt(0.75, QColor(95, 90, 85));
        rimShade.setColorAt(1.0, QColor(170, 165, 160));
        p.setPen(QPen(QColor(30, 30, 30), 0.7));
        p.setBrush(rimShade);
        p.drawPath(rim);

        // The hole itself.
        QPainterPath hole;
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * M_PI / 12;
            const double r = rng.range(5.0, 6.2);
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
            i == 0 ? hole.moveTo(pt) : hole.lineTo(pt);
        }
        hole.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(hole);

        // Glints on the metal of the rim, where the light catches it.
        p.setPen(QPen(QColor(255, 255, 255), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 100 * 16, 50 * 16);
        p.setPen(QPen(QColor(230, 230, 230), 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - 7.5, c.y() - 7.5, 15, 15), 290 * 16, 30 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x() - 5.5, c.y() - 6.5), 1.1, 1.1);
        p.drawEllipse(QPointF(c.x() + 7.5, c.y() + 3), 0.8, 0.8);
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
            changes.append({QPoint(x, y), colour});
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

} // namespace

void addHoles(Registry &r)
{
    r["holeOnWhite"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0xFFFFFF)), ratio)); };
    r["holeOnGreen"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x00FF00)), ratio)); };
    r["holeOnBlue"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x0000FF)), ratio)); };
    r["holeOnBlueMarker"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x0000FF)), ratio, 1)); };
    r["holeOnDarkGreen"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x008000)), ratio)); };
    r["holeOnBlack"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0x000000)), ratio)); };
    r["holeOnOrange"] = [](int ratio) { return picture(holeOn(QColor(QRgb(0xFF8000)), ratio)); };
}

} // namespace artgen
