// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Dschungel theme: the panda target, the chooser's snarling bear and
// lemur, and the win picture of the shot panda with its bamboo.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

// Background of the two chooser pictures, the snarling bear and the lemur; the panda target and
// the win picture use their own grounds.
const QColor chooserGrey(0xC0, 0xC0, 0xC0);
// Outline colour passed to inked() for most shapes here, dark but not pure black.
const QColor ink(20, 20, 20);

// A pointed leaf from `base` towards `tip`.
QPainterPath leaf(QPointF base, QPointF tip, double width)
{
    // The leaf's axis; its perpendicular n has the same length, so dividing by len gives a unit
    // normal. Base and tip must differ, or len is zero.
    const QPointF d = tip - base;
    const QPointF n(-d.y(), d.x());
    const double len = std::hypot(n.x(), n.y());
    const QPointF side = n / len * width / 2;
    QPainterPath path;
    path.moveTo(base);
    // Each side is a quadratic curve whose control point sits 45% along the axis and 1.6
    // half-widths out. A quadratic reaches half its control offset at its middle, so the leaf is
    // about 0.8 x width at its widest, near 47% along: for width 4.2 the control point is 3.36 out
    // and the edge bulges about 1.68 on each side.
    path.quadTo(base + d * 0.45 + side * 1.6, tip);
    path.quadTo(base + d * 0.45 - side * 1.6, base);
    return path;
}

// Draws each (base, tip) pair as a leaf shaded dark at the base and light at the tip, with an
// outline 12% and a midrib 8% of the leaf's width. Leaves are painted in list order, so later ones
// cover earlier ones.
void leafSpray(QPainter &p, const QList<std::pair<QPointF, QPointF>> &leaves, double width)
{
    for (const auto &[base, tip] : leaves) {
        QLinearGradient g(base, tip);
        g.setColorAt(0, QColor(30, 110, 30));
        g.setColorAt(1, QColor(110, 200, 60));
        inked(p, leaf(base, tip, width), g, QColor(10, 60, 10), width * 0.12);
        p.setPen(QPen(QColor(20, 80, 20), width * 0.08));
        p.drawLine(base, base + (tip - base) * 0.8);
    }
}

// The panda's head, centred on `c`, `s` times the size of the 32-pixel
// target.
void pandaHead(QPainter &p, QPointF c, double s)
{
    // Coordinates below are relative to the head's centre in 32-pixel target units; the matching
    // restore at the end leaves the caller's transform as it was. Line widths scale with s too.
    p.save();
    p.translate(c);
    p.scale(s, s);
    // Ears first, so the head drawn next covers their inner halves.
    inked(p, ellipse({ -8.5, -8 }, 4.6, 4.4), QColor(25, 25, 25), ink, 0.8);
    inked(p, ellipse({ 8.5, -8 }, 4.6, 4.4), QColor(25, 25, 25), ink, 0.8);
    QRadialGradient fur(QPointF(-3, -4), 15);
    fur.setColorAt(0, Qt::white);
    fur.setColorAt(0.7, QColor(240, 240, 240));
    fur.setColorAt(1, QColor(185, 190, 200));
    inked(p,
        smoothClosed(
            { { 0, -11 }, { 9, -9 }, { 12.5, 0 }, { 10, 7.5 }, { 0, 10.5 }, { -10, 7.5 }, { -12.5, 0 }, { -9, -9 } }),
        fur, ink, 0.9);
    // Mirrored for the left (-1) and right (+1) eye. The inner save/restore limits the 35-degree
    // tilt to the eye patch, so the eye and pupil stay upright.
    for (double side : { -1.0, 1.0 }) {
        p.save();
        p.translate(side * 4.6, -0.5);
        p.rotate(side * -35);
        inked(p, ellipse({ 0, 0 }, 2.9, 4.0), QColor(20, 20, 20), ink, 0.3);
        p.restore();
        inked(p, ellipse({ side * 4.3, -1.2 }, 1.25, 1.35), Qt::white, Qt::black, 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The pupil sits 0.2 nearer the middle and lower than the eye, so the panda looks slightly
        // inward and down.
        p.drawEllipse(QPointF(side * 4.1, -1.0), 0.65, 0.75);
    }
    inked(p, smoothClosed({ { -2.2, 3.4 }, { 2.2, 3.4 }, { 0, 5.4 } }), QColor(20, 20, 20), ink, 0.4);
    p.setPen(QPen(ink, 0.7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The mouth is two open arcs meeting under the nose at (0, 6.2), stroked only since the brush
    // is cleared.
    p.drawPath(smoothOpen({ { -2.6, 6.4 }, { -1.2, 7.3 }, { 0, 6.2 } }));
    p.drawPath(smoothOpen({ { 0, 6.2 }, { 1.2, 7.3 }, { 2.6, 6.4 } }));
    p.restore();
}

QImage pandaFace(int ratio)
{
    // Order matters: most leaves behind the head, the head scaled 1.05 and just below centre, then
    // two leaves in front over the lower corners. Bases at -1, 33 or 34 lie outside the 32 x 33
    // canvas, so the leaves seem to grow in from the edges.
    return supersampled({ 32, 33 }, ratio, QColor(112, 128, 160), 8, [](QPainter &p) {
        leafSpray(p,
            { { { -1, 33 }, { 9, 22 } }, { { -1, 33 }, { 2, 18 } }, { { 33, 33 }, { 23, 21 } },
                { { 33, 33 }, { 31, 17 } }, { { 33, 0 }, { 24, 3 } }, { { -1, 0 }, { 6, 6 } },
                { { 14, 34 }, { 10, 26 } }, { { 18, 34 }, { 23, 27 } } },
            4.2);
        pandaHead(p, { 16, 16.5 }, 1.05);
        leafSpray(p, { { { -1, 26 }, { 7, 27 } }, { { 33, 26 }, { 26, 29 } } }, 3.6);
    });
}

QImage snarlingBear(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        const QColor brown(130, 75, 35), dark(70, 35, 15), tan(215, 165, 110);
        // Ears before the head so only their outer halves show; a lighter inner disc sits slightly
        // lower in each.
        for (double side : { -1.0, 1.0 }) {
            inked(p, ellipse({ 16 + side * 10.5, 6.5 }, 4.6, 4.6), brown, ink, 0.9);
            inked(p, ellipse({ 16 + side * 10.5, 6.8 }, 2.4, 2.4), QColor(200, 130, 90), dark, 0.4);
        }
        QRadialGradient fur(QPointF(12, 10), 18);
        fur.setColorAt(0, QColor(170, 105, 55));
        fur.setColorAt(1, QColor(100, 55, 25));
        inked(p,
            smoothClosed(
                { { 16, 4 }, { 26, 7 }, { 29.5, 16 }, { 27, 25 }, { 16, 31 }, { 5, 25 }, { 2.5, 16 }, { 6, 7 } }),
            fur, ink, 1.0);
        // Frowning brows and angry eyes.
        for (double side : { -1.0, 1.0 }) {
            inked(p, ellipse({ 16 + side * 5.5, 12.6 }, 2.1, 1.7), QColor(255, 230, 60), ink, 0.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // The pupil is 0.5 nearer the middle than the eye, and the brow runs from high outside
            // to low inside, which makes the frown.
            p.drawEllipse(QPointF(16 + side * 5.0, 12.9), 0.8, 1.0);
            p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16 + side * 8.5, 9.2), QPointF(16 + side * 2.8, 11.6));
        }
        // Muzzle with the snarling open mouth.
        inked(p, smoothClosed({ { 16, 14.5 }, { 23.5, 17.5 }, { 24.5, 24 }, { 16, 29.5 }, { 7.5, 24 }, { 8.5, 17.5 } }),
            tan, dark, 0.7);
        p.setPen(QPen(dark, 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 15.5), QPointF(14.5, 16.8));
        p.drawLine(QPointF(19, 15.5), QPointF(17.5, 16.8));
        inked(p, smoothClosed({ { 13.5, 16.6 }, { 18.5, 16.6 }, { 16, 19.2 } }), Qt::black, Qt::black, 0.3);
        QPainterPath mouth
            = smoothClosed({ { 10, 21 }, { 16, 20 }, { 22, 21 }, { 20.5, 27 }, { 16, 28.3 }, { 11.5, 27 } });
        inked(p, mouth, QColor(120, 0, 10), Qt::black, 0.8);
        inked(p, ellipse({ 16, 26.3 }, 3, 1.4), QColor(230, 80, 90), QColor(120, 0, 10), 0.2);
        // Fangs.
        p.setPen(QPen(QColor(90, 80, 60), 0.3));
        p.setBrush(Qt::white);
        // Upper fangs point down from the top lip, lower fangs point up from the jaw; the
        // rectangle after them is the row of front teeth.
        for (double x : { 11.7, 20.3 })
            p.drawPolygon(QPolygonF { QPointF(x - 1.2, 20.7), QPointF(x + 1.2, 20.7), QPointF(x, 24.2) });
        for (double x : { 13.0, 19.0 })
            p.drawPolygon(QPolygonF { QPointF(x - 1.0, 27.6), QPointF(x + 1.0, 27.6), QPointF(x, 25.0) });
        p.setBrush(QColor(245, 245, 235));
        p.drawRect(QRectF(13.8, 20.2, 4.4, 1.2));
    });
}

QImage lemurFace(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        const QColor grey(105, 105, 110), dark(35, 35, 40);
        // Ears, tufted white inside.
        for (double side : { -1.0, 1.0 }) {
            // One ear per side, pointing up and out; its white tuft is a smaller triangle inside
            // it.
            QPainterPath ear
                = smoothClosed({ { 16 + side * 7, 6 }, { 16 + side * 14.5, 1.5 }, { 16 + side * 14, 9.5 } });
            inked(p, ear, grey, ink, 0.8);
            inked(p, smoothClosed({ { 16 + side * 9.5, 6 }, { 16 + side * 13.2, 3.3 }, { 16 + side * 12.8, 8.5 } }),
                QColor(240, 240, 240), QColor(150, 150, 150), 0.3);
        }
        // Head: broad at the eyes, narrowing to the snout.
        QPainterPath head = smoothClosed({ { 16, 3.5 }, { 24, 5 }, { 29, 12 }, { 25.5, 19 }, { 19.5, 25 },
            { 17.5, 30.5 }, { 14.5, 30.5 }, { 12.5, 25 }, { 6.5, 19 }, { 3, 12 }, { 8, 5 } });
        // Vertical gradient: darker at the crown, lighter towards the snout.
        QLinearGradient fur(0, 3, 0, 31);
        fur.setColorAt(0, QColor(80, 80, 85));
        fur.setColorAt(1, QColor(140, 140, 145));
        inked(p, head, fur, ink, 0.9);
        // The white mask.
        inked(p,
            smoothClosed({ { 16, 8.5 }, { 22, 9.5 }, { 26.5, 13 }, { 23, 18.5 }, { 18.5, 23.5 }, { 16, 24.5 },
                { 13.5, 23.5 }, { 9, 18.5 }, { 5.5, 13 }, { 10, 9.5 } }),
            QColor(245, 245, 245), QColor(170, 170, 170), 0.3);
        // Black eye patches and big orange eyes.
        for (double side : { -1.0, 1.0 }) {
            // Painted over the white mask and under the eye, so each layer covers part of the one
            // before.
            inked(p,
                smoothClosed({ { 16 + side * 1.8, 11.5 }, { 16 + side * 8.8, 9.2 }, { 16 + side * 10.0, 15.6 },
                    { 16 + side * 4.5, 18.8 } }),
                dark, dark, 0.2);
            QRadialGradient iris(QPointF(16 + side * 5.8, 13.2), 2.8);
            iris.setColorAt(0, QColor(255, 210, 60));
            iris.setColorAt(1, QColor(240, 110, 0));
            inked(p, ellipse({ 16 + side * 5.8, 13.6 }, 2.75, 2.75), iris, Qt::black, 0.4);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(16 + side * 5.8, 13.6), 0.9, 1.4);
            p.setBrush(Qt::white);
            // The highlight sits up and to the left of the pupil.
            p.drawEllipse(QPointF(16 + side * 5.8 - 0.9, 12.5), 0.5, 0.5);
        }
        // Dark snout and nose.
        inked(p, smoothClosed({ { 14.2, 19 }, { 17.8, 19 }, { 18.7, 27 }, { 16, 30.2 }, { 13.3, 27 } }),
            QColor(55, 55, 60), dark, 0.3);
        inked(p, ellipse({ 16, 28.4 }, 1.9, 1.3), Qt::black, Qt::black, 0.2);
    });
}

// A red splash around a shot: a ragged blob with drops flying off.
void splash(QPainter &p, QPointF c, double r, std::uint64_t seed)
{
    // Fixed seed, so each splash has the same shape at every ratio and on every run.
    Rng rng(seed);
    QList<QPointF> outline;
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14;
        // Even points go out to 0.9 to 1.45 r and odd ones in to 0.55 to 0.8 r, so the outline
        // alternates into spikes; only one branch of the ternary draws from rng.
        const double rr = r * (i % 2 ? rng.range(0.55, 0.8) : rng.range(0.9, 1.45));
        outline.append(c + QPointF(std::cos(a), std::sin(a)) * rr);
    }
    inked(p, smoothClosed(outline), QColor(200, 0, 0), QColor(130, 0, 0), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 0, 0));
    for (int i = 0; i < 9; ++i) {
        // Drops land 1.5 to 2.4 r from the centre, outside the blob.
        const double a = rng.range(0, 2 * M_PI), d = r * rng.range(1.5, 2.4);
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * d, rng.range(0.8, 2.2), rng.range(0.8, 2.2));
    }
}

QImage shotPanda(int ratio)
{
    // A large picture, so it is supersampled 4 times rather than the 8 of the small targets.
    // Shapes are painted back to front: feet, body, black band and arms, bamboo, paws, head, and
    // the bitten piece of bamboo.
    QImage image = supersampled({ 133, 140 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QColor black(22, 22, 22);
        // Legs and feet.
        inked(p, ellipse({ 38, 124 }, 18, 13), black, ink, 1.2);
        inked(p, ellipse({ 95, 124 }, 18, 13), black, ink, 1.2);
        inked(p, ellipse({ 38, 127 }, 8, 6), QColor(70, 60, 60), black, 0.5);
        inked(p, ellipse({ 95, 127 }, 8, 6), QColor(70, 60, 60), black, 0.5);
        // Body.
        QRadialGradient fur(QPointF(55, 80), 60);
        fur.setColorAt(0, Qt::white);
        fur.setColorAt(0.8, QColor(236, 236, 236));
        fur.setColorAt(1, QColor(190, 192, 200));
        inked(p,
            smoothClosed({ { 66, 58 }, { 98, 70 }, { 108, 100 }, { 100, 124 }, { 66, 132 }, { 32, 124 }, { 24, 100 },
                { 34, 70 } }),
            fur, ink, 1.4);
        // The shoulder band and arms, reaching to the bamboo.
        inked(p,
            smoothClosed(
                { { 34, 66 }, { 66, 60 }, { 98, 66 }, { 104, 80 }, { 84, 80 }, { 66, 76 }, { 46, 80 }, { 28, 82 } }),
            black, ink, 1.0);
        inked(p, smoothClosed({ { 30, 78 }, { 46, 78 }, { 66, 88 }, { 80, 84 }, { 84, 94 }, { 64, 100 }, { 36, 94 } }),
            black, ink, 1.0);
        inked(p, smoothClosed({ { 100, 74 }, { 106, 86 }, { 94, 98 }, { 82, 94 }, { 84, 84 } }), black, ink, 1.0);
        // The bamboo stalk with its leaves.
        p.save();
        // The stalk is drawn in a frame moved to the paws and turned 20 degrees; it runs from -80
        // to 40 along that frame, and the restore below puts the paws back in canvas coordinates,
        // over it.
        p.translate(82, 90);
        p.rotate(20);
        QLinearGradient cane(-4, 0, 4, 0);
        cane.setColorAt(0, QColor(80, 150, 40));
        cane.setColorAt(0.4, QColor(170, 220, 90));
        cane.setColorAt(1, QColor(60, 120, 30));
        QPainterPath stalk;
        stalk.addRoundedRect(QRectF(-4, -80, 8, 120), 3, 3);
        inked(p, stalk, cane, QColor(30, 70, 20), 1.0);
        p.setPen(QPen(QColor(40, 90, 25), 1.5));
        // Dark bands across the stalk at its joints.
        for (double y : { -62.0, -38.0, -14.0, 10.0, 32.0 })
            p.drawLine(QPointF(-4, y), QPointF(4, y));
        leafSpray(p,
            { { { 2, -64 }, { 22, -80 } }, { { 2, -60 }, { 24, -50 } }, { { -2, -62 }, { -10, -84 } },
                { { 2, -36 }, { 20, -28 } } },
            7);
        p.restore();
        // Paws over the stalk.
        inked(p, ellipse({ 80, 92 }, 7, 6), black, ink, 0.8);
        // Head, munching on the bamboo.
        pandaHead(p, { 62, 40 }, 2.55);
        inked(p, smoothClosed({ { 74, 58 }, { 88, 50 }, { 92, 56 }, { 78, 62 } }), QColor(120, 190, 70),
            QColor(30, 70, 20), 0.8);
    });
    // The splashes and holes go onto the finished image with a second painter, after
    // supersampling.
    QPainter p(&image);
    prepare(p);
    // Different seeds make the two splashes differ; each is painted before its hole so the hole
    // lies on top.
    splash(p, { 50, 40 }, 7, 11);
    splash(p, { 62, 104 }, 8, 12);
    // The 28-pixel hole is offset by half its size, 14, so its centre falls on the splash centre.
    p.drawImage(QPointF(50 - 14, 40 - 14), bulletHole(28, ratio));
    p.drawImage(QPointF(62 - 14, 104 - 14), bulletHole(28, ratio));
    return image;
}

} // namespace

void addJungleArt(Registry &r)
{
    // Each entry renders its picture for the ratio it is given.
    r["pandaFace"] = [](int ratio) { return picture(pandaFace(ratio)); };
    r["snarlingBear"] = [](int ratio) { return picture(snarlingBear(ratio)); };
    r["lemurFace"] = [](int ratio) { return picture(lemurFace(ratio)); };
    r["shotPanda"] = [](int ratio) { return picture(shotPanda(ratio)); };
}

} // namespace artgen
