// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Fisch theme: the yellow fish facing left and right, the chooser's
// cool shark and aquarium, and the two win pictures.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

const QColor chooserGrey(0xC0, 0xC0, 0xC0);
const QColor ink(20, 20, 40);

// The yellow cartoon fish facing left, in 32-pixel coordinates.
void yellowFish(QPainter &p)
{
    const QColor outline(60, 40, 0);
    // Tail fan.
    QPainterPath tail = smoothClosed({ { 22, 16.5 }, { 30.5, 8.5 }, { 28.5, 16.5 }, { 30.5, 25 } });
    inked(p, tail, QColor(255, 150, 0), outline, 0.9);
    p.setPen(QPen(QColor(200, 90, 0), 0.6));
    p.drawLine(QPointF(24, 16.5), QPointF(29.5, 11));
    p.drawLine(QPointF(24, 16.5), QPointF(29.5, 22.5));
    // Dorsal and belly fins.
    inked(p, smoothClosed({ { 10, 10 }, { 15, 4.5 }, { 22, 6 }, { 21, 11 } }), QColor(255, 150, 0), outline, 0.9);
    inked(p, smoothClosed({ { 14, 23 }, { 19, 28 }, { 21, 22 } }), QColor(255, 150, 0), outline, 0.8);
    // Body.
    QRadialGradient body(QPointF(11, 13), 16);
    body.setColorAt(0, QColor(255, 255, 150));
    body.setColorAt(0.5, QColor(255, 230, 0));
    body.setColorAt(1, QColor(230, 160, 0));
    inked(p,
        smoothClosed({ { 2.5, 17 }, { 6, 10.5 }, { 14, 8.5 }, { 22, 11.5 }, { 25, 16.5 }, { 22, 21.5 }, { 14, 24.5 },
            { 6, 22.5 } }),
        body, outline, 1.0);
    // Stripes.
    p.setPen(QPen(QColor(240, 140, 0), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothOpen({ { 15, 9.5 }, { 13.5, 16.5 }, { 15, 23.5 } }));
    p.drawPath(smoothOpen({ { 19.5, 10.5 }, { 18.3, 16.5 }, { 19.5, 22.5 } }));
    // Side fin.
    inked(p, smoothClosed({ { 12, 17.5 }, { 16.5, 16 }, { 16, 20.5 } }), QColor(255, 160, 20), outline, 0.6);
    // A big eye and a small mouth.
    inked(p, ellipse({ 8.2, 14.2 }, 3.6, 3.9), Qt::white, Qt::black, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(7.2, 14.6), 1.8, 2.1);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(6.6, 13.8), 0.7, 0.7);
    p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smoothOpen({ { 3, 19 }, { 4.8, 20 }, { 6.5, 19.5 } }));
}

QImage fish(bool facingRight, int ratio)
{
    return supersampled({ 32, 33 }, ratio, QColor(0, 0, 255), 8, [facingRight](QPainter &p) {
        // Bubbles rising from the mouth.
        p.save();
        if (facingRight) {
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(QColor(180, 220, 255), 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(3, 6), 1.4, 1.4);
        p.drawEllipse(QPointF(5.5, 2.5), 1.0, 1.0);
        yellowFish(p);
        p.restore();
    });
}

QImage coolShark(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        // Seen from the side, swimming to the right, drawn for 32 pixels and
        // whole inside the picture with a pixel of ground all round: a big
        // head with black sunglasses and a grin full of teeth, a long body,
        // and purple swimming trunks on its hind half, their waistband
        // round the body and their two legs hanging below the belly.
        const QColor grey(112, 128, 150), dark(70, 84, 104), belly(250, 250, 252);
        const QColor outline(28, 32, 48);
        // Drawn from 1.8 to 30.8 across and 0.8 to 29 down: moved down to
        // even margins.
        p.translate(0, 1.1);
        // The crescent tail, coming out of the back of the trunks.
        QPainterPath tail;
        tail.moveTo(8.4, 14.6);
        tail.cubicTo(6.6, 11.0, 4.6, 7.6, 1.8, 4.4);
        tail.cubicTo(2.6, 9.0, 3.0, 12.4, 4.0, 16.2);
        tail.cubicTo(3.0, 19.8, 2.4, 22.6, 1.8, 26.0);
        tail.cubicTo(4.6, 23.2, 6.6, 20.8, 8.4, 18.4);
        tail.closeSubpath();
        QLinearGradient tailShade(9, 0, 1, 0);
        tailShade.setColorAt(0, grey);
        tailShade.setColorAt(1, dark);
        inked(p, tail, tailShade, outline, 0.9);
        // The dorsal fin, tall and swept back, over the middle of the back.
        QPainterPath dorsal;
        dorsal.moveTo(22.4, 10.0);
        dorsal.cubicTo(20.4, 7.0, 18.4, 4.4, 15.2, 1.8);
        dorsal.cubicTo(15.4, 5.0, 15.0, 8.0, 14.2, 11.2);
        dorsal.closeSubpath();
        QLinearGradient dorsalShade(0, 11, 0, 2);
        dorsalShade.setColorAt(0, grey);
        dorsalShade.setColorAt(1, dark);
        inked(p, dorsal, dorsalShade, outline, 0.9);
        // The pectoral fin, swept down and back under the chest.
        QPainterPath pectoral;
        pectoral.moveTo(23.6, 20.6);
        pectoral.cubicTo(22.6, 23.4, 21.4, 26.0, 19.0, 28.6);
        pectoral.cubicTo(22.2, 28.0, 24.6, 25.6, 26.4, 21.4);
        pectoral.closeSubpath();
        inked(p, pectoral, dark, outline, 0.9);
        // The body: a narrow stem behind, the head in front, its snout
        // short of the right edge.
        QPainterPath body;
        body.moveTo(7.8, 14.8);
        body.cubicTo(12.0, 11.6, 16.0, 9.2, 21.6, 9.0);
        body.cubicTo(26.6, 8.8, 30.2, 12.0, 30.4, 15.6);
        body.cubicTo(30.4, 19.2, 27.0, 22.0, 21.4, 22.2);
        body.cubicTo(15.6, 22.4, 11.6, 20.6, 7.8, 18.6);
        body.closeSubpath();
        QLinearGradient skin(0, 9, 0, 22);
        skin.setColorAt(0, grey.darker(112));
        skin.setColorAt(1, grey.lighter(118));
        inked(p, body, skin, outline, 0.9);
        // The white belly and jaw.
        QPainterPath lower;
        lower.moveTo(8, 18.0);
        lower.cubicTo(14, 17.6, 20, 17.2, 32, 16.8);
        lower.lineTo(32, 26);
        lower.lineTo(8, 26);
        lower.closeSubpath();
        p.save();
        p.setClipPath(body);
        p.setPen(Qt::NoPen);
        p.setBrush(belly);
        p.drawPath(lower);
        p.restore();
        p.setPen(QPen(outline, 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        // The trunks, worn low on the hind half: a waistband round the body
        // a little above the belly, and below it the two legs of the
        // trunks hanging under the body, each open at its foot.
        const QColor purple(150, 40, 210), band(225, 195, 255), inside(50, 5, 80);
        QPainterPath cut;
        cut.moveTo(8.0, 14.6);
        cut.lineTo(18.8, 14.6);
        cut.lineTo(19.0, 27.6);
        cut.lineTo(14.2, 27.6);
        cut.lineTo(13.4, 23.8);
        cut.lineTo(12.6, 27.6);
        cut.lineTo(7.8, 27.0);
        cut.closeSubpath();
        const QPainterPath hips = body.united(
            smoothClosed({ { 7.8, 18.2 }, { 18.8, 19.4 }, { 19.2, 26.8 }, { 13.4, 28.0 }, { 7.6, 26.6 } }));
        const QPainterPath trunks = cut.intersected(hips);
        QLinearGradient cloth(0, 14, 0, 28);
        cloth.setColorAt(0, purple.lighter(120));
        cloth.setColorAt(1, purple.darker(125));
        inked(p, trunks, cloth, outline, 0.8);
        p.save();
        p.setClipPath(trunks);
        // The waistband along the top, its edge dark below.
        p.fillRect(QRectF(7, 14.6, 13, 2.0), band);
        p.setPen(QPen(purple.darker(160), 0.6));
        p.drawLine(QPointF(7, 16.7), QPointF(20, 16.7));
        // The seam between the legs.
        p.drawLine(QPointF(13.4, 20.0), QPointF(13.4, 24.0));
        p.restore();
        // The leg openings: the dark inside of each leg at its foot.
        p.setPen(Qt::NoPen);
        p.setBrush(inside);
        p.drawEllipse(QPointF(10.3, 26.9), 2.1, 0.75);
        p.drawEllipse(QPointF(16.6, 27.1), 2.1, 0.75);
        // The drawstring, tied in a bow on the waistband.
        p.setPen(QPen(Qt::white, 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF { { 13.4, 15.6 }, { 12.2, 17.6 }, { 12.0, 19.0 } });
        p.drawPolyline(QPolygonF { { 13.4, 15.6 }, { 14.6, 17.6 }, { 15.0, 19.0 } });
        // The grin: a dark mouth under the snout, open in a smile, with one
        // row of clean white teeth along the top, inside the picture.
        QPainterPath mouth;
        mouth.moveTo(20.4, 17.4);
        mouth.cubicTo(23.4, 18.4, 26.8, 18.0, 29.4, 16.4);
        mouth.cubicTo(28.4, 20.0, 23.6, 21.4, 20.4, 17.4);
        mouth.closeSubpath();
        inked(p, mouth, QColor(40, 36, 56), outline, 0.6);
        p.save();
        p.setClipPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double x = 21.8; x < 29.0; x += 1.9) {
            const double lip = 17.7 + (x - 20.4) * 0.05 - std::pow((x - 20.4) / 9.0, 3) * 1.4;
            p.drawPolygon(QPolygonF { { x - 0.95, lip - 0.8 }, { x + 0.95, lip - 0.8 }, { x, lip + 1.4 } });
        }
        p.restore();
        // The sunglasses: a big dark near lens and the edge of the far one
        // at the snout, a bridge between them and the arm running back.
        p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21.0, 12.6), QPointF(18.0, 11.8));
        p.drawLine(QPointF(26.6, 12.6), QPointF(28.0, 12.6));
        QLinearGradient lens(0, 10.8, 0, 15.6);
        lens.setColorAt(0, QColor(70, 80, 120));
        lens.setColorAt(1, QColor(0, 0, 10));
        QPainterPath nearLens;
        nearLens.addRoundedRect(QRectF(20.4, 10.8, 6.4, 4.2), 1.6, 1.6);
        inked(p, nearLens, lens, Qt::black, 0.7);
        QPainterPath farLens;
        farLens.addRoundedRect(QRectF(27.6, 11.0, 2.2, 3.6), 1.0, 1.0);
        inked(p, farLens, lens, Qt::black, 0.6);
        p.setPen(QPen(Qt::white, 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21.8, 12.0), QPointF(23.2, 11.8));
    });
}

QImage aquarium(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        const QRectF tank(2.5, 7.5, 27, 21);
        // Water with light from the top.
        QLinearGradient water(0, tank.top(), 0, tank.bottom());
        water.setColorAt(0, QColor(150, 220, 255));
        water.setColorAt(1, QColor(30, 110, 200));
        p.fillRect(tank.adjusted(0.5, 1.5, -0.5, 0), water);
        // Sand and pebbles.
        QPainterPath sand = smoothOpen({ { 3, 25.5 }, { 10, 24.5 }, { 18, 25.8 }, { 29, 24.5 } });
        sand.lineTo(29, 28.5);
        sand.lineTo(3, 28.5);
        inked(p, sand, QColor(225, 195, 120), QColor(160, 130, 70), 0.4);
        // Water plants.
        p.setBrush(Qt::NoBrush);
        for (const auto &[x, h] : { std::pair { 6.0, 14.0 }, { 8.5, 10.0 }, { 24.0, 15.0 }, { 26.5, 11.0 } }) {
            p.setPen(QPen(QColor(20, 140, 40), 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(
                smoothOpen({ { x, 26 }, { x + 1.2, 26 - h / 3 }, { x - 1.0, 26 - 2 * h / 3 }, { x + 0.8, 26 - h } }));
        }
        // Small fish.
        auto smallFish = [&](QPointF c, bool right, QColor colour) {
            const double d = right ? 1 : -1;
            inked(p,
                smoothClosed({ c + QPointF(-2.8 * d, 0), c + QPointF(-4.6 * d, -1.8), c + QPointF(-4.6 * d, 1.8) }),
                colour, ink, 0.4);
            inked(p, ellipse(c, 2.8, 1.7), colour, ink, 0.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(c + QPointF(1.4 * d, -0.4), 0.45, 0.45);
        };
        smallFish({ 14, 14.5 }, true, QColor(255, 120, 0));
        smallFish({ 20, 20 }, false, QColor(255, 220, 0));
        smallFish({ 11, 21 }, true, QColor(230, 40, 40));
        // Bubbles.
        p.setPen(QPen(Qt::white, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(21.5, 12), 0.9, 0.9);
        p.drawEllipse(QPointF(22.5, 9.8), 0.6, 0.6);
        // The glass: frame, rim and reflections.
        p.setPen(QPen(QColor(40, 50, 60), 1.0));
        p.drawRect(tank);
        p.fillRect(QRectF(1.5, 6, 29, 2), QColor(60, 70, 80));
        p.fillRect(QRectF(1.5, 28.5, 29, 2), QColor(60, 70, 80));
        p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
        p.drawLine(QPointF(4.5, 11), QPointF(4.5, 17));
        p.drawLine(QPointF(27.5, 10), QPointF(27.5, 13));
    });
}

// A splash of water: a ragged ring of drops around a bright middle.
void waterSplash(QPainter &p, QPointF c, double r, std::uint64_t seed)
{
    Rng rng(seed);
    QList<QPointF> outline;
    for (int i = 0; i < 22; ++i) {
        const double a = i * 2 * M_PI / 22;
        const double rr = r * (i % 2 ? rng.range(0.6, 0.75) : rng.range(0.95, 1.25));
        outline.append(c + QPointF(std::cos(a), std::sin(a)) * rr);
    }
    QRadialGradient g(c, r * 1.2);
    g.setColorAt(0, QColor(230, 250, 255));
    g.setColorAt(0.5, QColor(140, 210, 255));
    g.setColorAt(1, QColor(60, 150, 230));
    inked(p, smoothClosed(outline), g, QColor(200, 240, 255), 1.2);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = r * rng.range(1.25, 1.7);
        p.setBrush(i % 3 ? QColor(140, 210, 255) : QColor(220, 245, 255));
        const double s = rng.range(1.2, 3.5);
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * d, s, s * rng.range(0.8, 1.4));
    }
}

QImage hookedFish(int ratio)
{
    QImage image = supersampled({ 180, 172 }, ratio, Qt::black, 4, [](QPainter &p) {
        waterSplash(p, { 92, 96 }, 58, 31);
        // The grey fish hanging from the hook, head up, tail flapping.
        p.save();
        p.translate(92, 96);
        p.rotate(-8);
        const QColor outline(20, 25, 30);
        inked(p, smoothClosed({ { 0, 44 }, { -20, 66 }, { -6, 60 }, { 0, 56 }, { 6, 60 }, { 20, 64 } }),
            QColor(110, 120, 130), outline, 1.6);
        inked(p, smoothClosed({ { -14, -6 }, { -30, 6 }, { -14, 14 } }), QColor(120, 130, 140), outline, 1.4);
        inked(p, smoothClosed({ { 14, 0 }, { 30, 14 }, { 14, 18 } }), QColor(120, 130, 140), outline, 1.4);
        QLinearGradient skin(-18, 0, 18, 0);
        skin.setColorAt(0, QColor(200, 205, 215));
        skin.setColorAt(0.5, QColor(150, 158, 170));
        skin.setColorAt(1, QColor(90, 96, 108));
        inked(p,
            smoothClosed(
                { { 0, -50 }, { 14, -36 }, { 18, -6 }, { 14, 24 }, { 0, 48 }, { -14, 24 }, { -18, -6 }, { -14, -36 } }),
            skin, outline, 1.8);
        p.setPen(QPen(QColor(90, 96, 108), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothOpen({ { -13, -28 }, { 0, -22 }, { 13, -28 } }));
        for (double y = -10; y < 36; y += 9)
            p.drawArc(QRectF(-6, y, 12, 8), 200 * 16, 140 * 16);
        // Eyes, crossed out, and the open mouth on the hook.
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap));
        for (double x : { -7.0, 7.0 }) {
            p.drawLine(QPointF(x - 3, -40), QPointF(x + 3, -34));
            p.drawLine(QPointF(x + 3, -40), QPointF(x - 3, -34));
        }
        inked(p, ellipse({ 0, -47 }, 4.5, 3), QColor(60, 10, 20), outline, 1);
        p.restore();
        // Line and hook, through the fish's lip.
        p.setPen(QPen(QColor(230, 230, 230), 1.3));
        p.drawLine(QPointF(92, 0), QPointF(92, 36));
        p.setPen(QPen(QColor(190, 190, 200), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(92, 34);
        hook.lineTo(92, 50);
        hook.arcTo(QRectF(84, 42, 16, 16), 180, 200);
        p.drawPath(hook);
        p.drawLine(QPointF(99.5, 48), QPointF(97, 52));
    });
    QPainter p(&image);
    prepare(p);
    p.drawImage(QPointF(94 - 16, 108 - 16), bulletHole(32, ratio));
    return image;
}

QImage spottedFishShot(int ratio)
{
    QImage image = supersampled({ 157, 140 }, ratio, Qt::white, 4, [](QPainter &p) {
        // A plaice seen from above, head to the left: an oval body that
        // tapers into a short stem and a fan tail, a fringe of fine fin
        // rays along its back and belly, both eyes on bumps at the head.
        const QColor outline(70, 50, 25), sand(222, 196, 140), rays(170, 130, 75);
        // Body outline from the snout round the back to the stem, and back
        // along the belly.
        const QList<QPointF> back
            = { { 24, 52 }, { 40, 36 }, { 62, 29 }, { 84, 32 }, { 104, 44 }, { 118, 58 }, { 124, 64 } };
        const QList<QPointF> belly
            = { { 124, 76 }, { 118, 82 }, { 104, 96 }, { 84, 107 }, { 62, 110 }, { 40, 103 }, { 24, 88 } };
        QPainterPath body = smoothClosed(QList<QPointF> { { 11, 70 } } + back + belly);

        // The fin fringe: rays standing out of the edge, from behind the
        // head to the stem, under a soft translucent web.
        const QPainterPath web = smoothClosed(QList<QPointF> { { 20, 60 }, { 30, 38 }, { 48, 22 }, { 64, 17 },
            { 86, 20 }, { 108, 33 }, { 124, 52 }, { 130, 63 }, { 130, 77 }, { 124, 88 }, { 108, 107 }, { 86, 120 },
            { 64, 123 }, { 46, 118 }, { 30, 102 }, { 20, 82 } });
        inked(p, web, QColor(236, 214, 166), QColor(150, 115, 65), 1.0);
        p.save();
        p.setClipPath(web);
        p.setPen(QPen(rays, 0.7, Qt::SolidLine, Qt::RoundCap));
        const QPointF middle(70, 70);
        for (double a = 0; a < 2 * M_PI; a += 2 * M_PI / 150) {
            const QPointF dir(std::cos(a), std::sin(a) * 0.82);
            p.drawLine(middle + dir * 40, middle + dir * 75);
        }
        p.restore();

        // The tail: a fan on a short stem, with its own rays.
        QPainterPath tail;
        tail.moveTo(122, 64);
        tail.cubicTo(132, 58, 140, 44, 149, 40);
        tail.cubicTo(153, 56, 153, 84, 149, 100);
        tail.cubicTo(140, 96, 132, 82, 122, 76);
        tail.closeSubpath();
        inked(p, tail, QColor(226, 200, 150), outline, 1.3);
        p.save();
        p.setClipPath(tail);
        p.setPen(QPen(rays, 0.8, Qt::SolidLine, Qt::RoundCap));
        for (double t = 0; t <= 1.0; t += 1.0 / 14)
            p.drawLine(QPointF(122, 70), QPointF(152, 38 + 64 * t));
        p.restore();

        // The body: sandy, mottled, lit from the top left.
        QRadialGradient light(QPointF(56, 50), 80);
        light.setColorAt(0, sand.lighter(110));
        light.setColorAt(1, sand.darker(118));
        inked(p, body, light, outline, 1.6);
        p.save();
        p.setClipPath(body);
        const Noise mottle(77);
        p.setPen(Qt::NoPen);
        for (double y = 26; y < 114; y += 2)
            for (double x = 8; x < 128; x += 2) {
                const double n = mottle.fractal(x / 14, y / 14, 3);
                if (n > 0.58)
                    p.fillRect(QRectF(x, y, 2, 2), QColor(150, 115, 60, int((n - 0.58) * 260)));
            }
        // The lateral line, arched over the gills.
        p.setPen(QPen(QColor(160, 125, 70), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothOpen({ { 40, 66 }, { 52, 58 }, { 66, 62 }, { 90, 68 }, { 122, 70 } }));
        // The gill cover.
        p.setPen(QPen(QColor(140, 105, 55), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 34, 46 }, { 42, 60 }, { 42, 80 }, { 34, 94 } }));
        // Orange spots, each with a pale ring.
        Rng rng(44);
        const QList<QPointF> spots = { { 56, 40 }, { 76, 38 }, { 96, 48 }, { 54, 88 }, { 76, 100 }, { 98, 92 },
            { 110, 68 }, { 62, 66 }, { 88, 74 }, { 46, 72 }, { 70, 52 }, { 82, 58 }, { 64, 96 }, { 112, 58 } };
        for (const QPointF &c : spots) {
            const double r = rng.range(3.0, 4.6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 232, 190));
            p.drawEllipse(c, r + 1.3, r + 1.3);
            p.setBrush(QColor(238, 118, 30));
            p.drawEllipse(c, r, r);
        }
        p.restore();
        p.setPen(QPen(outline, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);

        // Both eyes on bumps near the head, on the upper side.
        for (const QPointF &c : { QPointF(24, 60), QPointF(31, 48) }) {
            QRadialGradient bump(c + QPointF(-2, -2), 8);
            bump.setColorAt(0, sand.lighter(118));
            bump.setColorAt(1, sand.darker(112));
            inked(p, ellipse(c, 6.5, 6), bump, outline, 1.0);
            inked(p, ellipse(c, 4, 3.8), QColor(235, 190, 60), outline, 0.9);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(c + QPointF(-0.4, 0.3), 2.4, 2.2);
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(-1.3, -1.0), 0.9, 0.9);
        }
        // A small crooked mouth at the snout.
        p.setPen(QPen(outline, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothOpen({ { 13, 74 }, { 17, 77 }, { 21, 74.5 } }));
    });
    QPainter p(&image);
    prepare(p);
    p.drawImage(QPointF(70 - 16, 58 - 16), bulletHole(32, ratio));
    p.drawImage(QPointF(104 - 16, 86 - 16), bulletHole(32, ratio));
    return image;
}

} // namespace

void addFishArt(Registry &r)
{
    r["fishLeft"] = [](int ratio) { return picture(fish(false, ratio)); };
    r["fishRight"] = [](int ratio) { return picture(fish(true, ratio)); };
    r["coolShark"] = [](int ratio) { return picture(coolShark(ratio)); };
    r["aquarium"] = [](int ratio) { return picture(aquarium(ratio)); };
    r["hookedFish"] = [](int ratio) { return picture(hookedFish(ratio)); };
    r["spottedFishShot"] = [](int ratio) { return picture(spottedFishShot(ratio)); };
}

} // namespace artgen
