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
    QPainterPath tail = smoothClosed({{22, 16.5}, {30.5, 8.5}, {28.5, 16.5}, {30.5, 25}});
    inked(p, tail, QColor(255, 150, 0), outline, 0.9);
    p.setPen(QPen(QColor(200, 90, 0), 0.6));
    p.drawLine(QPointF(24, 16.5), QPointF(29.5, 11));
    p.drawLine(QPointF(24, 16.5), QPointF(29.5, 22.5));
    // Dorsal and belly fins.
    inked(p, smoothClosed({{10, 10}, {15, 4.5}, {22, 6}, {21, 11}}), QColor(255, 150, 0), outline, 0.9);
    inked(p, smoothClosed({{14, 23}, {19, 28}, {21, 22}}), QColor(255, 150, 0), outline, 0.8);
    // Body.
    QRadialGradient body(QPointF(11, 13), 16);
    body.setColorAt(0, QColor(255, 255, 150));
    body.setColorAt(0.5, QColor(255, 230, 0));
    body.setColorAt(1, QColor(230, 160, 0));
    inked(p, smoothClosed({{2.5, 17}, {6, 10.5}, {14, 8.5}, {22, 11.5}, {25, 16.5}, {22, 21.5}, {14, 24.5}, {6, 22.5}}),
          body, outline, 1.0);
    // Stripes.
    p.setPen(QPen(QColor(240, 140, 0), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothOpen({{15, 9.5}, {13.5, 16.5}, {15, 23.5}}));
    p.drawPath(smoothOpen({{19.5, 10.5}, {18.3, 16.5}, {19.5, 22.5}}));
    // Side fin.
    inked(p, smoothClosed({{12, 17.5}, {16.5, 16}, {16, 20.5}}), QColor(255, 160, 20), outline, 0.6);
    // A big eye and a small mouth.
    inked(p, ellipse({8.2, 14.2}, 3.6, 3.9), Qt::white, Qt::black, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(7.2, 14.6), 1.8, 2.1);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(6.6, 13.8), 0.7, 0.7);
    p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smoothOpen({{3, 19}, {4.8, 20}, {6.5, 19.5}}));
}

QImage fish(bool facingRight, int ratio)
{
    return supersampled({32, 33}, ratio, QColor(0, 0, 255), 8, [facingRight](QPainter &p) {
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
    return supersampled({32, 33}, ratio, chooserGrey, 8, [](QPainter &p) {
        const QColor grey(110, 125, 140), belly(235, 235, 240);
        // Legs and feet.
        inked(p, smoothClosed({{10.5, 25}, {14.5, 25}, {14, 31}, {8.5, 31.5}, {9, 29.5}}), grey, ink, 0.8);
        inked(p, smoothClosed({{17.5, 25}, {21.5, 25}, {23, 29.5}, {23.5, 31.5}, {18, 31}}), grey, ink, 0.8);
        // Fin arms.
        inked(p, smoothClosed({{7, 15}, {2, 21.5}, {8.5, 19.5}}), grey, ink, 0.8);
        inked(p, smoothClosed({{25, 15}, {30, 21.5}, {23.5, 19.5}}), grey, ink, 0.8);
        // Head and body in one: pointed top, dorsal fin at the back.
        inked(p, smoothClosed({{23, 6}, {27.5, 1.5}, {26.5, 8}}), grey.darker(115), ink, 0.8);
        QLinearGradient skin(5, 0, 27, 0);
        skin.setColorAt(0, grey.lighter(125));
        skin.setColorAt(1, grey.darker(120));
        QPainterPath body = smoothClosed({{16, 1.5}, {23, 5}, {25, 13}, {24, 21}, {22, 25.5}, {10, 25.5}, {8, 21}, {7, 13}, {9, 5}});
        inked(p, body, skin, ink, 0.9);
        inked(p, smoothClosed({{16, 13.5}, {21, 16}, {21, 23}, {16, 24.5}, {11, 23}, {11, 16}}), belly, QColor(150, 150, 160),
              0.3);
        // The grin, with teeth.
        QPainterPath mouth;
        mouth.moveTo(9.5, 12.5);
        mouth.quadTo(16, 18, 22.5, 12.5);
        mouth.quadTo(16, 14.5, 9.5, 12.5);
        inked(p, mouth, QColor(120, 0, 20), ink, 0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double x = 11.5; x < 21; x += 2)
            p.drawPolygon(QPolygonF{QPointF(x - 0.8, 13.4), QPointF(x + 0.8, 13.5), QPointF(x, 15)});
        // Sunglasses.
        p.setPen(QPen(Qt::black, 0.9));
        p.drawLine(QPointF(8, 8.5), QPointF(24, 8.5));
        inked(p, smoothClosed({{8.5, 8}, {15, 8}, {14, 11.5}, {9.5, 11.2}}), Qt::black, Qt::black, 0.5);
        inked(p, smoothClosed({{17, 8}, {23.5, 8}, {22.5, 11.2}, {18, 11.5}}), Qt::black, Qt::black, 0.5);
        p.setPen(QPen(QColor(180, 220, 255), 0.6));
        p.drawLine(QPointF(10, 9), QPointF(12, 9));
        p.drawLine(QPointF(18.5, 9), QPointF(20.5, 9));
        // Purple swimming trunks.
        QPainterPath trunks = smoothClosed({{9, 20.5}, {23, 20.5}, {23.5, 26.5}, {16.5, 26.5}, {16, 24.5}, {15.5, 26.5}, {8.5, 26.5}});
        inked(p, trunks, QColor(140, 40, 200), ink, 0.8);
        p.setPen(QPen(QColor(220, 170, 255), 0.6));
        p.drawLine(QPointF(9.3, 21.5), QPointF(22.7, 21.5));
    });
}

QImage aquarium(int ratio)
{
    return supersampled({32, 33}, ratio, chooserGrey, 8, [](QPainter &p) {
        const QRectF tank(2.5, 7.5, 27, 21);
        // Water with light from the top.
        QLinearGradient water(0, tank.top(), 0, tank.bottom());
        water.setColorAt(0, QColor(150, 220, 255));
        water.setColorAt(1, QColor(30, 110, 200));
        p.fillRect(tank.adjusted(0.5, 1.5, -0.5, 0), water);
        // Sand and pebbles.
        QPainterPath sand = smoothOpen({{3, 25.5}, {10, 24.5}, {18, 25.8}, {29, 24.5}});
        sand.lineTo(29, 28.5);
        sand.lineTo(3, 28.5);
        inked(p, sand, QColor(225, 195, 120), QColor(160, 130, 70), 0.4);
        // Water plants.
        p.setBrush(Qt::NoBrush);
        for (const auto &[x, h] : {std::pair{6.0, 14.0}, {8.5, 10.0}, {24.0, 15.0}, {26.5, 11.0}}) {
            p.setPen(QPen(QColor(20, 140, 40), 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(smoothOpen({{x, 26}, {x + 1.2, 26 - h / 3}, {x - 1.0, 26 - 2 * h / 3}, {x + 0.8, 26 - h}}));
        }
        // Small fish.
        auto smallFish = [&](QPointF c, bool right, QColor colour) {
            const double d = right ? 1 : -1;
            inked(p, smoothClosed({c + QPointF(-2.8 * d, 0), c + QPointF(-4.6 * d, -1.8), c + QPointF(-4.6 * d, 1.8)}),
                  colour, ink, 0.4);
            inked(p, ellipse(c, 2.8, 1.7), colour, ink, 0.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(c + QPointF(1.4 * d, -0.4), 0.45, 0.45);
        };
        smallFish({14, 14.5}, true, QColor(255, 120, 0));
        smallFish({20, 20}, false, QColor(255, 220, 0));
        smallFish({11, 21}, true, QColor(230, 40, 40));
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
    QImage image = supersampled({180, 172}, ratio, Qt::black, 4, [](QPainter &p) {
        waterSplash(p, {92, 96}, 58, 31);
        // The grey fish hanging from the hook, head up, tail flapping.
        p.save();
        p.translate(92, 96);
        p.rotate(-8);
        const QColor outline(20, 25, 30);
        inked(p, smoothClosed({{0, 44}, {-20, 66}, {-6, 60}, {0, 56}, {6, 60}, {20, 64}}), QColor(110, 120, 130), outline, 1.6);
        inked(p, smoothClosed({{-14, -6}, {-30, 6}, {-14, 14}}), QColor(120, 130, 140), outline, 1.4);
        inked(p, smoothClosed({{14, 0}, {30, 14}, {14, 18}}), QColor(120, 130, 140), outline, 1.4);
        QLinearGradient skin(-18, 0, 18, 0);
        skin.setColorAt(0, QColor(200, 205, 215));
        skin.setColorAt(0.5, QColor(150, 158, 170));
        skin.setColorAt(1, QColor(90, 96, 108));
        inked(p, smoothClosed({{0, -50}, {14, -36}, {18, -6}, {14, 24}, {0, 48}, {-14, 24}, {-18, -6}, {-14, -36}}), skin,
              outline, 1.8);
        p.setPen(QPen(QColor(90, 96, 108), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothOpen({{-13, -28}, {0, -22}, {13, -28}}));
        for (double y = -10; y < 36; y += 9)
            p.drawArc(QRectF(-6, y, 12, 8), 200 * 16, 140 * 16);
        // Eyes, crossed out, and the open mouth on the hook.
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap));
        for (double x : {-7.0, 7.0}) {
            p.drawLine(QPointF(x - 3, -40), QPointF(x + 3, -34));
            p.drawLine(QPointF(x + 3, -40), QPointF(x - 3, -34));
        }
        inked(p, ellipse({0, -47}, 4.5, 3), QColor(60, 10, 20), outline, 1);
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
    QImage image = supersampled({157, 140}, ratio, Qt::white, 4, [](QPainter &p) {
        const QColor outline(50, 35, 20);
        Rng rng(44);
        // Tail.
        inked(p, smoothClosed({{128, 70}, {152, 46}, {146, 70}, {152, 96}}), QColor(170, 120, 70), outline, 1.5);
        // The fringe fin all around the flat body.
        QList<QPointF> fringe;
        for (int i = 0; i < 40; ++i) {
            const double a = i * 2 * M_PI / 40;
            const double r = 1.13 + 0.03 * std::sin(i * 1.7);
            fringe.append(QPointF(72 + std::cos(a) * 60 * r, 70 + std::sin(a) * 46 * r));
        }
        inked(p, smoothClosed(fringe), QColor(200, 160, 100), outline, 1.2);
        // Fin rays.
        p.setPen(QPen(QColor(150, 105, 60), 0.9));
        for (int i = 0; i < 90; ++i) {
            const double a = i * 2 * M_PI / 90;
            p.drawLine(QPointF(72 + std::cos(a) * 52, 70 + std::sin(a) * 38),
                       QPointF(72 + std::cos(a) * 66, 70 + std::sin(a) * 51));
        }
        // The body: brown, spotted.
        QRadialGradient body(QPointF(60, 60), 70);
        body.setColorAt(0, QColor(205, 160, 100));
        body.setColorAt(1, QColor(140, 95, 50));
        const QPainterPath shape = ellipse({72, 70}, 54, 40);
        inked(p, shape, body, outline, 1.6);
        p.save();
        p.setClipPath(shape);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const QPointF c(rng.range(22, 124), rng.range(32, 108));
            p.setBrush(i % 4 ? QColor(95, 55, 25) : QColor(240, 140, 40));
            const double s = rng.range(2.2, 5);
            p.drawEllipse(c, s, s);
        }
        p.restore();
        // Both eyes on the upper side, and a crooked mouth.
        for (const QPointF &c : {QPointF(32, 52), QPointF(44, 44)}) {
            inked(p, ellipse(c, 6, 6), QColor(250, 250, 230), outline, 1.2);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(c + QPointF(-1, 1), 3, 3);
        }
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothOpen({{20, 70}, {26, 66}, {30, 72}}));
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
