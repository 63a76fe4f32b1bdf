// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Dschungel playfield: a jungle at night, photographed by moonlight.
// Layers from far to near, each with its own haze and blur: the misty back,
// far trunks, the middle ground with the snake on its branch and the
// gorilla in the shadows, the black panther on the branch in focus, and
// big leaves close to the lens with the frog.

#include "photos.h"

#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

constexpr QSize frame(1024, 768);
const QColor moon(190, 215, 255);

QImage layer()
{
    QImage image(frame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void over(QImage &below, const QImage &above)
{
    QPainter p(&below);
    p.drawImage(0, 0, above);
}

// A leaf with its midrib, lit from the upper right.
void bigLeaf(QPainter &p, QPointF base, double angle, double length, double width, QColor colour, bool split = false)
{
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.25, -width * 0.75, length * 0.75, -width * 0.6, length, 0);
    leaf.cubicTo(length * 0.75, width * 0.6, length * 0.25, width * 0.75, 0, 0);
    QLinearGradient g(0, -width / 2, 0, width / 2);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(leaf);
    if (split) {
        // The cuts of a split leaf.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.setPen(QPen(Qt::black, width * 0.05));
        for (double t = 0.2; t < 0.9; t += 0.13) {
            p.drawLine(QPointF(length * t, -width * 0.62), QPointF(length * (t + 0.04), -width * 0.15));
            p.drawLine(QPointF(length * t, width * 0.62), QPointF(length * (t + 0.04), width * 0.15));
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setPen(QPen(colour.lighter(170), std::max(1.0, width * 0.04)));
    p.drawLine(QPointF(length * 0.02, 0), QPointF(length * 0.95, 0));
    p.setPen(QPen(colour.lighter(130), std::max(0.6, width * 0.015)));
    for (double t = 0.15; t < 0.9; t += 0.1) {
        p.drawLine(QPointF(length * t, 0), QPointF(length * (t + 0.12), -width * 0.4));
        p.drawLine(QPointF(length * t, 0), QPointF(length * (t + 0.12), width * 0.4));
    }
    p.restore();
}

// A tree trunk, round-shaded with moonlight on its right, barked.
void trunk(QPainter &p, double x, double top, double bottom, double width, double lean, QColor colour, const Noise &n)
{
    QPainterPath path;
    path.moveTo(x - width / 2 + lean, top);
    path.cubicTo(x - width / 2, (top + bottom) / 2, x - width * 0.6, bottom - 40, x - width * 0.8, bottom);
    path.lineTo(x + width * 0.8, bottom);
    path.cubicTo(x + width * 0.6, bottom - 40, x + width / 2, (top + bottom) / 2, x + width / 2 + lean, top);
    path.closeSubpath();
    QLinearGradient g(x - width / 2, 0, x + width / 2, 0);
    g.setColorAt(0, colour.darker(250));
    g.setColorAt(0.6, colour);
    g.setColorAt(0.85, colour.lighter(150));
    g.setColorAt(1, colour.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // Bark: dark furrows running up the trunk.
    p.save();
    p.setClipPath(path);
    for (int i = 0; i < int(width / 5); ++i) {
        const double bx = x - width / 2 + i * 5 + 2;
        QPainterPath furrow;
        furrow.moveTo(bx + lean, top);
        for (double y = top; y <= bottom; y += 20)
            furrow.lineTo(bx + (n.at(bx / 7.0, y / 60.0) - 0.5) * 6 + lean * (bottom - y) / (bottom - top), y);
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(furrow);
    }
    p.restore();
}

// A body drawn as overlapping round sections along a spine, thick to thin:
// the snake.
void snakeBody(
    QPainter &p, const QPainterPath &spine, double from, double to, double r0, double r1, const QColor &green)
{
    const double length = spine.length();
    const int steps = int(length * (to - from) / 1.5);
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (to - from) * i / steps;
        const QPointF c = spine.pointAtPercent(t);
        const double r = r0 + (r1 - r0) * t;
        QRadialGradient g(c + QPointF(r * 0.35, -r * 0.45), r * 1.3);
        const bool band = int(t * length / 14) % 3 == 0;
        const QColor base = band ? green.darker(150) : green;
        g.setColorAt(0, base.lighter(180));
        g.setColorAt(0.5, base);
        g.setColorAt(1, base.darker(300));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
}

QPainterPath panther()
{
    // Walking to the left; nose near the origin, paws at y = 216.
    return smoothClosed({ { 0, 70 }, { 10, 52 }, { 35, 36 }, { 52, 24 }, { 58, 16 }, { 66, 26 }, { 90, 24 }, { 140, 8 },
        { 210, 20 }, { 280, 16 }, { 330, 22 }, { 348, 36 }, { 354, 62 }, { 352, 100 }, { 370, 150 }, { 370, 200 },
        { 368, 214 }, { 340, 216 }, { 342, 172 }, { 322, 132 }, { 300, 112 }, { 260, 102 }, { 200, 106 }, { 152, 112 },
        { 158, 160 }, { 154, 208 }, { 150, 216 }, { 122, 216 }, { 126, 170 }, { 118, 124 }, { 104, 98 }, { 70, 90 },
        { 40, 84 }, { 18, 82 }, { 6, 78 } });
}

QPainterPath pantherFarLegs()
{
    QPainterPath legs = smoothClosed(
        { { 290, 104 }, { 318, 150 }, { 316, 206 }, { 312, 216 }, { 286, 216 }, { 292, 160 }, { 270, 112 } });
    legs.addPath(smoothClosed(
        { { 140, 110 }, { 112, 156 }, { 92, 204 }, { 88, 214 }, { 62, 214 }, { 74, 196 }, { 98, 150 }, { 112, 104 } }));
    return legs;
}

QPainterPath pantherTail()
{
    QPainterPath tail;
    tail.moveTo(345, 36);
    tail.cubicTo(396, 60, 412, 150, 400, 214);
    tail.cubicTo(396, 240, 420, 250, 432, 232);
    return tail;
}

QPainterPath gorilla()
{
    // Sitting, facing us, head low between massive shoulders; 240 wide,
    // 240 tall.
    return smoothClosed({ { 120, 4 }, { 138, 10 }, { 146, 30 }, { 150, 44 }, { 186, 48 }, { 222, 76 }, { 234, 130 },
        { 232, 196 }, { 228, 238 }, { 192, 240 }, { 186, 200 }, { 180, 150 }, { 172, 200 }, { 168, 238 }, { 72, 238 },
        { 68, 200 }, { 60, 150 }, { 54, 200 }, { 48, 240 }, { 12, 238 }, { 8, 196 }, { 6, 130 }, { 18, 76 }, { 54, 48 },
        { 90, 44 }, { 94, 30 }, { 102, 10 } });
}

void frog(QPainter &p, QPointF at, double s)
{
    p.save();
    p.translate(at);
    p.scale(s, s);
    const QColor green(70, 170, 60), dark(20, 70, 20);
    // Hind leg folded at the side.
    inked(
        p, smoothClosed({ { 30, 40 }, { 70, 30 }, { 86, 56 }, { 58, 66 }, { 24, 62 } }), green.darker(130), dark, 1.5);
    // Body and head.
    QRadialGradient skin(QPointF(10, 10), 70);
    skin.setColorAt(0, QColor(150, 230, 110));
    skin.setColorAt(0.6, green);
    skin.setColorAt(1, green.darker(220));
    inked(p,
        smoothClosed({ { -40, 30 }, { -30, 6 }, { 0, -6 }, { 40, 4 }, { 62, 30 }, { 40, 56 }, { 0, 62 }, { -32, 52 } }),
        skin, dark, 1.5);
    // Pale belly edge and blue flank stripes.
    p.setPen(QPen(QColor(60, 90, 200, 200), 3));
    p.drawLine(QPointF(10, 46), QPointF(40, 40));
    // Front legs with orange toe pads.
    for (double x : { -28.0, 6.0 }) {
        p.setPen(QPen(green.darker(120), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 6, 48), QPointF(x, 70));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 140, 30));
        for (double dx : { -6.0, 0.0, 6.0 })
            p.drawEllipse(QPointF(x + dx, 72), 3.5, 3.5);
    }
    // Big red eyes.
    for (double x : { -26.0, 0.0 }) {
        inked(p, ellipse({ x, 2 }, 12, 11), QColor(60, 150, 50), dark, 1);
        QRadialGradient eye(QPointF(x + 3, -1), 11);
        eye.setColorAt(0, QColor(255, 90, 60));
        eye.setColorAt(1, QColor(170, 0, 0));
        inked(p, ellipse({ x + 1, 1 }, 9, 8.5), eye, QColor(60, 0, 0), 1);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(x + 1, 1), 2.2, 6);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QPointF(x + 4, -3), 2, 2);
    }
    p.setPen(QPen(dark, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothOpen({ { -38, 24 }, { -14, 30 }, { 14, 24 } }));
    p.restore();
}

} // namespace

QImage renderJungle()
{
    Rng rng(77);
    const Noise noise(9);
    QImage image(frame, QImage::Format_ARGB32_Premultiplied);

    // The misty back: moonlit haze behind the canopy, brightest at the
    // upper right.
    {
        QPainter p(&image);
        prepare(p);
        QRadialGradient sky(QPointF(800, 80), 900);
        sky.setColorAt(0, QColor(70, 110, 130));
        sky.setColorAt(0.35, QColor(22, 48, 56));
        sky.setColorAt(1, QColor(4, 12, 14));
        p.fillRect(image.rect(), sky);
        for (int i = 0; i < 24; ++i)
            trunk(p, rng.range(0, 1024), -20, rng.range(500, 700), rng.range(12, 30), rng.range(-30, 30),
                QColor(30, 52, 58), noise);
        for (int i = 0; i < 160; ++i)
            bigLeaf(p, { rng.range(-50, 1070), rng.range(-40, 400) }, rng.range(0, 360), rng.range(40, 90),
                rng.range(14, 26), QColor(22, 46, 50));
    }
    blur(image, 6);

    // Far trunks and foliage, hazy.
    QImage far = layer();
    {
        QPainter p(&far);
        prepare(p);
        for (int i = 0; i < 9; ++i)
            trunk(p, rng.range(0, 1024), -20, 800, rng.range(30, 60), rng.range(-40, 40), QColor(28, 44, 40), noise);
        for (int i = 0; i < 220; ++i)
            bigLeaf(p, { rng.range(-50, 1070), rng.range(-40, 330) }, rng.range(30, 150), rng.range(60, 120),
                rng.range(18, 34), QColor(18, 50, 36));
        for (int i = 0; i < 90; ++i)
            bigLeaf(p, { rng.range(-50, 1070), rng.range(560, 800) }, rng.range(200, 340), rng.range(60, 120),
                rng.range(18, 34), QColor(16, 44, 30));
    }
    blur(far, 3);
    over(image, far);

    // The middle ground: two big trunks, hanging vines, the gorilla in the
    // shadows on the right and the snake on its branch on the left.
    QImage middle = layer();
    {
        QPainter p(&middle);
        prepare(p);
        trunk(p, 110, -20, 800, 110, -20, QColor(48, 54, 46), noise);
        trunk(p, 905, -20, 800, 90, 25, QColor(44, 50, 44), noise);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 9; ++i) {
            const double x = rng.range(150, 900);
            p.setPen(QPen(QColor(30, 50, 30), rng.range(2, 5)));
            p.drawPath(smoothOpen(
                { { x, -10 }, { x + rng.range(-30, 30), 150 }, { x + rng.range(-40, 40), rng.range(250, 420) } }));
        }
        // The gorilla, barely catching the moonlight.
        p.save();
        p.translate(705, 290);
        const QPainterPath g = gorilla();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(62, 74, 86));
        p.drawPath(g);
        p.save();
        p.setClipPath(g);
        p.setBrush(QColor(12, 14, 16));
        p.drawPath(g.translated(-3, 4));
        // Chest and shoulders a little lighter, the face dark leather.
        for (const QPointF &c : { QPointF(90, 110), QPointF(150, 110), QPointF(40, 90), QPointF(200, 90) }) {
            QRadialGradient muscle(c, 40);
            muscle.setColorAt(0, QColor(48, 52, 58, 150));
            muscle.setColorAt(1, QColor(48, 52, 58, 0));
            p.setBrush(muscle);
            p.drawEllipse(c, 40, 40);
        }
        p.restore();
        p.setBrush(QColor(38, 36, 34));
        p.drawPath(
            smoothClosed({ { 104, 22 }, { 136, 22 }, { 142, 44 }, { 132, 60 }, { 120, 64 }, { 108, 60 }, { 98, 44 } }));
        // Brow ridge, eyes, nostrils.
        p.setBrush(QColor(14, 12, 12));
        p.drawRoundedRect(QRectF(100, 24, 40, 7), 3, 3);
        p.setBrush(QColor(210, 200, 150));
        p.drawEllipse(QPointF(111, 34), 1.8, 1.5);
        p.drawEllipse(QPointF(129, 34), 1.8, 1.5);
        p.setBrush(QColor(10, 10, 10));
        p.drawEllipse(QPointF(115, 47), 3, 2.2);
        p.drawEllipse(QPointF(125, 47), 3, 2.2);
        p.restore();
        // Leaves in front of the gorilla: it hides in the shadows.
        for (int i = 0; i < 14; ++i)
            bigLeaf(p, { rng.range(660, 960), rng.range(470, 560) }, rng.range(200, 340), rng.range(50, 100),
                rng.range(18, 30), QColor(20, 60, 34));

        // The snake's branch, and the snake looped over it, head raised.
        QPainterPath branch;
        branch.moveTo(-20, 250);
        branch.cubicTo(100, 238, 220, 262, 360, 236);
        p.setPen(QPen(QColor(50, 45, 36), 22, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(branch);
        p.setPen(QPen(QColor(92, 88, 70), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(branch.translated(2, -8));
        const QColor green(60, 160, 50);
        QPainterPath spine = smoothOpen({ { 60, 248 }, { 90, 268 }, { 120, 240 }, { 150, 222 }, { 180, 250 },
            { 200, 290 }, { 186, 336 }, { 200, 372 }, { 236, 380 }, { 252, 350 }, { 262, 332 } });
        snakeBody(p, spine, 0.0, 1.0, 11, 8, green);
        // Head and tongue.
        const QPointF head = spine.pointAtPercent(1.0);
        inked(p, ellipse(head + QPointF(8, -2), 15, 10), green, QColor(10, 40, 10), 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 220, 40));
        p.drawEllipse(head + QPointF(13, -7), 3.2, 3.2);
        p.setBrush(Qt::black);
        p.drawEllipse(head + QPointF(13.5, -7), 1, 2.6);
        p.setPen(QPen(QColor(210, 30, 40), 1.6));
        p.drawPolyline(QPolygonF { head + QPointF(22, 0), head + QPointF(34, 2), head + QPointF(40, -2) });
        p.drawLine(head + QPointF(34, 2), head + QPointF(40, 6));
        // The branch over the far part of the loop.
        p.setPen(QPen(QColor(50, 45, 36), 22, Qt::SolidLine, Qt::RoundCap));
        QPainterPath front;
        front.moveTo(126, 244);
        front.lineTo(144, 243);
        p.drawPath(front);
    }
    blur(middle, 1);
    over(image, middle);

    // Shafts of moonlight through the canopy, in the air behind the panther.
    {
        QImage light = layer();
        QPainter p(&light);
        prepare(p);
        for (int i = 0; i < 4; ++i) {
            const double x = 560 + i * 110;
            QPolygonF beam { QPointF(x, -10), QPointF(x + 50, -10), QPointF(x - 300, 780), QPointF(x - 430, 780) };
            QLinearGradient g(x, 0, x - 300, 780);
            g.setColorAt(0, QColor(30, 42, 54, 60));
            g.setColorAt(0.5, QColor(14, 18, 24, 30));
            g.setColorAt(1, QColor(0, 0, 0, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPolygon(beam);
        }
        p.end();
        blur(light, 10);
        QPainter q(&image);
        q.setCompositionMode(QPainter::CompositionMode_Plus);
        q.drawImage(0, 0, light);
    }

    // The black panther on the big branch, in focus in the middle.
    QImage focus = layer();
    {
        QPainter p(&focus);
        prepare(p);
        QPainterPath limb;
        limb.moveTo(180, 600);
        limb.cubicTo(380, 560, 650, 570, 900, 530);
        p.setPen(QPen(QColor(34, 30, 26), 46, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(limb);
        p.setPen(QPen(QColor(58, 56, 50), 30, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(limb.translated(0, -6));
        p.setPen(QPen(QColor(96, 104, 108), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(limb.translated(0, -18));
        // Moss and bark on the limb.
        for (int i = 0; i < 70; ++i) {
            const QPointF at = limb.pointAtPercent(rng.range(0.02, 0.98)) + QPointF(0, rng.range(-18, 16));
            p.setPen(Qt::NoPen);
            p.setBrush(i % 3 ? QColor(20, 18, 14, 160) : QColor(50, 90, 50, 150));
            p.drawEllipse(at, rng.range(2, 7), rng.range(1, 3));
        }
        p.save();
        p.translate(330, 372);
        p.scale(0.88, 0.88);
        const QPainterPath body = panther(), legs = pantherFarLegs(), tail = pantherTail();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(6, 6, 9));
        p.drawPath(legs);
        // Moonlight along the top and right edges: the body filled in the
        // light's colour, then again in black shifted away from the light.
        QPainterPath whole = body;
        whole.addPath(QPainterPathStroker(QPen(Qt::black, 17, Qt::SolidLine, Qt::RoundCap)).createStroke(tail));
        whole = whole.simplified();
        p.setBrush(QColor(95, 115, 145));
        p.drawPath(whole);
        p.save();
        p.setClipPath(whole);
        QRadialGradient fur(QPointF(160, 60), 220);
        fur.setColorAt(0, QColor(22, 22, 28));
        fur.setColorAt(1, QColor(5, 5, 7));
        p.setBrush(fur);
        p.drawPath(whole.translated(-2, 3));
        // The muscles of shoulder and haunch under the fur.
        for (const QPointF &c : { QPointF(140, 60), QPointF(318, 70), QPointF(40, 50) }) {
            QRadialGradient sheen(c, 50);
            sheen.setColorAt(0, QColor(60, 66, 80, 110));
            sheen.setColorAt(1, QColor(60, 66, 80, 0));
            p.setBrush(sheen);
            p.drawEllipse(c, 50, 50);
        }
        p.restore();
        // The head: ear, muzzle, nose, mouth and cheek caught by the light.
        const QPainterPath ear = smoothClosed({ { 46, 28 }, { 52, 10 }, { 60, 8 }, { 66, 24 } });
        p.setBrush(QColor(95, 115, 145));
        p.drawPath(ear);
        p.setBrush(QColor(16, 16, 22));
        p.drawPath(ear.translated(-1.5, 2));
        QRadialGradient muzzle(QPointF(16, 66), 18);
        muzzle.setColorAt(0, QColor(60, 66, 80, 140));
        muzzle.setColorAt(1, QColor(60, 66, 80, 0));
        p.setBrush(muzzle);
        p.drawEllipse(QPointF(16, 66), 18, 14);
        p.setBrush(QColor(2, 2, 4));
        p.drawEllipse(QPointF(4, 66), 4.5, 3.5);
        p.setBrush(QColor(120, 130, 150, 150));
        p.drawEllipse(QPointF(3, 64.5), 1.4, 0.9);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(2, 2, 4), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 6, 74 }, { 16, 79 }, { 30, 79 } }));
        p.setPen(QPen(QColor(70, 82, 104, 160), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 14, 50 }, { 24, 42 }, { 36, 38 } }));
        p.drawPath(smoothOpen({ { 34, 80 }, { 52, 72 }, { 64, 56 } }));
        p.setPen(Qt::NoPen);
        QRadialGradient glow(QPointF(30, 50), 14);
        glow.setColorAt(0, QColor(255, 255, 150, 255));
        glow.setColorAt(0.25, QColor(220, 230, 40, 220));
        glow.setColorAt(1, QColor(120, 160, 0, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(30, 50), 14, 14);
        p.setBrush(QColor(5, 5, 5));
        p.drawEllipse(QPointF(30, 50), 1.2, 3.2);
        // Whiskers.
        p.setPen(QPen(QColor(150, 160, 180, 120), 0.8));
        for (double dy : { -3.0, 1.0, 5.0 })
            p.drawLine(QPointF(12, 74), QPointF(-22, 70 + dy * 2));
        p.restore();
    }
    over(image, focus);

    // Close to the lens: big out-of-focus leaves at the edges, and the frog
    // on a leaf at the lower left, nearly in focus.
    QImage near = layer();
    {
        QPainter p(&near);
        prepare(p);
        bigLeaf(p, { -40, 820 }, -62, 420, 170, QColor(24, 70, 34), true);
        bigLeaf(p, { 1080, 840 }, -122, 430, 180, QColor(22, 66, 32), true);
        bigLeaf(p, { 1070, -30 }, 140, 300, 110, QColor(20, 56, 30));
        bigLeaf(p, { -30, -20 }, 35, 260, 100, QColor(20, 56, 30));
        bigLeaf(p, { 560, 830 }, -100, 220, 90, QColor(22, 60, 30));
    }
    blur(near, 7);
    QImage frogLayer = layer();
    {
        QPainter p(&frogLayer);
        prepare(p);
        bigLeaf(p, { 20, 700 }, -18, 360, 130, QColor(40, 100, 40));
        frog(p, { 200, 590 }, 1.0);
    }
    // The frog and its leaf only in the moonlight: darker and bluer.
    for (int y = 0; y < frogLayer.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frogLayer.scanLine(y));
        for (int x = 0; x < frogLayer.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(int(qRed(c) * 0.62), int(qGreen(c) * 0.66), int(qBlue(c) * 0.8), qAlpha(c));
        }
    }
    blur(frogLayer, 1);
    over(image, near);
    over(image, frogLayer);

    {
        QPainter p(&image);
        prepare(p);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const QPointF c(rng.range(150, 950), rng.range(120, 560));
            QRadialGradient fly(c, 8);
            fly.setColorAt(0, QColor(180, 240, 110));
            fly.setColorAt(1, QColor(0, 0, 0, 0));
            p.setBrush(fly);
            p.drawEllipse(c, 8, 8);
        }
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    vignette(image, 0.7);
    addGrain(image, rng, 7.0, false);
    return image;
}

} // namespace artgen
