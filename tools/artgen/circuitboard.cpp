// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Computer playfield: a macro photograph of a circuit board, seen at a
// low angle like a city of chips and capacitors, lit yellow from the far
// end. The board is a flat texture mapped in perspective; the components
// are boxes and cylinders projected through the same camera and shaded by
// the light, with shadows falling towards the viewer.

#include "photos.h"

#include "canvas.h"

#include <QVector3D>
#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Output size of the photograph; the camera is built for this frame and the lighting pass below
// walks its rows.
constexpr QSize frame(800, 600);
// The board area in world units, and its texture resolution.
constexpr double boardLeft = -13, boardRight = 13, boardNear = -1, boardFar = 19;
// With the board 26 by 20 units, the texture is 2470 by 1900 pixels.
constexpr double texel = 95; // texture pixels per world unit

// A unit vector pointing towards the light, mostly along +y (away from the viewer) and upwards;
// shade() and shadowOf() both rely on it.
const QVector3D toLight = QVector3D(0.25f, 0.85f, 0.55f).normalized();
const QColor lightColour(255, 225, 140);

// A rectangular component; its footprint is in board units with y growing away from the viewer,
// and its kind decides the pads, the white print and the decoration drawn on it.
struct Box
{
    QRectF footprint; // x, y on the board
    double height;
    QColor colour;
    enum Kind { Chip, Resistor, Ceramic, Block } kind;
};

struct Cylinder
{
    QPointF centre;
    double radius, height;
    QColor colour;
};

// Texture x starts at the left edge; y is flipped so the far edge is row 0, e.g. (boardLeft,
// boardFar) maps to (0, 0) and (0, boardNear) to (1235, 1900).
QPointF toTexture(double x, double y)
{
    return { (x - boardLeft) * texel, (boardFar - y) * texel };
}

// Lambert shading: k = ambient + 0.9 * max(0, n.L), tinted by the light colour and boosted by 1.1,
// then clamped. An upward normal has n.L of about 0.53, so k is about 0.75; the front face (0, -1,
// 0) faces away from the light and gets ambient only.
QColor shade(const QColor &base, const QVector3D &normal, double ambient = 0.28)
{
    const double diffuse = std::max(0.0f, QVector3D::dotProduct(normal, toLight));
    const double k = ambient + 0.9 * diffuse;
    return QColor(std::clamp(int(base.red() * k * lightColour.redF() * 1.1), 0, 255),
        std::clamp(int(base.green() * k * lightColour.greenF() * 1.1), 0, 255),
        std::clamp(int(base.blue() * k * lightColour.blueF() * 1.1), 0, 255));
}

// Monotone chain hull: points are sorted by x then y, the lower hull is built left to right and
// the upper hull right to left. A cross product of 0 or less pops the point, so collinear points
// are dropped as well. Fewer than two points give an empty polygon.
QPolygonF convexHull(QList<QPointF> pts)
{
    std::sort(pts.begin(), pts.end(),
        [](const QPointF &a, const QPointF &b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // No hull can need more than twice the point count, so the buffer never overflows.
    QList<QPointF> hull(2 * pts.size());
    int k = 0;
    for (int i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // t = k + 1 stops the upper pass from popping points of the finished lower hull.
    for (int i = int(pts.size()) - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The last point written repeats the first, so it is cut off.
    hull.resize(std::max(0, k - 1));
    return QPolygonF(hull);
}

// Where a point's shadow falls on the board.
QVector3D shadowOf(const QVector3D &p)
{
    // Slides the point along -toLight down to z = 0. Since toLight.y is positive, shadows move
    // towards the viewer: a point 1 unit high lands about 0.45 left and 1.55 nearer.
    return QVector3D(p.x() - toLight.x() * p.z() / toLight.z(), p.y() - toLight.y() * p.z() / toLight.z(), 0);
}

struct Layout
{
    QList<Box> boxes;
    QList<Cylinder> cylinders;
};

// Rejection sampling: each candidate is kept only if, grown by 0.35 on every side, it touches no
// earlier footprint, so components stay at least 0.35 apart. Big parts go first while the board is
// still empty. The box limits count every box placed so far, so the second loop adds at most 6 and
// the last one fills up to 420.
Layout layoutComponents(Rng &rng)
{
    Layout layout;
    QList<QRectF> taken;
    auto free = [&](const QRectF &r) {
        const QRectF grown = r.adjusted(-0.35, -0.35, 0.35, 0.35);
        return std::none_of(taken.begin(), taken.end(), [&](const QRectF &t) { return t.intersects(grown); });
    };
    // A few big chips first: the city's tall blocks.
    for (int tries = 0; tries < 400 && layout.boxes.size() < 34; ++tries) {
        const bool wide = rng.uniform() < 0.5;
        const double w = wide ? rng.range(2.0, 3.4) : rng.range(1.0, 1.6);
        const double d = wide ? rng.range(0.9, 1.4) : rng.range(1.6, 2.8);
        // The origin range keeps the whole chip between x = -12 and 12.
        const QRectF r(rng.range(-12, 12 - w), rng.range(-0.5, 18 - d), w, d);
        if (!free(r))
            continue;
        taken.append(r);
        const int grey = int(rng.range(22, 45));
        layout.boxes.append({ r, rng.range(0.18, 0.3), QColor(grey, grey, grey + 4), Box::Chip });
    }
    // A heat sink block and a few square processors.
    for (int tries = 0; tries < 200 && layout.boxes.size() < 40; ++tries) {
        const double s = rng.range(1.8, 2.6);
        const QRectF r(rng.range(-11, 11 - s), rng.range(1, 17 - s), s, s);
        if (!free(r))
            continue;
        taken.append(r);
        // Sink or processor depends on the parity of the box count so far: with 34 chips, the
        // first square is a processor and the next a heat sink.
        const bool sink = layout.boxes.size() % 2;
        layout.boxes.append({ r, sink ? rng.range(0.9, 1.3) : 0.25, sink ? QColor(170, 175, 185) : QColor(35, 35, 40),
            sink ? Box::Block : Box::Chip });
    }
    // Electrolytic capacitors: the towers.
    for (int tries = 0; tries < 1500 && layout.cylinders.size() < 40; ++tries) {
        const double radius = rng.range(0.28, 0.55);
        const QPointF c(rng.range(-12, 12), rng.range(-0.3, 18));
        const QRectF r(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        if (!free(r))
            continue;
        taken.append(r);
        static const QColor sleeves[]
            = { QColor(30, 60, 150), QColor(25, 25, 30), QColor(40, 90, 60), QColor(120, 30, 130) };
        layout.cylinders.append({ c, radius, radius * rng.range(1.8, 3.0), sleeves[rng.below(4)] });
    }
    // Resistors and small ceramic capacitors: the houses.
    for (int tries = 0; tries < 9000 && layout.boxes.size() < 420; ++tries) {
        const bool resistor = rng.uniform() < 0.6;
        const bool alongX = rng.uniform() < 0.5;
        const double l = resistor ? 0.62 : 0.42, w = resistor ? 0.24 : 0.26;
        // Resistors are 0.62 by 0.24 and ceramics 0.42 by 0.26, turned along x or y at random.
        const QRectF r(rng.range(-12.6, 12.6), rng.range(-0.6, 18.6), alongX ? l : w, alongX ? w : l);
        if (!free(r))
            continue;
        taken.append(r);
        layout.boxes.append({ r, resistor ? 0.12 : 0.16, resistor ? QColor(28, 28, 30) : QColor(190, 150, 90),
            resistor ? Box::Resistor : Box::Ceramic });
    }
    return layout;
}

// The flat board: solder mask, traces, pads, vias and white print.
QImage boardTexture(const Layout &layout, Rng &rng)
{
    // The texture covers the whole board at texel pixels per unit.
    const QSize size(int((boardRight - boardLeft) * texel), int((boardFar - boardNear) * texel));
    QImage tex(size, QImage::Format_RGB32);
    // The noise has its own fixed seed, so the mask's mottling does not depend on the rng
    // sequence.
    const Noise noise(5);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(tex.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A noise cell of 90 pixels is just under one board unit.
            const double n = noise.fractal(x / 90.0, y / 90.0, 4);
            line[x] = qRgb(int(18 + 16 * n), int(78 + 40 * n), int(40 + 18 * n));
        }
    }
    QPainter p(&tex);
    prepare(p);
    auto tx = [](double x, double y) { return toTexture(x, y); };

    // Traces: bundles of parallel lines running along the streets, turning
    // together at 45 degrees, with a via where each ends.
    const QColor trace(60, 140, 62), copper(215, 165, 70);
    for (int i = 0; i < 90; ++i) {
        const int count = 2 + rng.below(7);
        const double pitch = 0.13;
        QPointF a(rng.range(boardLeft, boardRight), rng.range(boardNear, boardFar));
        // An even direction index times 45 degrees means every bundle starts along an axis.
        int dir = 2 * rng.below(4);
        QList<QPointF> spine { a };
        QList<int> dirs;
        for (int seg = 0; seg < 3; ++seg) {
            const double len = rng.range(1.0, 4.5);
            a += QPointF(std::cos(dir * M_PI / 4), std::sin(dir * M_PI / 4)) * len;
            spine.append(a);
            dirs.append(dir);
            // Adding 1 or 7 modulo 8 turns by +45 or -45 degrees, so the three segments bend in
            // 45-degree steps.
            dir = (dir + (rng.uniform() < 0.5 ? 1 : 7)) % 8;
        }
        const bool exposed = rng.uniform() < 0.15;
        for (int k = 0; k < count; ++k) {
            // Offset each line sideways from the spine, keeping the corners.
            QPainterPath path;
            for (int j = 0; j < spine.size(); ++j) {
                // Each spine point is offset square to the segment leaving it; the last point,
                // with no segment after it, uses the one arriving.
                const int d = dirs[std::min<qsizetype>(j, dirs.size() - 1)];
                const QPointF side(-std::sin(d * M_PI / 4), std::cos(d * M_PI / 4));
                const QPointF pt = spine[j] + side * (k * pitch);
                const QPointF t = tx(pt.x(), pt.y());
                j ? path.lineTo(t) : path.moveTo(t);
            }
            p.setBrush(Qt::NoBrush);
            // Lines are 0.055 units wide, about 5 texture pixels; about 15 percent of bundles show
            // bare copper.
            p.setPen(QPen(exposed ? copper : trace, 0.055 * texel, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPath(path);
            // The via sits where each line's path ends.
            const QPointF v = path.currentPosition();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 175, 80));
            p.drawEllipse(v, 0.06 * texel, 0.06 * texel);
            p.setBrush(QColor(20, 25, 15));
            p.drawEllipse(v, 0.025 * texel, 0.025 * texel);
        }
    }
    // Pads and white print around each component's footprint.
    QFont label("Liberation Mono");
    label.setPixelSize(int(0.22 * texel));
    p.setFont(label);
    int number = 1;
    for (const Box &b : layout.boxes) {
        // The footprint's top has the smaller y, so pairing (left, bottom) with (right, top) gives
        // a rectangle of positive height after toTexture flips y.
        const QRectF r(tx(b.footprint.left(), b.footprint.bottom()), tx(b.footprint.right(), b.footprint.top()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(215, 185, 100));
        if (b.kind == Box::Chip) {
            const bool alongX = b.footprint.width() >= b.footprint.height();
            // One pin every 0.25 units along the long side, e.g. a 2.0-unit chip gets 8; drawBox
            // uses the same count and spacing, so the legs land on these pads.
            const int pins = int((alongX ? b.footprint.width() : b.footprint.height()) / 0.25);
            for (int i = 0; i < pins; ++i) {
                const double t = (i + 0.5) / pins;
                if (alongX) {
                    const double x = r.left() + t * r.width();
                    p.drawRect(QRectF(x - 0.05 * texel, r.top() - 0.28 * texel, 0.1 * texel, 0.28 * texel));
                    p.drawRect(QRectF(x - 0.05 * texel, r.bottom(), 0.1 * texel, 0.28 * texel));
                } else {
                    const double y = r.top() + t * r.height();
                    p.drawRect(QRectF(r.left() - 0.28 * texel, y - 0.05 * texel, 0.28 * texel, 0.1 * texel));
                    p.drawRect(QRectF(r.right(), y - 0.05 * texel, 0.28 * texel, 0.1 * texel));
                }
            }
        } else if (b.kind != Box::Block) {
            const bool alongX = b.footprint.width() >= b.footprint.height();
            const double e = 0.09 * texel;
            if (alongX) {
                p.drawRect(QRectF(r.left() - e, r.top() - e / 2, 2 * e, r.height() + e));
                p.drawRect(QRectF(r.right() - e, r.top() - e / 2, 2 * e, r.height() + e));
            } else {
                p.drawRect(QRectF(r.left() - e / 2, r.top() - e, r.width() + e, 2 * e));
                p.drawRect(QRectF(r.left() - e / 2, r.bottom() - e, r.width() + e, 2 * e));
            }
        }
        p.setPen(QPen(QColor(230, 235, 225), 0.025 * texel));
        p.setBrush(Qt::NoBrush);
        if (b.kind == Box::Chip)
            p.drawRect(r.adjusted(-0.4 * texel, -0.4 * texel, 0.4 * texel, 0.4 * texel));
        // The number counts every box, so labels follow layout order; only chips and every fourth
        // other box are labelled, and the capacitors below go on counting after the boxes.
        if (b.kind == Box::Chip || number % 4 == 0)
            p.drawText(r.bottomLeft() + QPointF(-0.35 * texel, 0.7 * texel),
                QString("%1%2")
                    .arg(b.kind == Box::Chip          ? "U"
                            : b.kind == Box::Resistor ? "R"
                                                      : "C")
                    .arg(number));
        ++number;
    }
    for (const Cylinder &c : layout.cylinders) {
        p.setPen(QPen(QColor(230, 235, 225), 0.025 * texel));
        p.setBrush(Qt::NoBrush);
        const QPointF centre = tx(c.centre.x(), c.centre.y());
        p.drawEllipse(centre, (c.radius + 0.08) * texel, (c.radius + 0.08) * texel);
        p.drawText(centre + QPointF(-0.3 * texel, (c.radius + 0.5) * texel), QString("C%1").arg(number++));
    }
    return tex;
}

void drawBox(QPainter &p, const Camera &cam, const QVector3D &eye, const Box &b, const QString &marking)
{
    const double x0 = b.footprint.left(), x1 = b.footprint.right();
    const double y0 = b.footprint.top(), y1 = b.footprint.bottom(), h = b.height;
    // Projects a world point through the camera into image coordinates.
    auto P = [&](double x, double y, double z) { return cam.project(QVector3D(float(x), float(y), float(z))); };
    const QPen edge(QColor(0, 0, 0, 90), 0.6);
    // Legs of the chips: little silver feet along the long sides.
    if (b.kind == Box::Chip) {
        const bool alongX = b.footprint.width() >= b.footprint.height();
        const int pins = int((alongX ? b.footprint.width() : b.footprint.height()) / 0.25);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < pins; ++i) {
            const double t = (i + 0.5) / pins;
            for (int side : { 0, 1 }) {
                QPolygonF leg;
                if (alongX) {
                    const double x = x0 + t * (x1 - x0), y = side ? y1 : y0, out = side ? 0.22 : -0.22;
                    leg << P(x - 0.045, y, h * 0.5) << P(x + 0.045, y, h * 0.5) << P(x + 0.045, y + out, 0.02)
                        << P(x - 0.045, y + out, 0.02);
                } else {
                    const double y = y0 + t * (y1 - y0), x = side ? x1 : x0, out = side ? 0.22 : -0.22;
                    leg << P(x, y - 0.045, h * 0.5) << P(x, y + 0.045, h * 0.5) << P(x + out, y + 0.045, 0.02)
                        << P(x + out, y - 0.045, 0.02);
                }
                p.setBrush(shade(QColor(215, 215, 220), QVector3D(0, side ? 0.6f : -0.6f, 0.8f).normalized(), 0.45));
                p.drawPolygon(leg);
            }
        }
    }
    // Visible faces: front, the side towards the camera, top.
    p.setPen(edge);
    // The front face (y0) is drawn without a test: all footprints start at y of -0.6 or more, and
    // the eye is at y = -3.
    p.setBrush(shade(b.colour, { 0, -1, 0 }));
    p.drawPolygon(QPolygonF { P(x0, y0, 0), P(x1, y0, 0), P(x1, y0, h), P(x0, y0, h) });
    // A side face shows only when the eye lies beyond it; an eye between x0 and x1 sees neither.
    if (eye.x() < x0) {
        p.setBrush(shade(b.colour, { -1, 0, 0 }));
        p.drawPolygon(QPolygonF { P(x0, y0, 0), P(x0, y1, 0), P(x0, y1, h), P(x0, y0, h) });
    } else if (eye.x() > x1) {
        p.setBrush(shade(b.colour, { 1, 0, 0 }));
        p.drawPolygon(QPolygonF { P(x1, y0, 0), P(x1, y1, 0), P(x1, y1, h), P(x1, y0, h) });
    }
    const QPolygonF top { P(x0, y0, h), P(x1, y0, h), P(x1, y1, h), P(x0, y1, h) };
    // The top catches the light most where it faces it: a gradient from
    // the far edge.
    QLinearGradient sheen(P((x0 + x1) / 2, y1, h), P((x0 + x1) / 2, y0, h));
    const QColor lit = shade(b.colour, { 0, 0, 1 }, 0.4);
    sheen.setColorAt(0, lit.lighter(125));
    sheen.setColorAt(1, lit);
    p.setBrush(sheen);
    p.drawPolygon(top);

    if (b.kind == Box::Block) {
        // Fins of the heat sink.
        p.setPen(QPen(shade(b.colour, { 0, -1, 0 }, 0.15), 1.0));
        // Eight fins at ninths of the width, each drawn across the top and down the front to 15
        // percent of the height.
        for (int i = 1; i < 9; ++i) {
            const double x = x0 + (x1 - x0) * i / 9;
            p.drawLine(P(x, y0, h), P(x, y1, h));
            p.drawLine(P(x, y0, h), P(x, y0, h * 0.15));
        }
    } else if (b.kind == Box::Chip) {
        // Printed type number on the top, in perspective.
        QTransform t;
        // The text box is 300 wide with the footprint's aspect, e.g. a 2.0 by 1.0 top gives 300 by
        // 150 and a 45-pixel font. Its bottom-left corner maps to the near-left corner of the top,
        // so the text faces the viewer.
        const double w = 300, hh = 300 * (y1 - y0) / (x1 - x0);
        // If the projected top admits no quad mapping, the marking is skipped.
        if (QTransform::quadToQuad(
                QPolygonF { QPointF(0, hh), QPointF(w, hh), QPointF(w, 0), QPointF(0, 0) }, top, t)) {
            p.save();
            p.setTransform(t, true);
            QFont f("Liberation Sans");
            f.setPixelSize(int(std::min(hh * 0.3, 60.0)));
            p.setFont(f);
            p.setPen(QColor(170, 170, 160, 200));
            p.drawText(QRectF(0, 0, w, hh), Qt::AlignCenter, marking);
            p.setBrush(QColor(15, 15, 15));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(w * 0.1, hh * 0.8), w * 0.03, w * 0.03);
            p.restore();
        }
    } else if (b.kind == Box::Resistor) {
        // Silver end caps.
        p.setPen(Qt::NoPen);
        p.setBrush(shade(QColor(200, 200, 205), { 0, 0, 1 }, 0.5));
        // Caps cover 0.1 units at both ends of the long axis.
        if (x1 - x0 > y1 - y0) {
            p.drawPolygon(QPolygonF { P(x0, y0, h), P(x0 + 0.1, y0, h), P(x0 + 0.1, y1, h), P(x0, y1, h) });
            p.drawPolygon(QPolygonF { P(x1 - 0.1, y0, h), P(x1, y0, h), P(x1, y1, h), P(x1 - 0.1, y1, h) });
        } else {
            p.drawPolygon(QPolygonF { P(x0, y0, h), P(x1, y0, h), P(x1, y0 + 0.1, h), P(x0, y0 + 0.1, h) });
            p.drawPolygon(QPolygonF { P(x0, y1 - 0.1, h), P(x1, y1 - 0.1, h), P(x1, y1, h), P(x0, y1, h) });
        }
    }
}

void drawCylinder(QPainter &p, const Camera &cam, const QVector3D &eye, const Cylinder &c)
{
    // The side is 28 facets; the top polygon and the cross use the same points.
    const int n = 28;
    auto at = [&](int i, double z) {
        const double a = i * 2 * M_PI / n;
        return QVector3D(
            float(c.centre.x() + c.radius * std::cos(a)), float(c.centre.y() + c.radius * std::sin(a)), float(z));
    };
    // Side strips that face the camera, far ones first.
    QList<int> strips;
    // A strip is kept when its outward normal points towards the eye from the strip's middle, so
    // hidden strips are never painted.
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5) * 2 * M_PI / n;
        const QVector3D normal(float(std::cos(a)), float(std::sin(a)), 0);
        const QVector3D mid = at(i, c.height / 2) + (at(i + 1, c.height / 2) - at(i, c.height / 2)) * 0.5f;
        if (QVector3D::dotProduct(normal, eye - mid) > 0)
            strips.append(i);
    }
    p.setPen(Qt::NoPen);
    for (int i : strips) {
        const double a = (i + 0.5) * 2 * M_PI / n;
        const QVector3D normal(float(std::cos(a)), float(std::sin(a)), 0);
        // The pale stripe that marks the minus leg.
        const bool stripe = std::abs(std::remainder(a - 4.2, 2 * M_PI)) < 0.35;
        QColor base = stripe ? QColor(200, 200, 210) : c.colour;
        QColor col = shade(base, normal, 0.35);
        // A glossy highlight where the sleeve mirrors the light.
        const QVector3D view = (eye - at(i, c.height / 2)).normalized();
        const QVector3D half = (view + toLight).normalized();
        // Blinn-Phong: the half vector between view and light, with exponent 18, gives a tight
        // highlight.
        const double specular = std::pow(std::max(0.0f, QVector3D::dotProduct(normal, half)), 18.0);
        // The highlight adds a warm white, weighted 200, 190 and 150, clamped to 255.
        col = QColor(std::min(255, int(col.red() + 200 * specular)), std::min(255, int(col.green() + 190 * specular)),
            std::min(255, int(col.blue() + 150 * specular)));
        p.setBrush(col);
        p.drawPolygon(QPolygonF { cam.project(at(i, 0)), cam.project(at(i + 1, 0)), cam.project(at(i + 1, c.height)),
            cam.project(at(i, c.height)) });
    }
    // The aluminium top with its pressed cross.
    QPolygonF top;
    for (int i = 0; i < n; ++i)
        top << cam.project(at(i, c.height));
    p.setBrush(shade(QColor(205, 205, 215), { 0, 0, 1 }, 0.5));
    p.setPen(QPen(QColor(90, 90, 100), 0.8));
    p.drawPolygon(top);
    const QVector3D centre(float(c.centre.x()), float(c.centre.y()), float(c.height));
    p.setPen(QPen(QColor(120, 120, 130), 1.2));
    // Four spokes at quarter turns, 0.7 of the radius long, form the cross.
    for (int i = 0; i < 4; ++i) {
        const QVector3D edgePoint = at(i * n / 4, c.height);
        p.drawLine(cam.project(centre), cam.project(centre + (edgePoint - centre) * 0.7f));
    }
}

} // namespace

QImage renderCircuitBoard()
{
    // A fixed seed: layout, texture, markings and grain draw from one generator in that order, so
    // any extra draw in an earlier step changes everything after it.
    Rng rng(2024);
    const Layout layout = layoutComponents(rng);
    const QImage texture = boardTexture(layout, rng);

    const QVector3D eye(0.3f, -3.0f, 4.6f);
    // The eye stands left of the board's middle, before its near edge (y = -1) and 4.6 units above
    // it.
    const Camera cam(eye, 37, 640, frame);
    QImage image(frame, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    prepare(p);

    // The board in perspective.
    const QPolygonF flat { QPointF(0, texture.height()), QPointF(texture.width(), texture.height()),
        QPointF(texture.width(), 0), QPointF(0, 0) };
    // The four projected board corners. A plane seen in perspective is a projective transform, so
    // quadToQuad maps the flat texture exactly; its bottom row is the near edge, as toTexture
    // makes it.
    const QPolygonF onScreen { cam.project({ float(boardLeft), float(boardNear), 0 }),
        cam.project({ float(boardRight), float(boardNear), 0 }), cam.project({ float(boardRight), float(boardFar), 0 }),
        cam.project({ float(boardLeft), float(boardFar), 0 }) };
    QTransform mapping;
    QTransform::quadToQuad(flat, onScreen, mapping);
    p.save();
    p.setTransform(mapping);
    p.drawImage(0, 0, texture);
    p.restore();

    // Shadows, all first, so that no shadow falls on a component.
    p.setPen(Qt::NoPen);
    // Dark, slightly green and translucent, so the traces still show through.
    p.setBrush(QColor(0, 10, 0, 120));
    // The hull of the four base corners and the shadows of the four top corners covers the shadow
    // of the whole box.
    for (const Box &b : layout.boxes) {
        QList<QPointF> pts;
        for (double x : { b.footprint.left(), b.footprint.right() })
            for (double y : { b.footprint.top(), b.footprint.bottom() }) {
                pts << cam.project(QVector3D(float(x), float(y), 0));
                pts << cam.project(shadowOf(QVector3D(float(x), float(y), float(b.height))));
            }
        p.drawPolygon(convexHull(pts));
    }
    // Sixteen points round the base, each with the shadow of the point above it on the top rim.
    for (const Cylinder &c : layout.cylinders) {
        QList<QPointF> pts;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 2 * M_PI / 16;
            const QVector3D base(
                float(c.centre.x() + c.radius * std::cos(a)), float(c.centre.y() + c.radius * std::sin(a)), 0);
            pts << cam.project(base) << cam.project(shadowOf(base + QVector3D(0, 0, float(c.height))));
        }
        p.drawPolygon(convexHull(pts));
    }

    // Components from far to near.
    struct Item
    {
        double depth;
        const Box *box;
        const Cylinder *cylinder;
    };
    QList<Item> items;
    for (const Box &b : layout.boxes)
        items.append(
            { cam.depth(QVector3D(float(b.footprint.center().x()), float(b.footprint.bottom()), 0)), &b, nullptr });
    for (const Cylinder &c : layout.cylinders)
        items.append({ cam.depth(QVector3D(float(c.centre.x()), float(c.centre.y() + c.radius), 0)), nullptr, &c });
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.depth > b.depth; });
    static const char *const types[]
        = { "74HC04", "74LS138", "NE555", "LM358", "27C256", "Z80 CPU", "6502", "MAX232", "AT28C64", "UA741" };
    for (const Item &item : items) {
        if (item.box)
            drawBox(p, cam, eye, *item.box, QString("%1\n%2").arg(types[rng.below(10)]).arg(8800 + rng.below(1200)));
        else
            drawCylinder(p, cam, eye, *item.cylinder);
    }
    p.end();

    // Yellow light pouring in from the far end, falling off towards us.
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // glow adds up to 250, 200 and 50 in the top row and fades with distance, e.g. 34, 27 and
        // 7 at y = 300. dim goes from 1.1 at the top to about 0.78 at the bottom.
        const double glow = std::exp(-y / 150.0);
        const double dim = 0.75 + 0.35 * std::exp(-y / 260.0);
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb(std::min(255, int(qRed(c) * dim + 250 * glow)),
                std::min(255, int(qGreen(c) * dim + 200 * glow)), std::min(255, int(qBlue(c) * dim + 50 * glow)));
        }
    }
    // A shallow depth of field: sharp across the middle.
    depthOfField(image, 3, [](int, int y) { return (std::abs(y - 340) - 90) / 160.0; });
    bloom(image, 6, 0.35);
    vignette(image, 0.45);
    // The grain draws from the same generator, after every other use of it.
    addGrain(image, rng, 4.0, false);
    return image;
}

} // namespace artgen
