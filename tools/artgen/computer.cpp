// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Computer theme: the worm in a document, the grinning computer, the
// chooser's monitor and mouse, and the win picture of the duck with the
// hammer.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

// Background of the worm and the grinning computer; the monitor and mouse use chooserGrey instead.
const QColor orange(0xFF, 0x80, 0x00);
const QColor chooserGrey(0xC0, 0xC0, 0xC0);
// Shared outline colour for the four small pictures; the win picture defines its own outline
// colour.
const QColor ink(20, 20, 20);

// Painted back to front so each shape covers the one before: the page, the hole, the worm's body
// starting over the hole, and last the face, which covers the body's far end at (27.5, 16.5).
QImage wormDocument(int ratio)
{
    return supersampled({ 32, 33 }, ratio, orange, 8, [](QPainter &p) {
        // Drawn from 3 to 31.9 across: moved left so that the worm's head
        // stays inside the picture, as far from its edge as the page.
        p.translate(-1.2, 0);
        // The page, its top-right corner folded down.
        QPainterPath page;
        // The top edge stops at x 17.5 and a diagonal runs down to (23.5, 8.5), cutting off the
        // corner that the ear below fills.
        page.moveTo(3.5, 2.5);
        page.lineTo(17.5, 2.5);
        page.lineTo(23.5, 8.5);
        page.lineTo(23.5, 30.5);
        page.lineTo(3.5, 30.5);
        page.closeSubpath();
        inked(p, page, Qt::white, ink, 1.0);
        // Its corners are the two ends of the cut diagonal and the point (17.5, 8.5), so the
        // triangle lies inside the page as the flap folded down, filling in a greyer tone.
        QPainterPath ear;
        ear.moveTo(17.5, 2.5);
        ear.lineTo(17.5, 8.5);
        ear.lineTo(23.5, 8.5);
        ear.closeSubpath();
        inked(p, ear, QColor(200, 200, 210), ink, 0.9);
        // Lines of text.
        p.setPen(QPen(QColor(120, 130, 160), 1.1));
        // The first line, at y 6.5, stops at x 15, short of the folded ear that starts at 17.5;
        // the others run to 21. The gap between y 13.5 and 23.5 leaves room for the hole and the
        // worm.
        for (double y : { 6.5, 10.0, 13.5, 23.5, 27.0 })
            p.drawLine(QPointF(6, y), QPointF(y < 9 ? 15 : 21, y));

        // The worm coming out of a hole in the page.
        inked(p, ellipse({ 13.5, 18.5 }, 3.6, 2.2), QColor(40, 30, 20), ink, 0.6);
        // Starts inside the hole at (12.5, 19) and ends under the face at (27.5, 16.5).
        const QPainterPath body
            = smoothOpen({ { 12.5, 19 }, { 15, 15.5 }, { 20, 15.5 }, { 24, 19.5 }, { 27.5, 16.5 } });
        p.setBrush(Qt::NoBrush);
        // The same path is stroked twice, a 6.2 wide dark pen and then a 4.4 wide green one,
        // leaving a dark rim of (6.2 − 4.4) / 2 = 0.9 on each side. Swapped, the dark stroke would
        // cover the green.
        p.setPen(QPen(ink, 6.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(body);
        p.setPen(QPen(QColor(60, 200, 40), 4.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(body);
        // A thin pale line about one unit above the body's hump, as a shine; its round caps keep
        // the ends soft.
        p.setPen(QPen(QColor(170, 250, 120), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 14, 16.5 }, { 16, 14.2 }, { 19.5, 14.2 } }));
        // Rings on the body.
        p.setPen(QPen(QColor(30, 110, 20), 0.7));
        p.drawLine(QPointF(16.8, 13.5), QPointF(16.3, 17.4));
        p.drawLine(QPointF(20.3, 13.8), QPointF(19.6, 17.7));
        p.drawLine(QPointF(23.3, 16.8), QPointF(24.5, 20.6));

        // The purple face.
        inked(p, ellipse({ 27, 12.5 }, 4.4, 4.6), QColor(150, 40, 190), ink, 0.9);
        inked(p, ellipse({ 25.6, 11.4 }, 1.5, 1.8), Qt::white, ink, 0.5);
        inked(p, ellipse({ 28.7, 11.2 }, 1.5, 1.8), Qt::white, ink, 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Each pupil sits 0.4 left of and 0.4 below its eye's centre (25.6, 11.4 becomes 25.2,
        // 11.8), so the worm looks down to the left.
        p.drawEllipse(QPointF(25.2, 11.8), 0.7, 0.8);
        p.drawEllipse(QPointF(28.3, 11.6), 0.7, 0.8);
        p.setPen(QPen(Qt::black, 0.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock;
        // 200° to 340° is the lower part of the rect's ellipse, a smile.
        p.drawArc(QRectF(25, 12.2, 4.4, 3.2), 200 * 16, 140 * 16);
    });
}

// Back to front again: keyboard and foot first, then the cabinet, whose bottom at 23 covers the
// foot's top at 22.5, then the screen and the face on it.
QImage grinningComputer(int ratio)
{
    return supersampled({ 32, 33 }, ratio, orange, 8, [](QPainter &p) {
        // Keyboard and foot.
        QPainterPath keyboard;
        keyboard.moveTo(5, 27);
        keyboard.lineTo(27, 27);
        keyboard.lineTo(30, 31.5);
        keyboard.lineTo(2, 31.5);
        keyboard.closeSubpath();
        inked(p, keyboard, QColor(225, 220, 200), ink, 0.9);
        p.setPen(QPen(QColor(140, 135, 120), 0.6));
        // x runs 6, 8.6, 11.2 … 26.8, giving nine key divisions, each leaning 0.6 to the left over
        // its height.
        for (double x = 6; x < 27; x += 2.6)
            p.drawLine(QPointF(x, 28.2), QPointF(x - 0.6, 30.6));
        QPainterPath foot;
        foot.addRect(QRectF(12, 22.5, 8, 3.5));
        inked(p, foot, QColor(200, 195, 175), ink, 0.8);

        // Cabinet and screen.
        QPainterPath cabinet;
        cabinet.addRoundedRect(QRectF(3.5, 1.5, 25, 21.5), 2.5, 2.5);
        // The gradient runs diagonally from the top-left to (32, 24), light at the top-left and
        // darker toward the bottom-right of the cabinet.
        QLinearGradient shade(0, 0, 32, 24);
        shade.setColorAt(0, QColor(245, 240, 220));
        shade.setColorAt(1, QColor(190, 185, 160));
        inked(p, cabinet, shade, ink, 1.0);
        QPainterPath screen;
        screen.addRoundedRect(QRectF(6.5, 4, 19, 15.5), 2, 2);
        // Centred up and left of the screen's middle, so the glow is brightest there and turns
        // blue toward the lower right.
        QRadialGradient glow(QPointF(14, 9), 14);
        glow.setColorAt(0, QColor(200, 255, 255));
        glow.setColorAt(1, QColor(60, 170, 220));
        inked(p, screen, glow, QColor(50, 60, 70), 0.9);

        // The face: happy eyes, a wide grin and a pink tongue.
        p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // 20° to 160° is the top of each ellipse: an upward arch reads as a closed, smiling eye.
        p.drawArc(QRectF(9, 6.5, 4.2, 4), 20 * 16, 140 * 16);
        p.drawArc(QRectF(18.8, 6.5, 4.2, 4), 20 * 16, 140 * 16);
        // Two quadratic curves share the corners (8.5, 11.5) and (23.5, 11.5). At the middle the
        // lower curve reaches (11.5 + 2·20 + 11.5) / 4 = 15.75 and the upper one 13, so the mouth
        // is 2.75 deep.
        QPainterPath grin;
        grin.moveTo(8.5, 11.5);
        grin.quadTo(16, 20, 23.5, 11.5);
        grin.quadTo(16, 14.5, 8.5, 11.5);
        inked(p, grin, QColor(90, 0, 20), Qt::black, 0.8);
        // Starts inside the mouth at y 15 and bulges to (15 + 3·22.5 + 3·22.5 + 15) / 8 ≈ 20.6,
        // below the lip. It is drawn after the grin so it hangs over it.
        QPainterPath tongue;
        tongue.moveTo(13, 15);
        tongue.cubicTo(12.5, 22.5, 19.5, 22.5, 19, 15);
        tongue.closeSubpath();
        inked(p, tongue, QColor(255, 120, 170), QColor(150, 30, 70), 0.8);
        p.setPen(QPen(QColor(200, 60, 110), 0.6));
        // A centre line down the tongue, stopping short of its tip.
        p.drawLine(QPointF(16, 16), QPointF(16, 19.5));
        // A power light.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 220, 40));
        // The light sits on the cabinet's lower right, inside its 3.5–28.5 by 1.5–23 rect.
        p.drawEllipse(QPointF(25.5, 21), 0.8, 0.8);
    });
}

// Drawn foot, neck, then cabinet: the neck (23 to 28) covers the foot's top at 27.5, and the
// cabinet (down to 24) covers the neck's top.
QImage colourMonitor(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        QPainterPath foot;
        foot.moveTo(9, 30.5);
        foot.lineTo(23, 30.5);
        foot.lineTo(21, 27.5);
        foot.lineTo(11, 27.5);
        foot.closeSubpath();
        inked(p, foot, QColor(110, 110, 115), ink, 0.8);
        QPainterPath neck;
        neck.addRect(QRectF(13.5, 23, 5, 5));
        inked(p, neck, QColor(90, 90, 95), ink, 0.8);
        QPainterPath cabinet;
        cabinet.addRoundedRect(QRectF(2.5, 2.5, 27, 21.5), 1.8, 1.8);
        QLinearGradient shade(0, 2, 0, 24);
        shade.setColorAt(0, QColor(150, 150, 155));
        shade.setColorAt(1, QColor(95, 95, 100));
        inked(p, cabinet, shade, ink, 0.9);
        // The black screen, 2.5 inside the cabinet on each side, framing the coloured squares.
        p.fillRect(QRectF(5, 5, 22, 16), Qt::black);
        const QColor squares[4]
            = { QColor(255, 40, 30), QColor(40, 210, 40), QColor(40, 90, 255), QColor(255, 220, 0) };
        // i % 2 picks the column and i / 2 the row, filling a 2 × 2 grid. For i = 3 the square
        // starts at (16.5, 13.5) and ends at (24.5, 19.5), inside the black rect's 27 by 21, with
        // one unit of black between squares.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(7.5 + (i % 2) * 9, 6.5 + (i / 2) * 7, 8, 6), squares[i]);
        // The alpha of 90 out of 255 gives a faint glare line along the screen's top edge.
        p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
        p.drawLine(QPointF(5.5, 5.6), QPointF(26.5, 5.6));
    });
}

// The cable is drawn first so the body covers its start at (16, 8.5), just below the body's top
// point at (16, 8).
QImage computerMouse(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        // The cable, curling up from the mouse's nose.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 40, 45), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 16, 8.5 }, { 16.5, 5 }, { 21, 3.5 }, { 24.5, 6 }, { 27, 2.5 }, { 29.5, 0.5 } }));

        // The eight points mirror each other about x 16, for example (22, 10) and (10, 10), so the
        // mouse is symmetric.
        const QPainterPath body = smoothClosed(
            { { 16, 8 }, { 22, 10 }, { 23.5, 18 }, { 22, 27 }, { 16, 30.5 }, { 10, 27 }, { 8.5, 18 }, { 10, 10 } });
        // Centred at (13, 15), left of and above the middle, so the highlight falls on the upper
        // left and the edges darken.
        QRadialGradient shade(QPointF(13, 15), 16);
        shade.setColorAt(0, Qt::white);
        shade.setColorAt(0.6, QColor(235, 235, 235));
        shade.setColorAt(1, QColor(170, 170, 175));
        inked(p, body, shade, QColor(60, 60, 65), 1.0);
        p.setPen(QPen(QColor(90, 90, 95), 0.8));
        // The button seam runs from the nose down to y 17, where the curve across the body marks
        // the buttons' lower edge.
        p.drawLine(QPointF(16, 8.5), QPointF(16, 17));
        p.drawPath(smoothOpen({ { 9, 17.5 }, { 16, 18.5 }, { 23, 17.5 } }));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 80, 85));
        // The scroll wheel, 2 wide and 4 tall, set on the seam.
        p.drawRoundedRect(QRectF(15, 10.5, 2, 4), 1, 1);
    });
}

// The strokes of a brush capital, in the order and direction a letterer
// paints them: points on a box one unit high and `width` wide, y down.
struct BrushLetter
{
    // The box's horizontal extent; brushLettering rotates and scales each letter about width / 2.
    double width;
    // Each inner list is one stroke. Two points make a straight line and more are joined into a
    // smooth curve.
    QList<QList<QPointF>> strokes;
};

// Covers only the capitals of the win picture's text; any other character gives an empty stroke
// list.
BrushLetter brushLetter(QChar ch)
{
    switch (ch.unicode()) {
    case 'A':
        return { 0.78,
            { { { 0, 1 }, { 0.2, 0.5 }, { 0.39, 0 } }, { { 0.39, 0 }, { 0.58, 0.5 }, { 0.78, 1 } },
                { { 0.17, 0.64 }, { 0.62, 0.62 } } } };
    case 'D':
        return { 0.74,
            { { { 0, 0 }, { 0, 1 } },
                { { 0, 0.02 }, { 0.42, 0.04 }, { 0.7, 0.28 }, { 0.74, 0.52 }, { 0.66, 0.8 }, { 0.38, 0.98 },
                    { 0, 0.98 } } } };
    case 'E':
        return { 0.6,
            { { { 0, 0 }, { 0, 1 } }, { { 0, 0.02 }, { 0.6, 0 } }, { { 0, 0.5 }, { 0.5, 0.49 } },
                { { 0, 0.98 }, { 0.62, 0.98 } } } };
    case 'G':
        return { 0.78,
            { { { 0.74, 0.16 }, { 0.52, 0.01 }, { 0.22, 0.06 }, { 0.03, 0.34 }, { 0.03, 0.66 }, { 0.2, 0.93 },
                  { 0.46, 1.0 }, { 0.7, 0.9 }, { 0.78, 0.7 }, { 0.78, 0.56 } },
                { { 0.46, 0.56 }, { 0.82, 0.55 } } } };
    case 'H':
        return { 0.7, { { { 0, 0 }, { 0, 1 } }, { { 0.7, 0 }, { 0.7, 1 } }, { { 0, 0.5 }, { 0.7, 0.48 } } } };
    // The first stem is painted upward, from (0, 1) to (0, 0). Because brushStroke starts thin and
    // lifts at the end, direction changes the look.
    case 'N':
        return { 0.72, { { { 0, 1 }, { 0, 0 } }, { { 0, 0 }, { 0.72, 1 } }, { { 0.72, 1 }, { 0.72, 0 } } } };
    // The last two points run past the start at (0.46, 0) to (0.34, 0.04), so the end of the
    // stroke overlaps its beginning and the ring closes.
    case 'O':
        return { 0.84,
            { { { 0.46, 0.0 }, { 0.14, 0.12 }, { 0.0, 0.5 }, { 0.14, 0.88 }, { 0.42, 1.0 }, { 0.72, 0.9 },
                { 0.84, 0.5 }, { 0.72, 0.1 }, { 0.46, 0.0 }, { 0.34, 0.04 } } } };
    case 'S':
        return { 0.62,
            { { { 0.6, 0.12 }, { 0.38, 0.0 }, { 0.1, 0.07 }, { 0.04, 0.28 }, { 0.24, 0.45 }, { 0.5, 0.56 },
                { 0.62, 0.76 }, { 0.5, 0.96 }, { 0.24, 1.0 }, { 0.0, 0.88 } } } };
    case 'T':
        return { 0.72, { { { 0, 0.02 }, { 0.72, 0 } }, { { 0.36, 0.01 }, { 0.36, 1 } } } };
    case 'U':
        return { 0.7,
            { { { 0, 0 }, { 0, 0.66 }, { 0.1, 0.92 }, { 0.35, 1.0 }, { 0.6, 0.92 }, { 0.7, 0.66 }, { 0.7, 0 } } } };
    case 'W':
        // Four diagonals, each ending where the next begins, give the zigzag of two Vs.
        return { 1.04,
            { { { 0, 0 }, { 0.13, 0.5 }, { 0.26, 1 } }, { { 0.26, 1 }, { 0.39, 0.55 }, { 0.52, 0.1 } },
                { { 0.52, 0.1 }, { 0.65, 0.55 }, { 0.78, 1 } }, { { 0.78, 1 }, { 0.91, 0.5 }, { 1.04, 0 } } } };
    default:
        return { 0.3, {} };
    }
}

// One stroke of a round brush held at an angle: a flat nib stamped along
// the path, thin as it touches down, full in its run, lifting at its end.
void brushStroke(QPainter &p, const QPainterPath &path, double weight)
{
    // One stamp per tenth of the weight along the path, and at least 8. For weight 0.1 and length
    // 1 that is 1 / 0.01 = 100 steps, or 101 ellipses counting both ends.
    const double length = path.length();
    const int stamps = std::max(8, int(length / (weight * 0.1)));
    for (int i = 0; i <= stamps; ++i) {
        const double t = double(i) / stamps;
        // Pressure starts at 0.55 and reaches full strength by t = 0.1 (0.55 + 0.45). It falls
        // again once 3(1 − t) < 0.4, that is past t ≈ 0.87, ending at 0.6.
        const double pressure = std::min({ 1.0, 0.55 + t * 4.5, 0.6 + (1 - t) * 3.0 });
        // percentAtLength turns an arc length into the percent that pointAtPercent takes, so
        // stamps are spaced evenly along the length, not along the curve's parameter.
        const QPointF at = path.pointAtPercent(path.percentAtLength(t * length));
        // save and restore keep each stamp's translate and rotate from piling onto the next.
        p.save();
        p.translate(at);
        // The nib is an ellipse twice as long as it is thick, tilted 35°. Strokes that run across
        // it come out broad and strokes along it thin.
        p.rotate(-35);
        p.drawEllipse(QPointF(0, 0), weight * pressure, weight * pressure * 0.5);
        p.restore();
    }
}

// Capitals painted with a brush, each letter tilted, sized and set a little
// differently, with clear room between any two: set on one line across
// `box`, as large as fits, a darker shadow under the paint.
void brushLettering(QPainter &p, const QString &text, QRectF box, const QColor &colour, std::uint64_t seed)
{
    // In units of the letter height.
    const double gap = 0.2, space = 0.5, weight = 0.1;
    // Every per-letter variation comes from this one rng, drawn letter by letter in text order.
    Rng rng(seed);
    QList<QList<QPainterPath>> letters;
    // x is the pen position in letter heights. top and bottom start at the nominal 0 to 1 box and
    // only widen when a tilted or jittered letter pokes out.
    double x = 0, top = 0, bottom = 1;
    for (QChar ch : text) {
        if (ch == ' ') {
            x += space;
            continue;
        }
        const BrushLetter letter = brushLetter(ch);
        QTransform t;
        // QTransform applies these steps last-written first: a point is moved by (−width/2, −0.5)
        // to the letter's centre, scaled, rotated, then moved back with a small vertical jitter.
        // Each letter therefore turns about its own middle.
        t.translate(letter.width / 2, 0.5 + rng.range(-0.04, 0.04));
        t.rotate(rng.range(-5, 5));
        t.scale(rng.range(0.96, 1.04), rng.range(0.95, 1.05));
        t.translate(-letter.width / 2, -0.5);
        QList<QPainterPath> strokes;
        QRectF bounds;
        for (const QList<QPointF> &s : letter.strokes) {
            QList<QPointF> points;
            for (const QPointF &pt : s)
                points.append(t.map(pt + QPointF(rng.range(-0.012, 0.012), rng.range(-0.012, 0.012))));
            // The path is seeded with the first point. A two-point stroke is extended with a
            // straight line, and longer ones are replaced by a smooth curve through all their
            // points.
            QPainterPath stroke(points.first());
            if (points.size() == 2)
                stroke.lineTo(points.last());
            else
                stroke = smoothOpen(points);
            strokes.append(stroke);
            // bounds starts null, and a union with a null rect takes the other rect as it is, so
            // the first stroke's box is adopted whole.
            bounds |= stroke.boundingRect();
        }
        // Set so that the painted letter, nib and all, clears the last one.
        bounds.adjust(-weight, -weight, weight, weight);
        // Moves the letter so the left edge of its padded bounds lands on the pen position x.
        for (QPainterPath &stroke : strokes)
            stroke.translate(x - bounds.left(), 0);
        // For example, an upright letter 0.7 wide has padded bounds about 0.9 wide, so the next
        // letter starts about 1.1 further on.
        x += bounds.width() + gap;
        top = std::min(top, bounds.top());
        bottom = std::max(bottom, bounds.bottom());
        letters.append(strokes);
    }
    // The gap added after the last letter is not part of the line.
    const double width = x - gap;
    const double scale = std::min(box.width() / width, box.height() / (bottom - top));
    p.save();
    // Maps the middle of the line's x span 0…width and y span top…bottom onto the box's centre.
    p.translate(box.center().x() - width * scale / 2, box.center().y() - (top + bottom) * scale / 2);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    // Two passes over every stroke. First comes a shadow, the colour darkened by a factor of 2.5
    // and shifted down and right by (0.03, 0.04); then the colour itself, unshifted. The paint
    // covers most of the shadow and leaves a dark edge on the lower right.
    for (const auto &[ground, offset] :
        { std::pair { colour.darker(250), QPointF(0.03, 0.04) }, { colour, QPointF() } }) {
        p.setBrush(ground);
        for (const QList<QPainterPath> &strokes : letters)
            for (const QPainterPath &stroke : strokes)
                brushStroke(p, stroke.translated(offset), weight);
    }
    p.restore();
}

QImage duckSmashesComputer(int ratio)
{
    // Painted back to front: lettering, table, computer, impact star, the duck from its feet up to
    // its head, then the swing lines, the sleeve, and last the hammer and fist, which cover the
    // sleeve's end.
    return supersampled({ 314, 247 }, ratio, Qt::white, 3, [](QPainter &p) {
        const QColor outline(25, 25, 30);
        // The seed is fixed, so the jitter comes from the same seed on every call.
        brushLettering(p, "DU HAST GEWONNEN", QRectF(8, 5, 298, 34), QColor(220, 30, 30), 5);

        // The small red table.
        QPainterPath legs;
        // The two inner legs are shorter, ending at 226 instead of 238, so they sit behind the
        // outer pair.
        legs.addRect(QRectF(186, 186, 8, 52));
        legs.addRect(QRectF(284, 186, 8, 52));
        legs.addRect(QRectF(200, 186, 6, 40));
        legs.addRect(QRectF(272, 186, 6, 40));
        inked(p, legs, QColor(170, 20, 20), outline, 1.5);
        QPainterPath top;
        // The top spans y 176 to 188 and is drawn after the legs, covering their tops at 186.
        top.addRoundedRect(QRectF(178, 176, 122, 12), 3, 3);
        QLinearGradient topShade(0, 176, 0, 188);
        topShade.setColorAt(0, QColor(240, 60, 50));
        topShade.setColorAt(1, QColor(180, 20, 20));
        inked(p, top, topShade, outline, 2);

        // The computer: a beige monitor and keyboard, its screen cracking.
        QPainterPath keyboard;
        // The keyboard's bottom edge at 177 rests on the table top, which starts at 176.
        keyboard.moveTo(192, 166);
        keyboard.lineTo(286, 166);
        keyboard.lineTo(294, 177);
        keyboard.lineTo(184, 177);
        keyboard.closeSubpath();
        inked(p, keyboard, QColor(225, 218, 195), outline, 1.8);
        p.setPen(QPen(QColor(150, 140, 120), 1));
        // Thirteen key divisions, at x 196, 203 … 280, each leaning 2 to the left.
        for (double x = 196; x < 284; x += 7)
            p.drawLine(QPointF(x, 168), QPointF(x - 2, 175));
        QPainterPath stand;
        // The monitor, drawn next and reaching down to 154, covers the stand's top at 150.
        stand.addRect(QRectF(226, 150, 28, 14));
        inked(p, stand, QColor(200, 192, 168), outline, 1.8);
        QPainterPath monitor;
        monitor.addRoundedRect(QRectF(195, 78, 92, 76), 8, 8);
        QLinearGradient beige(195, 78, 287, 154);
        beige.setColorAt(0, QColor(248, 242, 222));
        beige.setColorAt(1, QColor(196, 188, 160));
        inked(p, monitor, beige, outline, 2.2);
        QPainterPath screen;
        screen.addRoundedRect(QRectF(206, 88, 70, 54), 6, 6);
        QRadialGradient glass(QPointF(230, 105), 60);
        glass.setColorAt(0, QColor(120, 200, 255));
        glass.setColorAt(1, QColor(20, 60, 150));
        inked(p, screen, glass, outline, 2);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        // The blow lands at (236, 92), just under the screen's top edge at 88. Each crack bends at
        // the midpoint, nudged by (3, −2); for the end (212, 120) the bend falls at (227, 104).
        const QPointF hit(236, 92);
        for (const QPointF &end :
            { QPointF(212, 120), QPointF(226, 138), QPointF(250, 136), QPointF(272, 112), QPointF(268, 94) })
            p.drawPolyline(QPolygonF { hit, (hit + end) / 2 + QPointF(3, -2), end });
        // An "X" eye and a shocked mouth on the screen.
        p.setPen(QPen(QColor(255, 255, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
        // Each eye is two diagonals crossing in an 8 by 8 square, centred at (226, 112) and (256,
        // 112).
        p.drawLine(QPointF(222, 108), QPointF(230, 116));
        p.drawLine(QPointF(230, 108), QPointF(222, 116));
        p.drawLine(QPointF(252, 108), QPointF(260, 116));
        p.drawLine(QPointF(260, 108), QPointF(252, 116));
        p.setBrush(Qt::NoBrush);
        // An unfilled ellipse outline, so the open mouth shows the screen through it.
        p.drawEllipse(QPointF(241, 128), 6, 4);

        // Impact star where the hammer lands.
        QPainterPath star;
        // Sixteen points π/8 apart alternate between radius 16 (even i) and 7 (odd i), making
        // eight spikes around (236, 78) on the monitor's top edge. The first point starts the path
        // and the rest extend it.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double r = i % 2 ? 7 : 16;
            const QPointF pt = QPointF(236, 78) + QPointF(std::cos(a), std::sin(a)) * r;
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        inked(p, star, QColor(255, 230, 40), QColor(230, 120, 0), 1.5);

        // The duck. Feet and legs.
        for (double fx : { 78.0, 118.0 }) {
            p.setPen(QPen(QColor(230, 120, 0), 7, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(fx, 200), QPointF(fx, 226));
            QPainterPath foot = smoothClosed({ { fx - 6, 224 }, { fx + 16, 224 }, { fx + 24, 236 }, { fx - 10, 238 } });
            inked(p, foot, QColor(255, 150, 20), outline, 1.8);
        }
        // Tail.
        QPainterPath tail = smoothClosed({ { 52, 170 }, { 30, 150 }, { 38, 178 }, { 56, 190 } });
        inked(p, tail, Qt::white, outline, 2);
        // Body in the sailor shirt: navy with white stripes.
        const QPainterPath body = smoothClosed(
            { { 70, 128 }, { 120, 124 }, { 142, 160 }, { 134, 200 }, { 96, 212 }, { 58, 200 }, { 48, 164 } });
        inked(p, body, QColor(30, 50, 140), outline, 2.2);
        // Clipping to the body keeps the stripes inside it. Six stripes at y 150, 162 … 210 each
        // fall 4 across, and restore drops the clip afterwards.
        p.save();
        p.setClipPath(body);
        p.setPen(QPen(Qt::white, 4));
        for (double y = 150; y < 215; y += 12)
            p.drawLine(QPointF(40, y), QPointF(150, y - 4));
        p.restore();
        // The sailor collar and a red neckerchief.
        QPainterPath collar;
        collar.moveTo(72, 128);
        collar.lineTo(120, 125);
        collar.lineTo(112, 150);
        collar.lineTo(96, 160);
        collar.lineTo(80, 150);
        collar.closeSubpath();
        QPainterPath knot = smoothClosed({ { 90, 152 }, { 102, 152 }, { 104, 172 }, { 96, 166 }, { 88, 172 } });

        // The long neck, leaning forward out of the collar.
        QPainterPath neck;
        neck.moveTo(84, 138);
        neck.cubicTo(86, 120, 88, 106, 92, 92);
        neck.lineTo(118, 94);
        neck.cubicTo(114, 108, 114, 122, 118, 136);
        neck.closeSubpath();
        inked(p, neck, Qt::white, outline, 2.2);
        p.setPen(QPen(QColor(200, 200, 210), 1.5, Qt::SolidLine, Qt::RoundCap));
        // A shading line along the neck's right side.
        p.drawPath(smoothOpen({ { 110, 102 }, { 108, 116 }, { 111, 130 } }));
        inked(p, collar, QColor(40, 70, 180), outline, 1.8);
        p.setPen(QPen(Qt::white, 2));
        // White trim along the collar's two front edges, converging toward its point at (96, 160).
        p.drawLine(QPointF(78, 133), QPointF(92, 151));
        p.drawLine(QPointF(114, 131), QPointF(100, 151));
        inked(p, knot, QColor(220, 20, 30), outline, 1.6);

        // Head with an angry eye and an open orange beak, on top of the neck.
        p.save();
        p.translate(106, 74);
        p.scale(0.86, 0.86);
        p.translate(-100, -96);
        inked(p, ellipse({ 100, 96 }, 30, 29), Qt::white, outline, 2.4);
        QPainterPath upperBeak = smoothClosed({ { 118, 96 }, { 146, 90 }, { 166, 98 }, { 140, 106 }, { 120, 106 } });
        QPainterPath lowerBeak = smoothClosed({ { 120, 108 }, { 142, 110 }, { 156, 114 }, { 136, 122 }, { 118, 116 } });
        // The lower beak goes first so the upper beak overlaps it.
        inked(p, lowerBeak, QColor(240, 130, 10), outline, 2.2);
        inked(p, upperBeak, QColor(255, 165, 30), outline, 2.2);
        // The pupil is shifted 3 right and 2 down from the eye's centre, toward the beak and the
        // computer.
        inked(p, ellipse({ 112, 84 }, 8, 10), Qt::white, outline, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(115, 86), 4, 5);
        p.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap));
        // The brow slopes down toward the beak, from (100, 70) to (122, 78), for the angry look.
        p.drawLine(QPointF(100, 70), QPointF(122, 78));
        // A sailor cap.
        QPainterPath cap = smoothClosed({ { 76, 74 }, { 96, 60 }, { 120, 66 }, { 122, 74 }, { 98, 72 } });
        inked(p, cap, Qt::white, outline, 2);
        QPainterPath band;
        band.addRoundedRect(QRectF(78, 70, 44, 6), 2, 2);
        inked(p, band, QColor(30, 50, 140), outline, 1.6);
        // Drops the head's scale and offset before the arm and hammer are drawn in picture
        // coordinates.
        p.restore();

        // Motion lines of the swing, behind the hammer's head.
        p.setBrush(Qt::NoBrush);
        // Three grey arcs between the duck's head and the hammer's head, trailing the swing.
        p.setPen(QPen(QColor(120, 120, 130), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(smoothOpen({ { 168, 74 }, { 180, 58 }, { 196, 50 } }));
        p.drawPath(smoothOpen({ { 160, 86 }, { 170, 68 }, { 186, 56 } }));
        p.drawPath(smoothOpen({ { 178, 82 }, { 188, 68 }, { 200, 62 } }));

        // The arm in its striped sleeve, bent at the elbow, up to the fist.
        const QPainterPath arm = smoothOpen({ { 124, 152 }, { 146, 140 }, { 156, 124 } });
        // QPainterPathStroker turns the 12-wide stroke of the arm into a closed outline that inked
        // can fill and that can serve as a clip path.
        QPainterPathStroker sleeveShape;
        sleeveShape.setWidth(12);
        sleeveShape.setCapStyle(Qt::RoundCap);
        const QPainterPath sleeve = sleeveShape.createStroke(arm);
        inked(p, sleeve, QColor(30, 50, 140), outline, 2.2);
        p.save();
        p.setClipPath(sleeve);
        p.setPen(QPen(Qt::white, 2.5));
        // Eight diagonal stripes, for d = −20, −12 … 36, each from (130 + d, 130) to (150 + d,
        // 160), are clipped to the sleeve.
        for (double d = -20; d < 40; d += 8)
            p.drawLine(QPointF(130 + d, 130), QPointF(150 + d, 160));
        p.restore();

        // The hammer, gripped in a white-gloved fist: the handle runs
        // through it and out behind, the thumb closed over the fingers.
        p.save();
        // The hammer is drawn along the local x axis, and the −38° turn tilts it up to the right.
        // The head's centre, local (81, 0), lands near (162 + 81·0.788, 112 − 81·0.616) ≈ (225.8,
        // 62.1), just above and left of the star.
        p.translate(162, 112);
        p.rotate(-38);
        QPainterPath handle;
        // The handle spans local x −16 to 80: through the fist (−10 to 10), out 6 behind it, and
        // into the head (70 to 92).
        handle.addRoundedRect(QRectF(-16, -4, 96, 8), 3, 3);
        inked(p, handle, QColor(170, 110, 50), outline, 1.6);
        QPainterPath head;
        head.addRoundedRect(QRectF(70, -16, 22, 32), 3, 3);
        QLinearGradient steel(70, 0, 92, 0);
        steel.setColorAt(0, QColor(190, 195, 205));
        steel.setColorAt(1, QColor(90, 95, 105));
        inked(p, head, steel, outline, 1.8);
        QPainterPath fist;
        // Drawn after the handle so the fist covers the part of the handle it grips.
        fist.addRoundedRect(QRectF(-10, -9, 20, 21), 7, 7);
        inked(p, fist, Qt::white, outline, 2);
        // The knuckles of the curled fingers, side by side along the handle.
        p.setPen(QPen(outline, 1.3, Qt::SolidLine, Qt::RoundCap));
        // Three knuckle lines at x −5, 0 and 5 on the fist's lower part.
        for (double x : { -5.0, 0.0, 5.0 })
            p.drawLine(QPointF(x, 5), QPointF(x, 11.5));
        // The thumb, wrapped round the near side of the handle.
        inked(p, smoothClosed({ { -9, -3 }, { 2, -7 }, { 10, -2.5 }, { 4, 2 }, { -8, 1 } }), Qt::white, outline, 1.6);
        p.restore();
    });
}

} // namespace

void addComputerArt(Registry &r)
{
    // Each entry calls its painter with the requested ratio and passes the image through picture.
    r["wormDocument"] = [](int ratio) { return picture(wormDocument(ratio)); };
    r["grinningComputer"] = [](int ratio) { return picture(grinningComputer(ratio)); };
    r["colourMonitor"] = [](int ratio) { return picture(colourMonitor(ratio)); };
    r["computerMouse"] = [](int ratio) { return picture(computerMouse(ratio)); };
    r["duckSmashesComputer"] = [](int ratio) { return picture(duckSmashesComputer(ratio)); };
}

} // namespace artgen
