// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Horror playfield: a dark old library. The room is built in one-point
// perspective: shelves of books on both side walls and the back wall, a
// fireplace in the middle with a portrait above it, candles on the mantel
// and a marble bust in front on the right. The scene is painted in its own
// colours first, then lit: each pixel multiplied by the light of the fire
// and the candles, which fades with distance, over a cold dim ambient.

#include "photos.h"

#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

// The size of the albedo and of the lit picture; the lighting loop walks exactly these 800 x 600
// pixels.
constexpr QSize frame(800, 600);
// The back wall's corners; the vanishing point lies at its centre.
const QRectF backWall(215, 110, 370, 355);

// A wall of bookshelves as a flat picture, to be mapped in perspective.
QImage bookshelves(QSize size, int shelves, Rng &rng)
{
    // The dark fill shows wherever no book stands: between books, above the shorter ones and in
    // the gaps left for missing books.
    QImage tex(size, QImage::Format_RGB32);
    tex.fill(QColor(45, 25, 12));
    QPainter p(&tex);
    prepare(p);
    static const QColor bindings[] = { QColor(110, 20, 20), QColor(30, 60, 30), QColor(70, 40, 20), QColor(20, 30, 70),
        QColor(120, 90, 40), QColor(60, 15, 40), QColor(90, 70, 50), QColor(30, 30, 30) };
    // Each shelf gets an equal band of the height, e.g. 700 / 6 ≈ 116.7 px for the side walls; the
    // board's 10 px sit at the bottom of that band, so `floor` is the band's lower edge minus 10.
    const double shelfHeight = size.height() / double(shelves);
    for (int s = 0; s < shelves; ++s) {
        const double floor = (s + 1) * shelfHeight - 10;
        double x = 12;
        // Books go left to right between the two 12 px uprights; a book that would cross the right
        // upright ends the shelf instead of being clipped.
        while (x < size.width() - 12) {
            // The height is a fraction of the band, so with bands of about 117 px and a factor of
            // at most 0.85 a book's top stays some 7 px below the board above it.
            const double w = rng.range(10, 26), h = shelfHeight * rng.range(0.6, 0.85);
            if (x + w > size.width() - 12)
                break;
            // Picks one of the eight binding colours, so the index has to stay below the size of
            // `bindings`.
            const QColor c = bindings[rng.below(8)];
            // Dark at both edges and lightest at 40% across, so each flat spine reads as rounded.
            QLinearGradient g(x, 0, x + w, 0);
            g.setColorAt(0, c.darker(170));
            g.setColorAt(0.4, c.lighter(130));
            g.setColorAt(1, c.darker(200));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRect(QRectF(x, floor - h, w, h));
            // Gilt bands and a title on the spine.
            p.setBrush(QColor(190, 150, 60));
            // One band just under the book's top and one just above the shelf board, each 2 px
            // high.
            p.drawRect(QRectF(x + 1, floor - h + 6, w - 2, 2));
            p.drawRect(QRectF(x + 1, floor - 10, w - 2, 2));
            p.setBrush(QColor(170, 130, 50, 160));
            // A half-transparent gilt patch standing in for the lettering on the spine.
            p.drawRect(QRectF(x + w * 0.3, floor - h * 0.7, w * 0.4, h * 0.3));
            x += w + rng.range(0, 2);
            // Every draw from `rng` here changes all later draws, so the books of the following
            // shelves and walls depend on how many books came before.
            if (rng.uniform() < 0.04)
                x += rng.range(15, 40); // a gap where books are missing
        }
        // The shelf board.
        QLinearGradient board(0, floor, 0, floor + 10);
        board.setColorAt(0, QColor(110, 70, 35));
        board.setColorAt(1, QColor(40, 22, 10));
        p.setBrush(board);
        // Drawn after the books of its shelf and across the whole width, so it covers their feet
        // and runs under the uprights.
        p.drawRect(QRectF(0, floor, size.width(), 10));
    }
    // The frame's uprights.
    p.setBrush(QColor(70, 40, 18));
    // The uprights go on last, over the ends of every shelf board.
    p.drawRect(QRectF(0, 0, 12, size.height()));
    p.drawRect(QRectF(size.width() - 12, 0, 12, size.height()));
    return tex;
}

// Draws `tex` onto any four-cornered area in perspective. The quad's corners must come in the
// order of `flat`: top left, top right, bottom right, bottom left. A quad that quadToQuad cannot
// map leaves the picture unchanged, and the transform is composed with the painter's own and then
// undone.
void mapOnto(QPainter &p, const QImage &tex, const QPolygonF &quad)
{
    QTransform t;
    const QPolygonF flat { QPointF(0, 0), QPointF(tex.width(), 0), QPointF(tex.width(), tex.height()),
        QPointF(0, tex.height()) };
    if (!QTransform::quadToQuad(flat, quad, t))
        return;
    p.save();
    p.setTransform(t, true);
    p.drawImage(0, 0, tex);
    p.restore();
}

// A candle standing on `base` (bottom centre): the wax body rises `height`, a 3 px wick above it,
// and a flame whose tip sits `width` × 2.2 above the wick, e.g. 13.2 px for a width of 6.
void candle(QPainter &p, QPointF base, double height, double width)
{
    QLinearGradient wax(base.x() - width / 2, 0, base.x() + width / 2, 0);
    wax.setColorAt(0, QColor(200, 180, 140));
    wax.setColorAt(0.5, QColor(255, 245, 215));
    wax.setColorAt(1, QColor(170, 150, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(wax);
    p.drawRect(QRectF(base.x() - width / 2, base.y() - height, width, height));
    p.setPen(QPen(QColor(30, 20, 10), 1));
    p.drawLine(base + QPointF(0, -height), base + QPointF(0, -height - 3));
    QPainterPath flame;
    const QPointF f = base + QPointF(0, -height - 3);
    flame.moveTo(f);
    flame.cubicTo(f + QPointF(-width * 0.6, -4), f + QPointF(-1, -12), f + QPointF(0, -width * 2.2));
    flame.cubicTo(f + QPointF(1, -12), f + QPointF(width * 0.6, -4), f);
    QRadialGradient g(f + QPointF(0, -4), width * 1.5);
    g.setColorAt(0, QColor(255, 255, 230));
    g.setColorAt(0.5, QColor(255, 210, 90));
    g.setColorAt(1, QColor(255, 120, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(flame);
}

// A point light: its share at distance d is strength / (1 + d² / reach²), so at `reach` it gives
// half its strength, tinted per channel by `colour`.
struct Light
{
    QPointF at;
    double reach;
    QColor colour;
    double strength;
};

} // namespace

QImage renderLibrary()
{
    // A fixed seed makes every render identical. Planks, the three shelf walls, the fire's flames
    // and the grain draw from it in this order, so any change in the number of draws alters
    // everything after it.
    Rng rng(1313);
    const Noise noise(17);
    // The scene in its own colours, before lighting; the fill shows only where nothing is painted.
    QImage albedo(frame, QImage::Format_RGB32);
    albedo.fill(QColor(30, 20, 14));
    QPainter p(&albedo);
    prepare(p);

    const QRectF &b = backWall;
    // Ceiling with beams, floor of planks.
    p.fillRect(QRectF(0, 0, 800, b.top()), QColor(40, 28, 20));
    p.setPen(QPen(QColor(22, 14, 8), 6));
    // Thirteen beams start on the back wall's top edge, a sixth of its width apart (x from 30 to
    // 770), and splay to four times that spread at y = -200, above the frame.
    for (int i = -6; i <= 6; ++i) {
        const double x = b.center().x() + i * b.width() / 6;
        p.drawLine(QPointF(b.center().x() + (x - b.center().x()), b.top()),
            QPointF(b.center().x() + (x - b.center().x()) * 4, -200));
    }
    // Sixteen planks of 50 px cover the 800 px width exactly, so every pixel is painted without a
    // fill; each plank has its own tone, a 2 px seam on its left and 30 grain lines.
    QImage planks(800, 600, QImage::Format_RGB32);
    {
        QPainter q(&planks);
        for (int i = 0; i < 16; ++i) {
            const QColor wood(110 + rng.below(30), 66 + rng.below(20), 32 + rng.below(10));
            q.fillRect(QRectF(i * 50, 0, 50, 600), wood);
            q.fillRect(QRectF(i * 50, 0, 2, 600), QColor(40, 22, 10));
            for (int k = 0; k < 30; ++k) {
                q.setPen(QPen(wood.darker(120), 1));
                const double x = i * 50 + rng.range(4, 46);
                q.drawLine(QPointF(x, 0), QPointF(x + rng.range(-3, 3), 600));
            }
        }
    }
    // The front corners lie far below the frame at y = 1100, so only the part of the planks
    // nearest the back wall shows, narrowing towards its bottom edge.
    mapOnto(p, planks, QPolygonF { b.bottomLeft(), b.bottomRight(), QPointF(1500, 1100), QPointF(-700, 1100) });
    // A red rug in front of the fire.
    QImage rug(400, 300, QImage::Format_RGB32);
    {
        rug.fill(QColor(120, 20, 20));
        QPainter q(&rug);
        q.setPen(QPen(QColor(200, 150, 60), 10));
        q.setBrush(Qt::NoBrush);
        q.drawRect(QRectF(20, 20, 360, 260));
        q.setPen(QPen(QColor(40, 20, 60), 6));
        q.drawEllipse(QPointF(200, 150), 120, 80);
        q.drawRect(QRectF(40, 40, 320, 220));
    }
    // Laid after the floor and before the side walls, centred under the fireplace.
    mapOnto(p, rug, QPolygonF { QPointF(300, 490), QPointF(500, 490), QPointF(620, 600), QPointF(180, 600) });

    // Side walls of books, in perspective.
    const QImage leftShelves = bookshelves({ 1400, 700 }, 6, rng);
    const QImage rightShelves = bookshelves({ 1400, 700 }, 6, rng);
    // Each side wall reaches from outside the frame to the back wall's edge; they are painted
    // after the floor, so their lower edges lie over it. The two textures differ because `rng` has
    // moved on between them.
    mapOnto(p, leftShelves, QPolygonF { QPointF(-260, -80), b.topLeft(), b.bottomLeft(), QPointF(-260, 770) });
    mapOnto(p, rightShelves, QPolygonF { b.topRight(), QPointF(1060, -80), QPointF(1060, 770), b.bottomRight() });

    // The back wall: panelling, shelves left and right of the fireplace.
    p.fillRect(b, QColor(60, 36, 20));
    // One texture serves both strips: squeezed from 300 px to 90 px wide and from 800 px to the
    // wall's 355 px high, and mirrored for the right side.
    const QImage backShelves = bookshelves({ 300, 800 }, 6, rng);
    p.drawImage(QRectF(b.left(), b.top(), 90, b.height()), backShelves);
    p.drawImage(QRectF(b.right() - 90, b.top(), 90, b.height()), backShelves.mirrored(true, false));

    // The fireplace: stone surround, black opening, the fire.
    const double cx = b.center().x();
    QLinearGradient stone(0, 330, 0, 465);
    stone.setColorAt(0, QColor(170, 160, 145));
    stone.setColorAt(1, QColor(110, 100, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(stone);
    // The surround stands on the back wall's bottom edge (y 465), with a mantel shelf 224 px wide
    // at y 336 above it.
    p.drawRect(QRectF(cx - 100, 345, 200, 120));
    p.setBrush(QColor(190, 180, 165));
    p.drawRect(QRectF(cx - 112, 336, 224, 12));
    p.setBrush(QColor(15, 10, 8));
    // Straight jambs up to y 395 joined by a curve whose control point at 370 puts its top at
    // 382.5.
    QPainterPath opening;
    opening.moveTo(cx - 66, 465);
    opening.lineTo(cx - 66, 395);
    opening.quadTo(cx, 370, cx + 66, 395);
    opening.lineTo(cx + 66, 465);
    opening.closeSubpath();
    p.drawPath(opening);
    // Logs and flames.
    p.setBrush(QColor(60, 35, 20));
    p.drawRoundedRect(QRectF(cx - 50, 450, 100, 10), 5, 5);
    // Fourteen tongues, each 20 px wide at its foot on the log at y 452, yellow at the foot
    // turning red towards the tip.
    for (int i = 0; i < 14; ++i) {
        const double x = cx + rng.range(-44, 44), h = rng.range(25, 55);
        QPainterPath flame;
        flame.moveTo(x - 10, 452);
        flame.quadTo(x - 8, 452 - h * 0.6, x + rng.range(-4, 4), 452 - h);
        flame.quadTo(x + 8, 452 - h * 0.6, x + 10, 452);
        QLinearGradient g(0, 452, 0, 452 - h);
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(0.5, QColor(255, 150, 30));
        g.setColorAt(1, QColor(200, 40, 0));
        p.setBrush(g);
        p.drawPath(flame);
    }

    // The portrait over the fireplace in its gilt frame.
    const QRectF frameRect(cx - 66, 132, 132, 160);
    QLinearGradient gilt(frameRect.topLeft(), frameRect.bottomRight());
    gilt.setColorAt(0, QColor(230, 190, 90));
    gilt.setColorAt(0.5, QColor(140, 100, 30));
    gilt.setColorAt(1, QColor(210, 170, 70));
    p.setBrush(gilt);
    p.drawRect(frameRect);
    const QRectF canvasRect = frameRect.adjusted(12, 12, -12, -12);
    {
        // Painted at twice the canvas size, with the painter scaled by two so that all coordinates
        // stay in canvas units (108 x 136), then blurred and drawn back down into the frame's
        // opening.
        QImage painting(canvasRect.size().toSize() * 2, QImage::Format_RGB32);
        QPainter q(&painting);
        prepare(q);
        q.scale(2, 2);
        const QSizeF s = canvasRect.size();
        QRadialGradient back(QPointF(s.width() * 0.5, s.height() * 0.35), s.height());
        back.setColorAt(0, QColor(90, 70, 40));
        back.setColorAt(1, QColor(20, 15, 10));
        q.fillRect(QRectF(QPointF(0, 0), s), back);
        // A stern gentleman in a dark coat with a white collar.
        q.setPen(Qt::NoPen);
        q.setBrush(QColor(25, 20, 25));
        q.drawPath(smoothClosed({ { s.width() * 0.1, s.height() }, { s.width() * 0.2, s.height() * 0.7 },
            { s.width() * 0.5, s.height() * 0.6 }, { s.width() * 0.8, s.height() * 0.7 },
            { s.width() * 0.9, s.height() } }));
        q.setBrush(QColor(225, 220, 205));
        q.drawPolygon(QPolygonF { QPointF(s.width() * 0.4, s.height() * 0.62),
            QPointF(s.width() * 0.6, s.height() * 0.62), QPointF(s.width() * 0.5, s.height() * 0.8) });
        // Dark hair framing the face.
        q.setBrush(QColor(40, 28, 20));
        q.drawEllipse(QPointF(s.width() * 0.5, s.height() * 0.36), s.width() * 0.23, s.height() * 0.2);
        // The gradient's centre sits left of the face's middle, so the face is lit from the left.
        QRadialGradient face(QPointF(s.width() * 0.44, s.height() * 0.38), s.width() * 0.28);
        face.setColorAt(0, QColor(230, 190, 155));
        face.setColorAt(0.7, QColor(170, 120, 85));
        face.setColorAt(1, QColor(90, 55, 35));
        q.setBrush(face);
        q.drawPath(smoothClosed({ { s.width() * 0.5, s.height() * 0.24 }, { s.width() * 0.64, s.height() * 0.32 },
            { s.width() * 0.65, s.height() * 0.45 }, { s.width() * 0.57, s.height() * 0.57 },
            { s.width() * 0.5, s.height() * 0.6 }, { s.width() * 0.43, s.height() * 0.57 },
            { s.width() * 0.35, s.height() * 0.45 }, { s.width() * 0.36, s.height() * 0.32 } }));
        // Nose shadow and a grey beard.
        q.setBrush(QColor(120, 80, 55));
        q.drawPolygon(QPolygonF { QPointF(s.width() * 0.5, s.height() * 0.41),
            QPointF(s.width() * 0.53, s.height() * 0.48), QPointF(s.width() * 0.49, s.height() * 0.49) });
        q.setBrush(QColor(110, 100, 90));
        q.drawPath(smoothClosed({ { s.width() * 0.38, s.height() * 0.5 }, { s.width() * 0.5, s.height() * 0.54 },
            { s.width() * 0.62, s.height() * 0.5 }, { s.width() * 0.56, s.height() * 0.62 },
            { s.width() * 0.5, s.height() * 0.66 }, { s.width() * 0.44, s.height() * 0.62 } }));
        q.setBrush(QColor(30, 20, 15));
        q.drawEllipse(QPointF(s.width() * 0.44, s.height() * 0.39), 2.4, 1.4);
        q.drawEllipse(QPointF(s.width() * 0.56, s.height() * 0.39), 2.4, 1.4);
        q.setPen(QPen(QColor(60, 30, 20), 1.4));
        q.drawLine(QPointF(s.width() * 0.46, s.height() * 0.53), QPointF(s.width() * 0.54, s.height() * 0.53));
        // The painter is ended before blur works on the image it paints on.
        q.end();
        blur(painting, 1);
        p.drawImage(canvasRect, painting);
    }

    // Candles on the mantelpiece: a candelabrum and two single candles.
    p.setPen(QPen(QColor(170, 140, 70), 3));
    p.drawLine(QPointF(cx, 336), QPointF(cx, 322));
    p.drawLine(QPointF(cx - 22, 322), QPointF(cx + 22, 322));
    candle(p, { cx - 22, 322 }, 12, 6);
    candle(p, { cx, 318 }, 14, 6);
    candle(p, { cx + 22, 322 }, 12, 6);
    candle(p, { cx - 95, 336 }, 30, 8);
    candle(p, { cx + 95, 336 }, 30, 8);

    // The marble bust on its pedestal, front right, turned towards the
    // fire.
    {
        // The pedestal stands on the frame's bottom edge; the bust is then drawn with its origin
        // on the top of the pedestal's cap (y 396), so its heights are negative, the head's top at
        // -200.
        const double bx = 655, by = 600;
        QLinearGradient column(bx - 55, 0, bx + 55, 0);
        column.setColorAt(0, QColor(230, 225, 215));
        column.setColorAt(0.6, QColor(150, 145, 140));
        column.setColorAt(1, QColor(70, 68, 65));
        p.setBrush(column);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(bx - 46, by - 190, 92, 190));
        p.drawRect(QRectF(bx - 58, by - 204, 116, 16));
        p.save();
        p.translate(bx, by - 204);
        QLinearGradient marble(-60, 0, 60, 0);
        marble.setColorAt(0, QColor(215, 212, 205));
        marble.setColorAt(0.45, QColor(170, 166, 160));
        marble.setColorAt(1, QColor(85, 82, 78));
        p.setBrush(marble);
        // Socle, draped shoulders, neck, head.
        p.drawPath(smoothClosed({ { -24, 0 }, { -18, -22 }, { 18, -22 }, { 24, 0 } }));
        p.drawPath(smoothClosed({ { -66, -20 }, { -62, -66 }, { -38, -90 }, { -14, -98 }, { 16, -98 }, { 42, -88 },
            { 64, -62 }, { 68, -20 } }));
        p.drawPath(smoothClosed({ { -13, -94 }, { -12, -128 }, { 13, -128 }, { 15, -94 } }));
        // The profile juts furthest to the left, towards the fire.
        const QPainterPath head = smoothClosed({ { 0, -200 }, { 24, -192 }, { 33, -168 }, { 30, -144 }, { 12, -124 },
            { -8, -122 }, { -17, -130 }, { -21, -140 }, { -25, -148 }, { -32, -154 }, { -25, -164 }, { -23, -174 },
            { -19, -188 }, { -10, -198 } });
        p.drawPath(head);
        // Folds of the drapery, the ear, the eye, the curls.
        p.setPen(QPen(QColor(110, 106, 100, 160), 2));
        p.setBrush(Qt::NoBrush);
        for (double x : { -40.0, -20.0, 10.0, 34.0 })
            p.drawPath(smoothOpen({ { x, -88 }, { x + 6, -60 }, { x + 2, -24 } }));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 116, 110));
        p.drawEllipse(QPointF(12, -160), 5, 8);
        p.drawEllipse(QPointF(-15, -168), 4, 1.6);
        p.drawEllipse(QPointF(-19, -140), 4, 1.2);
        p.setBrush(QColor(190, 186, 178));
        // Ten curls along an arc over the crown, at angles from 0.95π to 1.85π around a point
        // above the ear.
        for (int i = 0; i < 10; ++i) {
            const double a = M_PI * (0.95 + i * 0.1);
            p.drawEllipse(QPointF(6 + 26 * std::cos(a) * 0.9, -172 + 30 * std::sin(a)), 7, 7);
        }
        p.setBrush(QColor(140, 136, 130));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(22 + i * 2, -186 + i * 10), 6, 6);
        p.restore();
    }
    // Ended before the lighting loop reads the albedo's pixels.
    p.end();

    // Light the scene: the fire, the candles, and a cold ambient.
    const QList<Light> lights = {
        { { cx, 440 }, 190, QColor(255, 140, 50), 0.95 },
        { { cx, 290 }, 110, QColor(255, 200, 120), 0.45 },
        { { cx - 95, 300 }, 90, QColor(255, 200, 120), 0.3 },
        { { cx + 95, 300 }, 90, QColor(255, 200, 120), 0.3 },
        { { 540, 330 }, 200, QColor(255, 170, 90), 0.22 },
    };
    // Not filled: the loop writes every pixel.
    QImage image(frame, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(albedo.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // The ambient is cold, with blue well above red, so places far from every light turn a
            // dim blue.
            double r = 0.075, g = 0.08, bl = 0.12;
            for (const Light &l : lights) {
                const double dx = x - l.at.x(), dy = y - l.at.y();
                // For the fire (strength 0.95, reach 190): 0.475 at 190 px, 0.19 at 380 px.
                const double f = l.strength / (1 + (dx * dx + dy * dy) / (l.reach * l.reach));
                r += f * l.colour.redF();
                g += f * l.colour.greenF();
                bl += f * l.colour.blueF();
            }
            // Flickering unevenness of the light.
            const double n = 0.85 + 0.3 * noise.fractal(x / 120.0, y / 120.0, 2);
            const QRgb c = in[x];
            // Near the lights the factors exceed 1, so colours brighten and are capped at 255,
            // e.g. red 220 × 1.3 gives 286, kept at 255.
            out[x] = qRgb(std::min(255, int(qRed(c) * r * n)), std::min(255, int(qGreen(c) * g * n)),
                std::min(255, int(qBlue(c) * bl * n)));
        }
    }
    // The flames shine by their own light.
    {
        QPainter q(&image);
        prepare(q);
        // The flames are drawn again on the lit picture so the lighting does not darken them. Each
        // base is the old top of the wax, e.g. 322 − 12 = 310 for the left candle of the
        // candelabrum, and the height of 0.1 puts the wick and flame back where they were. The
        // single candles, at cx ± 95, keep their width of 8.
        for (const QPointF &f : { QPointF(cx - 22, 310), QPointF(cx, 304), QPointF(cx + 22, 310), QPointF(cx - 95, 306),
                 QPointF(cx + 95, 306) })
            candle(q, f, 0.1, f.x() == cx - 95 || f.x() == cx + 95 ? 8 : 6);
    }
    bloom(image, 8, 0.5);
    // Focus on the fireplace and portrait; the near bust a little soft.
    depthOfField(image, 2, [](int x, int y) { return (x > 570 && y > 230) ? 0.35 : 0.0; });
    vignette(image, 0.9);
    addGrain(image, rng, 6.0, false);
    return image;
}

} // namespace artgen
