// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Fisch playfield: a coral reef in blue water with tropical fish and a
// diver. Light comes from the surface at the top in rays and rippling
// caustics; the water swallows colour and contrast with distance, so each
// layer is hazed towards the water's blue the farther back it lies.

#include "photos.h"

#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

// Paints the coral-reef picture into a 1024 x 768 image. renderCoralReef lays down an open-water
// gradient with a rippled surface and additive sun rays. It then paints three reefs, far, middle
// and near, each on its own transparent layer that is hazed towards the water blue by its
// distance, blurred and laid over the frame. Caustics, specks, a vignette and grain follow. The
// helpers reef, the coral kinds, tropicalFish and diver draw straight into whatever painter they
// get. Every random choice comes in turn from one Rng seeded with 808, so adding, removing or
// reordering a draw moves every later placement.
constexpr QSize frame(1024, 768);
const QColor deepWater(8, 50, 110);

// Gives a fresh frame-sized canvas, transparent everywhere and in premultiplied ARGB, the format
// haze expects; over() then shows only what was painted on it.
QImage layer()
{
    QImage image(frame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Pulls the colours of a layer towards the water by `amount`, keeping alpha.
void haze(QImage &image, double amount, const QColor &water)
{
    // Works directly on the raw scan lines, so painting on the layer must be finished before this
    // is called.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // Fully transparent pixels are skipped, so empty parts of a layer never get tinted.
            if (a == 0)
                continue;
            // Premultiplied: mix with the water colour scaled by alpha.
            auto ch = [&](int v, int w) { return int(v + (w * a / 255 - v) * amount); };
            // Because pixels are premultiplied, the water colour is scaled by alpha before mixing:
            // with alpha 128, amount 0.7, blue 60 and water blue 170, the target is 170*128/255 =
            // 85 (integer division) and the result is 60 + 25*0.7 = 77, which stays within the
            // alpha.
            line[x] = qRgba(ch(qRed(c), water.red()), ch(qGreen(c), water.green()), ch(qBlue(c), water.blue()), a);
        }
    }
}

// Uses the painter's default source-over blending at the origin; the painter closes at the end of
// scope, so direct pixel work on `below` can follow.
void over(QImage &below, const QImage &above)
{
    QPainter p(&below);
    p.drawImage(0, 0, above);
}

// Tropical fish, facing left at the origin, `length` long.
enum class Species { Clown, BlueTang, YellowTang, Angel, Butterfly };

// Draws in a 100-unit model space scaled by `length`, with the tail reaching x = 102. Everything
// happens between save and restore, so the caller's transform, pen and brush come back unchanged.
void tropicalFish(QPainter &p, QPointF at, double length, bool facingRight, Species species, double tilt = 0)
{
    p.save();
    p.translate(at);
    p.rotate(tilt);
    // Scaling applies to the model before the tilt, so a positive tilt turns the fish the same way
    // on screen whichever way it faces; for example, length 70 gives 0.7 across, or -0.7 when
    // facing right.
    p.scale(length / 100.0 * (facingRight ? -1 : 1), length / 100.0);
    // Deep-bodied kinds get a half-height of 36 instead of 22, and every fin, marking and the eye
    // below scale with it.
    const bool tall = species == Species::YellowTang || species == Species::Angel || species == Species::Butterfly;
    const double h = tall ? 36 : 22;
    QColor body, fin;
    switch (species) {
    case Species::Clown:
        body = QColor(255, 110, 10);
        fin = QColor(240, 90, 0);
        break;
    case Species::BlueTang:
        body = QColor(30, 90, 230);
        fin = QColor(255, 210, 0);
        break;
    case Species::YellowTang:
        body = QColor(255, 225, 20);
        fin = QColor(250, 210, 0);
        break;
    case Species::Angel:
        body = QColor(235, 235, 240);
        fin = QColor(230, 230, 240);
        break;
    case Species::Butterfly:
        body = QColor(255, 240, 150);
        fin = QColor(255, 200, 0);
        break;
    }
    const QColor ink(20, 20, 30);
    // Tail.
    inked(p, smoothClosed({ { 84, 0 }, { 102, -h * 0.55 }, { 97, 0 }, { 102, h * 0.55 } }), fin, ink, 0.8);
    // Fins above and below.
    if (species == Species::Angel) {
        // The angel's fins reach out to 2.2 times the half-height, 79 units for h = 36, where the
        // other kinds stop at 1.35.
        inked(p, smoothClosed({ { 30, -h * 0.8 }, { 70, -h * 2.2 }, { 74, -h * 0.6 } }), fin, ink, 0.8);
        inked(p, smoothClosed({ { 30, h * 0.8 }, { 70, h * 2.2 }, { 74, h * 0.6 } }), fin, ink, 0.8);
    } else {
        inked(p, smoothClosed({ { 24, -h * 0.85 }, { 56, -h * 1.35 }, { 80, -h * 0.4 } }), fin, ink, 0.8);
        inked(p, smoothClosed({ { 40, h * 0.8 }, { 60, h * 1.2 }, { 80, h * 0.4 } }), fin, ink, 0.8);
    }
    // Body, rounder for the tall ones, shaded from above.
    QLinearGradient shade(0, -h, 0, h);
    // The gradient runs from -h at the top to +h at the bottom, so the fish stays lit from above
    // even when mirrored, because the mirror flips only x.
    shade.setColorAt(0, body.lighter(130));
    shade.setColorAt(0.5, body);
    shade.setColorAt(1, body.darker(170));
    // The outline is kept as a path because it is also the clip for the markings below.
    const QPainterPath shape = smoothClosed({ { 0, 2 }, { 18, -h * 0.95 }, { 60, -h }, { 86, -h * 0.35 }, { 90, 0 },
        { 86, h * 0.35 }, { 60, h }, { 18, h * 0.95 } });
    inked(p, shape, shade, ink, 0.9);
    // Markings are clipped to the body, so bars drawn at full height, even the angel's at ±2h,
    // never spill onto the fins; the inner save lets the clip drop again before the eye is drawn.
    p.save();
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    switch (species) {
    case Species::Clown:
        // Each clown band is a dark bar 14 wide with a white bar 10 wide over it, which leaves a
        // 2-unit dark edge on each side.
        for (double x : { 20.0, 50.0, 80.0 }) {
            p.setBrush(ink);
            p.drawRect(QRectF(x - 7, -h, 14, 2 * h));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(x - 5, -h, 10, 2 * h));
        }
        break;
    case Species::BlueTang:
        p.setBrush(QColor(10, 20, 50));
        p.drawPath(
            smoothClosed({ { 26, -10 }, { 60, -18 }, { 86, -4 }, { 60, -8 }, { 40, 2 }, { 60, 10 }, { 40, 8 } }));
        break;
    case Species::Angel:
        p.setBrush(QColor(30, 30, 40));
        for (double x : { 30.0, 52.0, 74.0 })
            p.drawRect(QRectF(x - 4, -h * 2, 8, h * 4));
        break;
    case Species::Butterfly:
        p.setBrush(QColor(30, 30, 40));
        p.drawRect(QRectF(12, -h, 7, 2 * h));
        p.setBrush(QColor(255, 170, 0));
        p.drawRect(QRectF(66, -h, 30, 2 * h));
        break;
    case Species::YellowTang:
        break;
    }
    p.restore();
    // Eye.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The eye sits near the head, a quarter of the half-height above the axis; the pupil is
    // shifted 1 unit further towards the head.
    p.drawEllipse(QPointF(14, -h * 0.25), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(13, -h * 0.25), 3, 3);
    p.restore();
}

// A brain coral: a dome of meandering ridges, shaded as a sphere lit from
// the surface.
void brainCoral(QPainter &p, QPointF base, double w, double h, QColor colour, Rng &rng)
{
    // Renders the dome pixel by pixel into its own premultiplied image of at least 4 x 4 and draws
    // it with its bottom centre on `base`. It takes one seed from the generator for the ridge
    // noise.
    const int iw = std::max(4, int(w)), ih = std::max(4, int(h));
    QImage dome(iw, ih, QImage::Format_ARGB32_Premultiplied);
    dome.fill(Qt::transparent);
    const Noise ridges(rng.next());
    for (int y = 0; y < ih; ++y) {
        auto *line = reinterpret_cast<QRgb *>(dome.scanLine(y));
        for (int x = 0; x < iw; ++x) {
            // Position on the dome: u across, v up from the base.
            const double u = (x + 0.5) / iw * 2 - 1, v = 1 - (y + 0.5) / ih;
            const double r2 = u * u + v * v;
            // Only the upper half-disc u² + v² <= 1 is filled; the corners stay transparent.
            if (r2 > 1)
                continue;
            // nz is the height of a unit sphere above this point, the front part of its surface
            // normal.
            const double nz = std::sqrt(1 - r2);
            // Light comes mostly from above (v), a little from the left (-u) and from the front
            // (nz), and never drops below 0.35.
            const double light = 0.35 + 0.65 * std::clamp(0.2 * -u + 0.8 * v + 0.4 * nz, 0.0, 1.0);
            const double n = ridges.fractal(x / 16.0, y / 11.0, 2);
            // Where sin(20 n) comes near zero, along the level lines of the noise, the brightness
            // drops to 0.45; this traces the meandering grooves.
            const double groove = std::abs(std::sin(n * 20));
            const double k = light * (groove < 0.35 ? 0.45 : 1.0) * (0.85 + 0.3 * n);
            // Alpha rises steeply inside the rim and is full once 1 - r2 reaches about 0.13; r2 =
            // 0.95 gives 100, a soft antialiased edge.
            const int a = std::clamp(int((1 - r2) * 2000), 0, 255);
            // Each channel is clamped and then multiplied by alpha because the image is
            // premultiplied.
            auto ch = [&](int c) { return std::clamp(int(c * k), 0, 255) * a / 255; };
            line[x] = qRgba(ch(colour.red()), ch(colour.green()), ch(colour.blue()), a);
        }
    }
    p.drawImage(QPointF(base.x() - iw / 2.0, base.y() - ih), dome);
}

// Draws one branch from `base` at `angle` radians from vertical (0 is straight up, positive leans
// right), then recurses from its tip. Depth 0 ends in a pale round polyp. Each level is 0.78 times
// as wide and 0.6 to 0.85 times as long, so depth 3 gives four levels of branches.
void branchCoral(
    QPainter &p, QPointF base, double angle, double length, double width, QColor colour, int depth, Rng &rng)
{
    const QPointF tip = base + QPointF(std::sin(angle), -std::cos(angle)) * length;
    QLinearGradient g(base, tip);
    g.setColorAt(0, colour.darker(140));
    g.setColorAt(1, colour.lighter(120));
    p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, tip);
    if (depth == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(160));
        p.drawEllipse(tip, width * 0.55, width * 0.55);
        return;
    }
    // The loop condition draws a new number at every check. The first two branches always grow, a
    // third grows only on a draw under 0.3 at i = 2, and i = 3 always stops, so a fork has two or
    // three branches and each check uses up one draw.
    for (int i = 0; i < 2 + (rng.uniform() < 0.3); ++i)
        branchCoral(
            p, tip, angle + rng.range(-0.6, 0.6), length * rng.range(0.6, 0.85), width * 0.78, colour, depth - 1, rng);
}

// Spreads 60 curved strands up to 1.1 rad, about 63 degrees, either side of vertical from one
// root. Each strand's midpoint uses only 0.6 of its angle, so the strands bend outward as they
// rise.
void seaFan(QPainter &p, QPointF base, double size, QColor colour, Rng &rng)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 60; ++i) {
        const double a = rng.range(-1.1, 1.1);
        const double len = size * rng.range(0.6, 1.0);
        QPointF mid = base + QPointF(std::sin(a * 0.6) * len * 0.5, -std::cos(a * 0.6) * len * 0.5);
        QPointF tip = base + QPointF(std::sin(a) * len, -std::cos(a) * len);
        p.setPen(QPen(colour, rng.range(1.0, 2.2)));
        p.drawPath(smoothOpen({ base, mid, tip }));
    }
    // The fine mesh between the branches.
    p.setPen(QPen(QColor(colour.red(), colour.green(), colour.blue(), 90), 0.8));
    // Arcs start at 30 degrees and sweep 120 degrees (Qt counts in sixteenths of a degree), the
    // top of each circle round the root; radii step by size/14 from a fifth of size, about 12
    // arcs.
    for (double r = size * 0.2; r < size; r += size / 14)
        p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
}

// Draws a trapezoid 0.8 w wide at the foot and w wide at the top, brightest right of centre from
// the horizontal gradient, with a dark ellipse on top for the opening; it takes no random draws.
void tubeSponge(QPainter &p, QPointF base, double w, double h, QColor colour)
{
    QLinearGradient g(base.x() - w / 2, 0, base.x() + w / 2, 0);
    g.setColorAt(0, colour.darker(200));
    g.setColorAt(0.6, colour.lighter(120));
    g.setColorAt(1, colour.darker(150));
    QPainterPath tube;
    tube.moveTo(base.x() - w * 0.4, base.y());
    tube.lineTo(base.x() - w / 2, base.y() - h);
    tube.lineTo(base.x() + w / 2, base.y() - h);
    tube.lineTo(base.x() + w * 0.4, base.y());
    tube.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(tube);
    p.setBrush(colour.darker(300));
    p.drawEllipse(QPointF(base.x(), base.y() - h), w / 2 * 0.8, w * 0.16);
}

// Fans 70 tentacles up to 1.5 rad either side of vertical, with their height cut to 0.8. Each is a
// three-point curve with a random sideways kink. lighter() with factors from 90 to 150 makes some
// tentacles slightly darker and some lighter than `colour`.
void anemone(QPainter &p, QPointF base, double size, QColor colour, Rng &rng)
{
    for (int i = 0; i < 70; ++i) {
        const double a = rng.range(-1.5, 1.5);
        const double len = size * rng.range(0.5, 1.0);
        const QPointF tip = base + QPointF(std::sin(a) * len, -std::cos(a) * len * 0.8);
        p.setPen(QPen(colour.lighter(int(rng.range(90, 150))), size * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ base, (base + tip) / 2 + QPointF(rng.range(-6, 6), 0), tip }));
    }
}

// A reef of the given extent: rocks and corals standing on the sand line.
void reef(QPainter &p, double top, double bottom, double scale, Rng &rng, int count)
{
    // There are six colours, indexed by rng.below(6) below, so that count must stay in step with
    // this table.
    static const QColor coralColours[] = { QColor(230, 90, 150), QColor(250, 160, 60), QColor(170, 80, 220),
        QColor(240, 220, 90), QColor(90, 200, 180), QColor(230, 70, 60) };
    // Rock base.
    QList<QPointF> rock { { -50, bottom + 50 } };
    // The rock outline runs from x -50 to 1080, past both frame edges, with points 60 * scale
    // apart, so nearer reefs get fewer, broader humps. Its ridge lies 35 % of the way from top to
    // bottom, jittered by ±30 * scale, and the end points drop 50 below the bottom.
    for (double x = -50; x <= 1080; x += 60 * scale)
        rock.append(QPointF(x, top + (bottom - top) * 0.35 + rng.range(-30, 30) * scale));
    rock.append(QPointF(1080, bottom + 50));
    QLinearGradient stone(0, top, 0, bottom);
    stone.setColorAt(0, QColor(120, 110, 100));
    stone.setColorAt(1, QColor(50, 45, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(stone);
    p.drawPath(smoothClosed(rock));
    for (int i = 0; i < count; ++i) {
        // Coral bases fall anywhere from 30 % down the reef to its bottom, and slightly past the
        // frame sides.
        const QPointF base(rng.range(-40, 1060), rng.range(top + (bottom - top) * 0.3, bottom));
        // The colour is drawn before the kind for every piece, even a brain coral, which uses its
        // own fixed tan.
        const QColor c = coralColours[rng.below(6)];
        // Five kinds; a result of 4 falls to the default, an anemone.
        switch (rng.below(5)) {
        case 0:
            brainCoral(p, base, rng.range(60, 140) * scale, rng.range(40, 80) * scale, QColor(190, 150, 90), rng);
            break;
        case 1:
            branchCoral(p, base, rng.range(-0.3, 0.3), rng.range(30, 50) * scale, 9 * scale, c, 3, rng);
            break;
        case 2:
            seaFan(p, base, rng.range(70, 130) * scale, c, rng);
            break;
        case 3:
            // A sponge cluster has three tubes 18 * scale apart, each with its own width, height
            // and slight vertical offset.
            for (int k = 0; k < 3; ++k)
                tubeSponge(p, base + QPointF(k * 18 * scale, rng.range(-5, 5)), rng.range(14, 22) * scale,
                    rng.range(40, 90) * scale, c);
            break;
        default:
            anemone(p, base, rng.range(30, 60) * scale, c, rng);
            break;
        }
    }
}

// Draws the diver in its own units around `at`, scaled by s: head near the origin, fins out to x
// 336, swimming towards negative x. Fins and legs come first so that the body, tank, arms and head
// cover their ends.
void diver(QPainter &p, QPointF at, double s)
{
    p.save();
    p.translate(at);
    p.scale(s, s);
    const QColor suit(25, 30, 40), ink(5, 5, 10);
    // Fins.
    inked(p, smoothClosed({ { 250, -10 }, { 330, -40 }, { 336, -20 }, { 262, 4 } }), QColor(240, 200, 20), ink, 1.5);
    inked(p, smoothClosed({ { 246, 16 }, { 326, 30 }, { 322, 48 }, { 250, 32 } }), QColor(220, 180, 10), ink, 1.5);
    // Legs, body and arms.
    p.setPen(QPen(suit, 26, Qt::SolidLine, Qt::RoundCap));
    // Legs are thick round-capped strokes whose ends run under the fins and the body.
    p.drawLine(QPointF(150, 8), QPointF(252, -4));
    p.drawLine(QPointF(150, 14), QPointF(248, 24));
    inked(p, smoothClosed({ { 40, -10 }, { 100, -28 }, { 170, -16 }, { 176, 22 }, { 100, 30 }, { 40, 20 } }), suit, ink,
        1.5);
    // The yellow tank on the back.
    QLinearGradient steel(0, -50, 0, -20);
    steel.setColorAt(0, QColor(255, 240, 120));
    steel.setColorAt(1, QColor(200, 150, 0));
    QPainterPath tank;
    // The tank sits above the back (negative y is up), from x 70 to 180.
    tank.addRoundedRect(QRectF(70, -52, 110, 28), 13, 13);
    inked(p, tank, steel, ink, 1.5);
    p.setPen(QPen(suit, 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 0), QPointF(6, 20));
    p.drawLine(QPointF(70, 10), QPointF(20, 36));
    // Head with mask and regulator.
    inked(p, ellipse({ 30, -6 }, 22, 20), suit, ink, 1.5);
    QLinearGradient glass(0, -18, 0, 2);
    glass.setColorAt(0, QColor(200, 240, 255));
    glass.setColorAt(1, QColor(40, 90, 140));
    QPainterPath mask;
    mask.addRoundedRect(QRectF(6, -18, 22, 16), 5, 5);
    inked(p, mask, glass, ink, 2);
    inked(p, ellipse({ 14, 10 }, 6, 5), QColor(60, 60, 70), ink, 1);
    p.setPen(QPen(QColor(50, 50, 60), 3));
    p.setBrush(Qt::NoBrush);
    // The hose runs from the regulator up over the shoulder to the tank.
    p.drawPath(smoothOpen({ { 14, 12 }, { 40, 30 }, { 80, -26 } }));
    p.restore();
}

} // namespace

// Returns an opaque RGB32 image. Each painter is scoped in braces or ended, so it is finished
// before the next blur or direct scan-line pass touches the same image.
QImage renderCoralReef()
{
    // Both come from constant seeds, and every placement below draws from rng in turn.
    Rng rng(808);
    const Noise noise(21);
    QImage image(frame, QImage::Format_RGB32);

    // Open water: bright under the surface, deep blue below.
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // t runs from 0 at the top to just under 1 at the bottom. With zero noise offset, the top
        // row is (40, 170, 225) and the last is about (0, 50, 105). The noise, centred by
        // subtracting 0.5, shifts all three channels together by 20 times its offset.
        const double t = y / double(frame.height());
        for (int x = 0; x < frame.width(); ++x) {
            const double n = noise.fractal(x / 300.0, y / 120.0, 3) - 0.5;
            line[x] = qRgb(std::clamp(int(40 - 40 * t + 20 * n), 0, 255),
                std::clamp(int(170 - 120 * t + 20 * n), 0, 255), std::clamp(int(225 - 120 * t + 20 * n), 0, 255));
        }
    }
    // The surface, rippling, seen from below.
    {
        QPainter p(&image);
        prepare(p);
        // 200 faint, flat, wide ellipses in a band from 10 above the top edge down to y 60 form
        // the underside of the surface; the blur after the block softens them together with the
        // water.
        for (int i = 0; i < 200; ++i) {
            const QPointF c(rng.range(0, 1024), rng.range(-10, 60));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 245, 255, 60));
            p.drawEllipse(c, rng.range(20, 60), rng.range(3, 8));
        }
    }
    blur(image, 4);

    // Rays of sunlight from the surface.
    {
        QImage rays = layer();
        QPainter p(&rays);
        prepare(p);
        p.setPen(Qt::NoPen);
        // Nine rays, each a quadrilateral from a top edge w wide to a bottom edge below the frame
        // that is 80 + 2w wide and shifted left, so all rays slant the same way; the gradient
        // fades them to clear by y 700.
        for (int i = 0; i < 9; ++i) {
            const double x = rng.range(100, 1000), w = rng.range(20, 70);
            QLinearGradient g(0, 0, 0, 700);
            g.setColorAt(0, QColor(200, 240, 255, 90));
            g.setColorAt(1, QColor(200, 240, 255, 0));
            p.setBrush(g);
            p.drawPolygon(QPolygonF {
                QPointF(x, -10), QPointF(x + w, -10), QPointF(x - 120 + w * 3, 760), QPointF(x - 200, 760) });
        }
        // The painter is ended before the blur, and the rays are added with Plus composition, so
        // they only brighten the water, saturating at white.
        p.end();
        blur(rays, 14);
        QPainter q(&image);
        q.setCompositionMode(QPainter::CompositionMode_Plus);
        q.drawImage(0, 0, rays);
    }

    // The far reef, nearly lost in the blue, with a far shoal of fish.
    QImage far = layer();
    {
        QPainter p(&far);
        prepare(p);
        // The far reef is drawn at 0.45 scale with 50 pieces between y 430 and 560.
        reef(p, 430, 560, 0.45, rng, 50);
        // A shoal of 40 small blue tangs facing right; each fish is placed 2 pixels further right
        // than the last, on top of its random position.
        for (int i = 0; i < 40; ++i)
            tropicalFish(
                p, { rng.range(550, 900) + i * 2, rng.range(280, 360) }, 16, true, Species::BlueTang, rng.range(-5, 5));
    }
    // Heavy haze (0.7) and a 3-pixel blur push this layer farthest back; the middle layer gets
    // 0.35 and 1, the near one 0.12 and no blur.
    haze(far, 0.7, QColor(30, 110, 170));
    blur(far, 3);
    over(image, far);

    // The middle reef, sandy slope and the diver above it.
    QImage middle = layer();
    {
        QPainter p(&middle);
        prepare(p);
        // The sand line is an open curve closed off at y 800, below the frame, so the fill shows
        // no lower edge.
        QPainterPath sand = smoothOpen({ { -20, 600 }, { 300, 560 }, { 700, 590 }, { 1050, 570 } });
        sand.lineTo(1050, 800);
        sand.lineTo(-20, 800);
        QLinearGradient g(0, 560, 0, 768);
        g.setColorAt(0, QColor(170, 180, 160));
        g.setColorAt(1, QColor(120, 120, 100));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(sand);
        reef(p, 520, 680, 0.8, rng, 60);
        // At scale 0.9 the diver's head lands near (327, 205), which is where the bubble chain
        // below starts.
        diver(p, { 300, 210 }, 0.9);
        // Twelve fish of random kinds; Species(rng.below(5)) relies on the five enumerators being
        // 0 to 4 in their declared order.
        for (int i = 0; i < 12; ++i)
            tropicalFish(p, { rng.range(100, 950), rng.range(380, 520) }, rng.range(30, 44), rng.uniform() < 0.5,
                Species(rng.below(5)), rng.range(-8, 8));
    }
    haze(middle, 0.35, QColor(30, 110, 170));
    blur(middle, 1);
    over(image, middle);

    // Rising bubbles from the diver.
    {
        // Bubbles go straight onto the frame after the middle layer, so the near layer can cover
        // them.
        QPainter p(&image);
        prepare(p);
        // Each bubble is 6 pixels above the last, starting at y 200, so the chain leaves the top
        // after about 34 bubbles, weaving ±10 round x 318 by sin(0.7 i).
        for (int i = 0; i < 40; ++i) {
            const double y = 200 - i * 6 + rng.range(-4, 4);
            const QPointF c(318 + std::sin(i * 0.7) * 10 + rng.range(-8, 8), y);
            const double r = rng.range(2, 6);
            // The gradient centre is shifted up and left by a third of the radius for a highlight,
            // and the rim is brighter than the inside, which gives each bubble an edge.
            QRadialGradient b(c - QPointF(r / 3, r / 3), r);
            b.setColorAt(0, QColor(255, 255, 255, 220));
            b.setColorAt(0.7, QColor(170, 220, 255, 80));
            b.setColorAt(1, QColor(255, 255, 255, 160));
            p.setPen(Qt::NoPen);
            p.setBrush(b);
            p.drawEllipse(c, r, r);
        }
    }

    // The near reef in full colour along the bottom, with clownfish in their
    // anemone and bigger fish in front.
    QImage near = layer();
    {
        QPainter p(&near);
        prepare(p);
        reef(p, 640, 800, 1.4, rng, 36);
        // A large anemone at a fixed place with two clownfish facing each other above it; the
        // anemone's tentacles still take draws from rng.
        anemone(p, { 760, 730 }, 90, QColor(240, 200, 120), rng);
        tropicalFish(p, { 720, 640 }, 70, true, Species::Clown, -6);
        tropicalFish(p, { 820, 660 }, 60, false, Species::Clown, 4);
        tropicalFish(p, { 150, 470 }, 110, true, Species::YellowTang, 0);
        tropicalFish(p, { 520, 420 }, 90, false, Species::Angel, -4);
        tropicalFish(p, { 880, 360 }, 100, false, Species::BlueTang, 6);
        tropicalFish(p, { 420, 640 }, 64, true, Species::Butterfly, 3);
    }
    haze(near, 0.12, QColor(30, 110, 170));
    over(image, near);

    // Rippling caustic light on everything below the middle, and specks in
    // the water.
    for (int y = 500; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Caustics fade in over 120 rows from y 500 and reach full strength at y 620.
        const double fade = std::min(1.0, (y - 500) / 120.0);
        for (int x = 0; x < frame.width(); ++x) {
            // Brightness peaks where the noise is 0.5 and falls to zero once it is 0.2 away, which
            // gives thin bright webs: at n = 0.6 and full fade, (1 - 0.5)² * 30 = 7.5 is added.
            const double n = noise.fractal(x / 38.0, y / 22.0, 2);
            const double c = std::pow(std::max(0.0, 1 - std::abs(n - 0.5) * 5), 2) * 30 * fade;
            const QRgb v = line[x];
            // Red gets only 80 % of the light, and each channel is capped at 255.
            line[x] = qRgb(std::min(255, int(qRed(v) + c * 0.8)), std::min(255, int(qGreen(v) + c)),
                std::min(255, int(qBlue(v) + c)));
        }
    }
    {
        QPainter p(&image);
        prepare(p);
        p.setPen(Qt::NoPen);
        // 300 tiny pale specks of random opacity are scattered over the whole frame.
        for (int i = 0; i < 300; ++i) {
            p.setBrush(QColor(220, 240, 255, int(rng.range(40, 140))));
            const double r = rng.range(0.6, 1.8);
            p.drawEllipse(QPointF(rng.range(0, 1024), rng.range(0, 768)), r, r);
        }
    }
    // Vignette and grain come last, so they cover everything, specks included.
    vignette(image, 0.55);
    addGrain(image, rng, 5.0, false);
    return image;
}

} // namespace artgen
