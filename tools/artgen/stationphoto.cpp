// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Smiley playfield: an old sepia photograph of a railway station hall.
// The iron-and-glass vault is built in perspective through a camera on the
// platform; a train runs in on the left track, smeared along its motion
// towards the vanishing point by the long exposure; people wait on the
// platform; steam hangs under the roof. Then the print: sepia, grain, dust
// and a darkened edge.

#include "photos.h"

#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

// Renders the station photograph in renderStation. A camera on the platform projects world points
// (x across, y into the hall, z up) onto the 800 x 600 frame, and one painter draws the vault,
// walls, tracks, platforms and clock through it from far to near. That painter is ended before a
// pixel pass that brightens the hall towards the vanishing point. The train is drawn on its own
// layer, smeared by zoomBlur towards that point and laid over the hall, then people and steam are
// added. Blur, sepia, dust, scratches, uneven density, vignette and grain make the print, with all
// random choices coming in turn from one Rng seeded with 1899.
constexpr QSize frame(800, 600);
// World units of the hall: it spans x from -20 to 20, the arches of the vault spring at height 11,
// and everything ends at depth 230.
constexpr double hallHalfWidth = 20, springing = 11, far = 230;

// A transparent, premultiplied, frame-sized layer; the train is drawn on it so zoomBlur can
// average alpha along with colour.
QImage layer()
{
    QImage image(frame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Narrows doubles to the floats that QVector3D stores.
QVector3D v(double x, double y, double z)
{
    return QVector3D(float(x), float(y), float(z));
}

// The smear of a fast exposure: each pixel averaged along the line towards
// the vanishing point.
void zoomBlur(QImage &image, QPointF towards, double amount, int samples)
{
    // Reads from a copy, because sampling the image while writing it would pull in pixels that are
    // already smeared.
    const QImage src = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int i = 0; i < samples; ++i) {
                // Samples run from the pixel itself (i = 0) to just under `amount` of the way to
                // `towards`, clamped to the image: with amount 0.1, a pixel 200 pixels from the
                // vanishing point averages 24 samples over about its first 20 pixels of that line.
                const double t = amount * i / samples;
                const int sx = std::clamp(int(x + (towards.x() - x) * t), 0, image.width() - 1);
                const int sy = std::clamp(int(y + (towards.y() - y) * t), 0, image.height() - 1);
                const QRgb c = reinterpret_cast<const QRgb *>(src.constScanLine(sy))[sx];
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                a += qAlpha(c);
            }
            // Alpha is averaged like colour, so the train's edges become partly transparent;
            // integer division truncates each average.
            line[x] = qRgba(r / samples, g / samples, b / samples, a / samples);
        }
    }
}

// Builds a flat silhouette with feet at `feet` and `height` in pixels. It has a coat from 0.15 to
// 0.82 of the height, two legs, a head at 0.9 and, with `hat`, a brim and crown up to 1.06. The
// width is 22 to 28 % of the height, taken from one draw.
QPainterPath person(QPointF feet, double height, bool hat, Rng &rng)
{
    const double w = height * rng.range(0.22, 0.28);
    QPainterPath body;
    // Coat, legs and head.
    body.addPath(smoothClosed({ feet + QPointF(-w * 0.5, -height * 0.15), feet + QPointF(-w * 0.55, -height * 0.7),
        feet + QPointF(-w * 0.3, -height * 0.82), feet + QPointF(w * 0.3, -height * 0.82),
        feet + QPointF(w * 0.55, -height * 0.7), feet + QPointF(w * 0.5, -height * 0.15) }));
    body.addRect(QRectF(feet.x() - w * 0.3, feet.y() - height * 0.2, w * 0.22, height * 0.2));
    body.addRect(QRectF(feet.x() + w * 0.08, feet.y() - height * 0.2, w * 0.22, height * 0.2));
    body.addEllipse(feet + QPointF(0, -height * 0.9), w * 0.2, height * 0.075);
    if (hat) {
        body.addRect(QRectF(feet.x() - w * 0.32, feet.y() - height * 0.97, w * 0.64, height * 0.025));
        body.addRect(QRectF(feet.x() - w * 0.2, feet.y() - height * 1.06, w * 0.4, height * 0.09));
    }
    // simplified() merges the overlapping pieces into one outline, so where the legs overlap the
    // coat the fill does not cancel under the path's default odd-even rule.
    return body.simplified();
}

} // namespace

// Draws in world units through cam; throughout, 470 / cam.depth(point) is used as the pixel size
// of one unit at that point, the same 470 that is given to the camera.
QImage renderStation()
{
    Rng rng(1899);
    const Noise noise(31);
    const QVector3D eye = v(7, 0, 2.6);
    const Camera cam(eye, -4, 470, frame);
    auto P = [&](double x, double y, double z) { return cam.project(v(x, y, z)); };
    // Projecting a point 100000 units straight ahead at eye height gives the vanishing point of
    // every line running along the hall.
    const QPointF vanishing = P(eye.x(), 100000, eye.z());

    QImage image(frame, QImage::Format_RGB32);
    image.fill(QColor(120, 120, 120));
    QPainter p(&image);
    prepare(p);

    // The bright opening at the far end, and the glass of the vault.
    auto archPoint = [&](double theta, double y) {
        // Gives a point of the vault at angle theta, from the right wall at 0 to the left at pi,
        // on a half-ellipse 20 wide and 16 high above the springing; theta = pi/2 is the crown at
        // height 27.
        return P(hallHalfWidth * std::cos(theta), y, springing + hallHalfWidth * 0.8 * std::sin(theta));
    };
    QPolygonF roof;
    for (int i = 0; i <= 40; ++i)
        roof << archPoint(M_PI * i / 40, 3);
    p.setPen(Qt::NoPen);
    // The whole frame is filled with light first, brightest at the vanishing point, and all
    // structure is drawn over it, so the gaps between bars and ribs read as glass.
    QRadialGradient daylight(vanishing, 600);
    daylight.setColorAt(0, QColor(245, 245, 240));
    daylight.setColorAt(1, QColor(150, 150, 150));
    p.setBrush(daylight);
    p.drawRect(QRectF(0, 0, 800, 600));
    // Glazing bars running along the vault.
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    // Fifteen glazing bars at even angles; their points step in depth by a factor of 1.15 from 3
    // towards 230, about 31 points, closer together near the camera.
    for (int k = 1; k < 16; ++k) {
        const double theta = M_PI * k / 16;
        QPolygonF bar;
        for (double y = 3; y < far; y *= 1.15)
            bar << archPoint(theta, y);
        p.drawPolyline(bar);
    }
    // The iron ribs of the vault with their columns, far to near.
    for (double y = far; y >= 4; y -= 9) {
        // Ribs run from 230 down to 5 in steps of 9, so nearer ribs paint over farther ones; scale
        // is the pixel size of one unit at the springing, and the rib pen is half a unit wide but
        // never under one pixel.
        const double scale = 470 / cam.depth(v(0, y, springing));
        QPolygonF rib;
        rib << P(-hallHalfWidth, y, 0);
        for (int i = 40; i >= 0; --i)
            rib << archPoint(M_PI * i / 40, y);
        rib << P(hallHalfWidth, y, 0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(35, 32, 30), std::max(1.0, 0.5 * scale), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPolyline(rib);
        // The lattice zigzags from every other arch point to a point 4 % inside the next one.
        p.setPen(QPen(QColor(35, 32, 30, 120), std::max(0.5, 0.08 * scale)));
        // Lattice work inside the rib.
        for (int i = 0; i < 40; i += 2)
            p.drawLine(archPoint(M_PI * i / 40, y),
                P(hallHalfWidth * 0.96 * std::cos(M_PI * (i + 1) / 40), y,
                    springing + hallHalfWidth * 0.76 * std::sin(M_PI * (i + 1) / 40)));
    }
    // Side walls below the vault: brick arcades, darker.
    for (int side : { -1, 1 }) {
        // Each wall is one quad from depth 3 to 230 and from the floor to the springing, shaded
        // dark near the camera and pale far away.
        const double x = side * hallHalfWidth;
        QPolygonF wall { P(x, 3, 0), P(x, far, 0), P(x, far, springing), P(x, 3, springing) };
        QLinearGradient g(P(x, 3, 0), P(x, far, 0));
        g.setColorAt(0, QColor(70, 62, 55));
        g.setColorAt(1, QColor(165, 160, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(wall);
        // Openings every 9 units: straight sides at depths y+1 and y+8 from height 1 to 6.5,
        // closed by a half-ellipse 3.5 deep and 2.8 high centred on y+4.5.
        for (double y = 8; y < far; y += 9) {
            // An arched opening in the wall, from the platform up.
            QPolygonF arch;
            arch << P(x, y + 1, 1) << P(x, y + 1, 6.5);
            for (int i = 0; i <= 12; ++i) {
                const double t = M_PI * i / 12;
                arch << P(x, y + 4.5 - 3.5 * std::cos(t), 6.5 + 2.8 * std::sin(t));
            }
            arch << P(x, y + 8, 6.5) << P(x, y + 8, 1);
            p.setBrush(QColor(40, 36, 32, 200));
            p.drawPolygon(arch);
        }
    }
    // The floor: tracks with sleepers and rails, and the platforms.
    p.setPen(Qt::NoPen);
    // The track bed is a dark floor at height 0 between the walls; the platforms at height 1 are
    // drawn over it afterwards.
    p.setBrush(QColor(60, 56, 50));
    p.drawPolygon(QPolygonF {
        P(-hallHalfWidth, 2, 0), P(hallHalfWidth, 2, 0), P(hallHalfWidth, far, 0), P(-hallHalfWidth, far, 0) });
    // Two tracks centred at x -8.5 and -0.5; their sleepers are 2.8 wide and 0.4 deep, one every
    // 1.2 units, with no outline.
    for (double trackX : { -8.5, -0.5 }) {
        for (double y = 2; y < far; y += 1.2) {
            p.setBrush(QColor(40, 36, 30));
            p.drawPolygon(QPolygonF { P(trackX - 1.4, y, 0.05), P(trackX + 1.4, y, 0.05),
                P(trackX + 1.4, y + 0.4, 0.05), P(trackX - 1.4, y + 0.4, 0.05) });
        }
        // Rails lie 0.72 either side of the centre at height 0.15; the pen is switched off again
        // so later polygons have no outline.
        for (double r : { -0.72, 0.72 }) {
            p.setPen(QPen(QColor(200, 200, 195), 1.6));
            p.drawLine(P(trackX + r, 2, 0.15), P(trackX + r, far, 0.15));
            p.setPen(Qt::NoPen);
        }
    }
    auto platform = [&](double x0, double x1) {
        QLinearGradient stone(0, 600, 0, vanishing.y());
        stone.setColorAt(0, QColor(150, 145, 135));
        stone.setColorAt(1, QColor(190, 188, 180));
        p.setBrush(stone);
        p.drawPolygon(QPolygonF { P(x0, 1.5, 1), P(x1, 1.5, 1), P(x1, far, 1), P(x0, far, 1) });
        const double edge = x0 > 0 ? x0 : x1;
        p.setBrush(QColor(80, 75, 68));
        p.drawPolygon(QPolygonF { P(edge, 1.5, 1), P(edge, far, 1), P(edge, far, 0), P(edge, 1.5, 0) });
        p.setPen(QPen(QColor(235, 232, 220), 2));
        p.drawLine(P(edge + (x0 > 0 ? 0.3 : -0.3), 1.5, 1), P(edge + (x0 > 0 ? 0.3 : -0.3), far, 1));
        p.setPen(Qt::NoPen);
    };
    // The right platform, from 3 to the wall, carries the people; the left one runs from the wall
    // to -11.5.
    platform(3, hallHalfWidth);
    platform(-hallHalfWidth, -11.5);
    // Worn paving stones, each a little different.
    for (double y = 2; y < 60; y += 2.5)
        for (double x = 3; x < hallHalfWidth; x += 2.5) {
            // Tints cover only the first 60 units in 2.5-unit stones; a positive tone lightens and
            // a negative one darkens, at opacity equal to its size, and noise.at ties each tone to
            // the stone's position.
            const int tone = int(noise.at(x * 1.7, y * 1.3) * 40) - 20;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(tone > 0 ? 255 : 0, tone > 0 ? 250 : 0, tone > 0 ? 240 : 0, std::abs(tone)));
            p.drawPolygon(QPolygonF { P(x, y, 1), P(x + 2.5, y, 1), P(x + 2.5, y + 2.5, 1), P(x, y + 2.5, 1) });
        }
    // Joints between the paving stones.
    p.setPen(QPen(QColor(110, 105, 98), 1));
    // Joints run across the platform as far as depth 120 and along its whole length, 2.5 apart.
    for (double y = 2; y < 120; y += 2.5)
        p.drawLine(P(3, y, 1), P(hallHalfWidth, y, 1));
    for (double x = 5; x < hallHalfWidth; x += 2.5)
        p.drawLine(P(x, 1.5, 1), P(x, far, 1));
    // A clock hanging from a rib over the platform.
    {
        // The clock hangs at height 12 on a wire up to 22; its face has a radius of 1.4 units, and
        // the hands point up and towards the lower right.
        const QPointF c = P(5, 40, 12);
        const double r = 470 / cam.depth(v(5, 40, 12)) * 1.4;
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.drawLine(c, P(5, 40, 22));
        p.setBrush(QColor(235, 230, 215));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.drawLine(c, c + QPointF(0, -r * 0.7));
        p.drawLine(c, c + QPointF(r * 0.5, r * 0.2));
    }
    // The painter must be ended before the scan lines are edited directly below.
    p.end();

    // Haze: the far hall fades into the light.
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Haze depends on distance from the vanishing point, with vertical distance counted
            // 1.4 times, as 0.7 * exp(-d/90): 90 pixels away a pixel moves about 26 % towards
            // (235, 232, 225).
            const double d = std::hypot(x - vanishing.x(), (y - vanishing.y()) * 1.4);
            const double k = std::exp(-d / 90.0) * 0.7;
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) + (235 - qRed(c)) * k), int(qGreen(c) + (232 - qGreen(c)) * k),
                int(qBlue(c) + (225 - qBlue(c)) * k));
        }
    }
    // The train coming in on the left track, smeared by the exposure.
    QImage train = layer();
    {
        QPainter q(&train);
        prepare(q);
        // Carriages span x -2.7 to 1.7 and reach height 4.4, each 15.4 long with 0.6 gaps; there
        // are eleven, drawn from depth 172 back to 12 so the nearer ones cover the farther.
        const double x0 = -2.7, x1 = 1.7, h = 4.4;
        for (double y = 172; y >= 12; y -= 16) {
            const double y0 = y, y1 = y + 15.4;
            // Side of the carriage facing us, and its roof.
            QLinearGradient body(P(x1, y0, 0.6), P(x1, y0, h));
            body.setColorAt(0, QColor(40, 36, 32));
            body.setColorAt(1, QColor(95, 88, 80));
            q.setPen(Qt::NoPen);
            q.setBrush(body);
            // Only three faces are drawn: the side at x1, which faces the camera at x 7, the roof
            // rising 0.6 towards x0, and the front end at y0.
            q.drawPolygon(QPolygonF { P(x1, y0, 0.6), P(x1, y1, 0.6), P(x1, y1, h), P(x1, y0, h) });
            q.setBrush(QColor(150, 145, 138));
            q.drawPolygon(QPolygonF { P(x1, y0, h), P(x1, y1, h), P(x0, y1, h + 0.6), P(x0, y0, h + 0.6) });
            q.setBrush(QColor(30, 28, 26));
            q.drawPolygon(QPolygonF { P(x0, y0, 0.6), P(x1, y0, 0.6), P(x1, y0, h), P(x0, y0, h + 0.6) });
            // A pale band along the side, and windows lit from inside.
            q.setBrush(QColor(170, 160, 140));
            q.drawPolygon(QPolygonF { P(x1, y0, 1.9), P(x1, y1, 1.9), P(x1, y1, 2.2), P(x1, y0, 2.2) });
            // Windows every 2.6 units, stopping 1.5 short of the carriage's far end.
            for (double wy = y0 + 1.2; wy < y1 - 1.5; wy += 2.6) {
                q.setBrush(QColor(250, 245, 225));
                q.drawPolygon(QPolygonF { P(x1, wy, 2.5), P(x1, wy + 1.8, 2.5), P(x1, wy + 1.8, 3.9), P(x1, wy, 3.9) });
            }
            // Wheels.
            q.setBrush(QColor(20, 20, 20));
            // Four wheels per carriage, each with a radius of 0.55 units converted to pixels at
            // its own depth.
            for (double wy : { y0 + 2.5, y0 + 4.5, y1 - 4.5, y1 - 2.5 }) {
                const QPointF c = P(x1, wy, 0.55);
                const double r = 470 / cam.depth(v(x1, wy, 0.55)) * 0.55;
                q.drawEllipse(c, r, r);
            }
        }
    }
    // Only the train is smeared, and it is then drawn over the hazed hall with ordinary blending.
    zoomBlur(train, vanishing, 0.1, 24);
    {
        QPainter q(&image);
        q.drawImage(0, 0, train);
    }

    // People waiting on the platform, and steam under the roof.
    {
        QPainter q(&image);
        prepare(q);
        // A few travellers close by, and the crowd further down.
        for (const auto &[x, y] : { std::pair { 11.5, 14.0 }, { 13.0, 22.0 }, { 9.0, 27.0 }, { 15.5, 31.0 } }) {
            // Four fixed travellers near the camera, each 1.65 to 1.85 units tall.
            const QPointF feet = P(x, y, 1);
            const double height = 470 / cam.depth(v(x, y, 1)) * rng.range(1.65, 1.85);
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(45, 42, 38));
            q.drawPath(person(feet, height, rng.uniform() < 0.7, rng));
        }
        for (int i = 0; i < 40; ++i) {
            // Raising a uniform draw to the power 1.4 crowds people towards the near end of depths
            // 7 to 117, and farther people may stand across a wider strip: at depth 20, x lies
            // between 6 and 12.5.
            const double y = 7 + std::pow(rng.uniform(), 1.4) * 110;
            const double x = 5.5 + rng.range(0.5, std::min(12.0, y * 0.35));
            const QPointF feet = P(x, y, 1);
            const double height = 470 / cam.depth(v(x, y, 1)) * rng.range(1.6, 1.85);
            // Farther figures are paler: tone is 30 plus 0.9 per unit of depth, capped at 120.
            const int tone = int(30 + std::min(90.0, y * 0.9));
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(tone, tone - 4, tone - 8));
            q.drawPath(person(feet, height, rng.uniform() < 0.6, rng));
        }
        for (int i = 0; i < 40; ++i) {
            // Puffs lie between depths 10 and 80 at heights 5 to 12; every puff is sized at the
            // depth of one fixed point, (-8, 30, 8), with a radius of 3 to 9 units.
            const QPointF c = P(rng.range(-6, 2), rng.range(10, 80), rng.range(5, 12));
            const double r = 470 / cam.depth(v(-8, 30, 8)) * rng.range(3, 9);
            QRadialGradient steam(c, r);
            steam.setColorAt(0, QColor(255, 255, 250, 70));
            steam.setColorAt(1, QColor(255, 255, 250, 0));
            q.setBrush(steam);
            q.drawEllipse(c, r, r);
        }
    }

    // The old print: softness, sepia, dust and scratches, grain, dark edges.
    blur(image, 1);
    // Dust and scratches come after sepia, so their warm light and dark tints are not recoloured.
    sepia(image);
    {
        QPainter q(&image);
        prepare(q);
        // 90 specks, each light or dark with even odds.
        for (int i = 0; i < 90; ++i) {
            const bool light = rng.uniform() < 0.5;
            q.setPen(Qt::NoPen);
            q.setBrush(light ? QColor(255, 245, 225, 150) : QColor(40, 25, 10, 150));
            const double r = rng.range(0.5, 1.8);
            q.drawEllipse(QPointF(rng.range(0, 800), rng.range(0, 600)), r, r);
        }
        // Five long, faint, nearly vertical scratches, each starting in the top third and ending
        // somewhere from the middle to the bottom.
        for (int i = 0; i < 5; ++i) {
            const double x = rng.range(40, 760);
            q.setPen(QPen(QColor(255, 245, 225, 70), 0.8));
            q.drawLine(QPointF(x, rng.range(0, 200)), QPointF(x + rng.range(-8, 8), rng.range(300, 600)));
        }
    }
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Uneven density: each channel is scaled by 0.9 plus a fifth of a broad noise value,
            // then capped at 255.
            const double n = 0.9 + 0.2 * noise.fractal(x / 200.0, y / 200.0, 3);
            const QRgb c = line[x];
            line[x] = qRgb(
                std::min(255, int(qRed(c) * n)), std::min(255, int(qGreen(c) * n)), std::min(255, int(qBlue(c) * n)));
        }
    }
    // Vignette and grain come last, so they cover everything.
    vignette(image, 0.8);
    addGrain(image, rng, 9.0, true);
    return image;
}

} // namespace artgen
