// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The lettering: the title logo, with and without bullet holes, the credits'
// monogram, the splash's "Start" and the five theme names of the main menu;
// and the loudspeaker face of the sound objects.

#include "art.h"
#include "canvas.h"

#include <QFontDatabase>

#include <cmath>

namespace artgen {

namespace {

// One of the display faces of letteringFaces(), by its family and style
// exactly.
QFont face(const char *family, const char *style, int pixelSize = 100)
{
    QFont f = QFontDatabase::font(QString::fromLatin1(family), QString::fromLatin1(style), 12);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// The outline of a word set in `f` at the height of `box`, kept in its
// proportions: room left over in the width goes into the spacing of the
// letters, up to `maxTracking` (a fraction of the height) between each two;
// a word too wide for the box is narrowed, at most to `minAspect` of its
// width, and then set smaller. Centred in the box.
QPainterPath setWord(const QString &word, QFont f, const QRectF &box, double maxTracking, double minAspect = 0.9)
{
    QPainterPath path;
    path.addText(0, 0, f, word);
    QRectF r = path.boundingRect();
    const double scale = box.height() / r.height();
    const double room = box.width() / scale - r.width();
    if (room > 0 && word.size() > 1) {
        const double tracking = std::min(room / (word.size() - 1), maxTracking * r.height());
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        path = QPainterPath();
        path.addText(0, 0, f, word);
        r = path.boundingRect();
    }
    double sx = scale, sy = scale;
    if (r.width() * sx > box.width()) {
        sx = std::max(box.width() / r.width(), scale * minAspect);
        if (r.width() * sx > box.width()) {
            const double aspect = sx / sy;
            sx = box.width() / r.width();
            sy = sx / aspect;
        }
    }
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}

// The letters made heavier by `width`: the outline grown outwards.
QPainterPath bolder(const QPainterPath &letters, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    return letters.united(stroker.createStroke(letters)).simplified();
}

// Letters standing out of the picture: the outline extruded `depth` pixels
// down and to the right in darkening `side` colour, the face on top.
void extruded(
    QPainter &p, const QPainterPath &letters, const QBrush &face, const QColor &side, double depth, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    const int steps = int(depth * 4);
    for (int i = steps; i >= 1; --i) {
        const double d = depth * i / steps;
        p.setBrush(side.darker(100 + int(60.0 * i / steps)));
        p.drawPath(letters.translated(d * 0.8, d));
    }
    inked(p, letters, face, ink, 1.0);
}

// A thin light edge along the top left of each letter's face.
void glint(QPainter &p, const QPainterPath &letters, int alpha, double width)
{
    p.setPen(QPen(QColor(255, 255, 255, alpha), width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters.translated(-0.8, -0.8).intersected(letters));
}

// A path with every point moved by `map`.
QPainterPath mapped(QPainterPath path, const std::function<QPointF(QPointF)> &map)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF to = map(path.elementAt(i));
        path.setElementPositionAt(i, to.x(), to.y());
    }
    return path;
}

// The title's letters, drawn round the places where the splash and the
// main menu set their bullet holes over the logo: each hole stands on a
// square of opaque white, so no letter may reach under one. The capital W
// and the ascender of the d run from the top of the picture to a baseline
// a little below the middle, clear of the hole the splash sets under the W;
// the small letters start below the hole over the middle of the top edge,
// and the x below the one over the top right corner; only the two p's reach
// down to the foot, left of the credit line and of the menu's hole, which
// share the room under the d, the i and the x.
QPainterPath titleLetters()
{
    const QFont f = face("Yanone Kaffeesatz", "Bold");
    QPainterPath probe;
    probe.addText(0, 0, f, "d");
    const double ascender = probe.boundingRect().top();
    probe = QPainterPath();
    probe.addText(0, 0, f, "u");
    const double xHeight = probe.boundingRect().top();
    probe = QPainterPath();
    probe.addText(0, 0, f, "p");
    const double descender = probe.boundingRect().bottom();
    // The rows of the logo: top of the ascenders, of the small letters,
    // the baseline, the foot of the descenders.
    const double top = 5, small = 47, baseline = 95, foot = 146;
    auto band = [](double y, double y0, double y1, double to0, double to1) {
        return to0 + (y - y0) * (to1 - to0) / (y1 - y0);
    };
    auto rows = [&](double y) {
        if (y < xHeight)
            return band(y, ascender, xHeight, top, small);
        if (y < 0)
            return band(y, xHeight, 0, small, baseline);
        return band(y, 0, descender, baseline, foot);
    };
    QFont spaced = f;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath word, x;
    word.addText(0, 0, spaced, "Wuppdi");
    x.addText(0, 0, f, "x");
    word = mapped(word, [&](QPointF pt) { return QPointF(pt.x(), rows(pt.y())); });
    // The x stands taller than the small letters, from under the corner's
    // hole down to the baseline.
    const double xTop = 31;
    const QRectF xr = x.boundingRect();
    x = mapped(x,
        [&](QPointF pt) { return QPointF(pt.x() - xr.left(), band(pt.y(), xr.top(), xr.bottom(), xTop, baseline)); });
    // The x a little wider than the small letters, for its height.
    const double xWidth = xr.width() * 1.3, gap = 6;
    const QRectF wr = word.boundingRect();
    const double left = 6, right = 243;
    const double sx = (right - left - gap * 1.0) / (wr.width() + xWidth);
    QPainterPath letters = mapped(word, [&](QPointF pt) { return QPointF(left + (pt.x() - wr.left()) * sx, pt.y()); });
    letters.addPath(mapped(x, [&](QPointF pt) { return QPointF(right - xWidth * sx + pt.x() * 1.3 * sx, pt.y()); }));
    return letters;
}

QImage titleLogo(int ratio)
{
    return supersampled({ 254, 153 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters = titleLetters();
        // The grey shadow, cast down and to the right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        p.drawPath(letters.translated(7, 5));
        QLinearGradient blue(0, 10, 0, 145);
        blue.setColorAt(0, QColor(205, 238, 255));
        blue.setColorAt(0.45, QColor(125, 205, 255));
        blue.setColorAt(1, QColor(60, 150, 240));
        inked(p, letters, blue, QColor(25, 85, 165), 1.5);
        // A gloss along the top of each letter.
        p.save();
        p.setClipPath(letters);
        p.setPen(QPen(QColor(255, 255, 255, 170), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters.translated(1.6, 2.2));
        p.restore();
    });
}

QImage titleLogoShot(int ratio)
{
    QImage image = titleLogo(ratio);
    QPainter p(&image);
    prepare(p);
    // The holes of the program's icon, at its size, each in a ring of soot
    // so that its pale torn rim shows on the pale letters.
    for (const QPointF &c : { QPointF(40, 52), QPointF(130, 98), QPointF(221, 72) }) {
        QRadialGradient soot(c, 15);
        soot.setColorAt(0.35, QColor(30, 40, 60, 190));
        soot.setColorAt(0.7, QColor(30, 40, 60, 80));
        soot.setColorAt(1, QColor(30, 40, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(soot);
        p.drawEllipse(c, 15, 15);
        p.drawImage(c - QPointF(16, 16), bulletHole(32, ratio));
    }
    return image;
}

// The credits show the monogram squeezed to 41 x 41 pixels: two tall,
// heavy letters in the title's narrow face that fill the picture from top to
// bottom, set apart by more than the depth of their extrusion so that the
// W's side never runs into the X, with a dark edge that holds at less than
// half the size.
QImage monogramArt(int ratio)
{
    return supersampled({ 100, 90 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QFont f = face("Yanone Kaffeesatz", "Bold");
        const double depth = 6, gap = 11, weight = 3.5;
        QPainterPath w, x;
        w.addText(0, 0, f, "W");
        x.addText(0, 0, f, "X");
        const QRectF wr = w.boundingRect(), xr = x.boundingRect();
        // Both letters to the same height, the gap between them in pixels.
        const QRectF box(2 + weight / 2, 2 + weight / 2, 100 - 4 - depth * 0.8 - weight, 90 - 4 - depth - weight);
        const double sy = box.height() / wr.height();
        const double sx = (box.width() - gap) / (wr.width() + xr.width());
        QTransform tw, tx;
        tw.translate(box.left(), box.top());
        tw.scale(sx, sy);
        tw.translate(-wr.left(), -wr.top());
        tx.translate(box.left() + wr.width() * sx + gap, box.top());
        tx.scale(sx, sy);
        tx.translate(-xr.left(), -wr.top());
        QPainterPath letters = tw.map(w);
        letters.addPath(tx.map(x));
        letters = bolder(letters, weight);
        QLinearGradient colour(0, 2, 0, 82);
        colour.setColorAt(0, QColor(60, 130, 255));
        colour.setColorAt(0.5, QColor(80, 70, 245));
        colour.setColorAt(1, QColor(150, 30, 220));
        extruded(p, letters, colour, QColor(70, 30, 140), depth, QColor(20, 10, 70));
        p.setPen(QPen(QColor(20, 10, 70), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
        // A light edge inside the top left of each face.
        p.save();
        p.setClipPath(letters);
        p.setPen(QPen(QColor(255, 255, 255, 150), 2.0));
        p.drawPath(letters.translated(1.6, 1.6));
        p.restore();
    });
}

QImage startWordArt(int ratio)
{
    return supersampled({ 134, 78 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters
            = setWord("Start", face("League Spartan", "Black"), QRectF(4, 6, 117, 60), 0.06, 0.84);
        const QRectF r = letters.boundingRect();
        QLinearGradient colour(0, r.top(), 0, r.bottom());
        colour.setColorAt(0, QColor(235, 20, 20));
        colour.setColorAt(0.5, QColor(255, 230, 0));
        colour.setColorAt(1, QColor(140, 30, 200));
        extruded(p, letters, colour, QColor(110, 20, 140), 7, QColor(60, 0, 60));
        glint(p, letters, 150, 1.0);
    });
}

// "Fisch" in Leckerli One, with room between the F and the i, so that the
// dot of the i stands free of the F's top stroke; fitted into `box`.
QPainterPath fischLetters(const QRectF &box)
{
    const QFont f = face("Leckerli One", "Regular");
    QPainterPath first, rest;
    first.addText(0, 0, f, "F");
    const double apart = QFontMetricsF(f).horizontalAdvance("F") + 0.12 * f.pixelSize();
    rest.addText(apart, 0, f, "isch");
    QPainterPath word = first;
    word.addPath(rest);
    // As tall as the box, narrowed a little if need be.
    const QRectF r = word.boundingRect();
    double sy = box.height() / r.height(), sx = std::max(box.width() / r.width(), 0.85 * sy);
    sx = std::min(sx, sy);
    if (r.width() * sx > box.width()) {
        sy *= box.width() / (r.width() * sx);
        sx = box.width() / r.width();
    }
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(word);
}

QImage fischWordArt(int ratio)
{
    return supersampled({ 115, 80 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters = bolder(fischLetters(QRectF(5, 7, 102, 62)), 2.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 40, 120, 110));
        p.drawPath(letters.translated(3, 3));
        p.save();
        p.setClipPath(letters);
        // Water, deeper towards the foot of the letters, with soft bands of
        // light and a few fish big enough to read as fish, each where a
        // letter is wide enough to hold it whole.
        QLinearGradient water(0, 6, 0, 72);
        water.setColorAt(0, QColor(70, 200, 235));
        water.setColorAt(0.5, QColor(20, 130, 200));
        water.setColorAt(1, QColor(10, 60, 150));
        p.fillRect(QRectF(0, 0, 115, 80), water);
        const Noise ripples(77);
        p.setBrush(Qt::NoBrush);
        // A few long, soft waves of light near the surface.
        for (int i = 0; i < 6; ++i) {
            const double y0 = 12 + i * 7.5;
            QPainterPath line;
            for (double x = 0; x <= 115; x += 1) {
                const QPointF at(x, y0 + 1.6 * std::sin(x / 9.0 + i * 1.7) + 2 * ripples.at(x / 14, i));
                x == 0 ? line.moveTo(at) : line.lineTo(at);
            }
            p.setPen(QPen(QColor(200, 240, 255, std::max(0, 90 - i * 14)), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(line);
        }
        // The fish: a body, a tail fan and a dark eye, 7 pixels long,
        // facing alternately left and right, at least 14 pixels apart.
        QList<QPointF> places;
        for (double y = 14; y < 66 && places.size() < 5; y += 1)
            for (double x = 6; x < 108 && places.size() < 5; x += 1) {
                const QPointF at(x, y);
                if (!letters.contains(QRectF(at - QPointF(4.8, 2.8), QSizeF(9.6, 5.6))))
                    continue;
                bool free = true;
                for (const QPointF &other : places)
                    free = free && QLineF(at, other).length() >= 14;
                if (free)
                    places.append(at);
            }
        for (int i = 0; i < places.size(); ++i) {
            const QPointF at = places[i];
            const double dir = i % 2 ? 1 : -1; // the way the fish faces
            QPainterPath fish = ellipse(at, 2.6, 1.6);
            QPainterPath tail;
            tail.moveTo(at - QPointF(dir * 1.8, 0));
            tail.lineTo(at - QPointF(dir * 4.2, 1.8));
            tail.lineTo(at - QPointF(dir * 4.2, -1.8));
            tail.closeSubpath();
            fish = fish.united(tail);
            inked(p, fish, i % 2 ? QColor(255, 200, 40) : QColor(255, 120, 60), QColor(120, 40, 0), 0.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 10, 0));
            p.drawEllipse(at + QPointF(dir * 1.2, -0.4), 0.55, 0.55);
        }
        // Light from the surface.
        QLinearGradient surface(0, 6, 0, 70);
        surface.setColorAt(0, QColor(200, 240, 255, 110));
        surface.setColorAt(0.5, QColor(200, 240, 255, 0));
        p.fillRect(QRectF(0, 0, 115, 80), surface);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters.translated(1, 1.2));
        p.restore();
        p.setPen(QPen(QColor(0, 30, 90), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
    });
}

QImage dschungelWordArt(int ratio)
{
    return supersampled({ 211, 76 }, ratio, Qt::white, 4, [](QPainter &p) {
        QFont f = face("Kaushan Script", "Regular", 40);
        const QString word = "Dschungel";
        const QFontMetricsF metrics(f);
        // The script's small "s" is a curl that does not read at this size:
        // its capital, brought down to the height of the small letters,
        // takes its place.
        QPainterPath probe;
        probe.addText(0, 0, f, "u");
        const double xHeight = -probe.boundingRect().top();
        probe = QPainterPath();
        probe.addText(0, 0, f, "S");
        const double sScale = 1.1 * xHeight / -probe.boundingRect().top();
        // Lay the letters out along a wave, each turned a little with the
        // slope.
        const double tracking = 1.5;
        double total = 0;
        auto advanceOf = [&](QChar ch) {
            return ch == QChar(0x73) ? metrics.horizontalAdvance('S') * sScale : metrics.horizontalAdvance(ch);
        };
        for (QChar ch : word)
            total += advanceOf(ch) + tracking;
        double x = 0;
        QPainterPath letters;
        for (const QChar ch : word) {
            const bool s = ch == QChar(0x73);
            QPainterPath glyph;
            glyph.addText(0, 0, f, s ? QStringLiteral("S") : QString(ch));
            const double advance = advanceOf(ch) + tracking;
            const double phase = ((x + advance / 2) / total) * 2.2 * M_PI;
            const double y = 8 * std::sin(phase);
            const double slope = std::atan(8 * std::cos(phase) * 2.2 * M_PI / total) * 180 / M_PI;
            const double grow = s ? sScale : 1.0;
            QTransform t;
            t.translate(x + advance / 2, y);
            t.rotate(slope * 0.3);
            t.scale(grow, grow);
            // The final "l" stood up further: leaning, it reads as a slash.
            if (ch == QChar(0x6c))
                t.shear(0.25, 0);
            t.translate(-(advanceOf(ch) / grow) / 2, 0);
            letters.addPath(t.map(glyph));
            x += advance;
        }
        // Stood up a little from the script's slant, so that the final "l"
        // is a letter and not a stroke, and set heavier.
        QTransform upright;
        upright.shear(0.35, 0);
        letters = bolder(upright.map(letters), 2.0);
        // Fitted into the picture with equal margins, the shadow included.
        const QPointF shadow(2.5, 2.5);
        const QRectF r = letters.boundingRect();
        const QRectF area(5, 5, 211 - 10 - shadow.x(), 76 - 10 - shadow.y());
        const double scale = std::min(area.width() / r.width(), area.height() / r.height());
        QTransform fit;
        fit.translate(area.center().x(), area.center().y());
        fit.scale(scale, scale);
        fit.translate(-r.center().x(), -r.center().y());
        letters = fit.map(letters);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 90, 90));
        p.drawPath(letters.translated(shadow));
        QLinearGradient blue(0, 8, 0, 68);
        blue.setColorAt(0, QColor(90, 170, 255));
        blue.setColorAt(1, QColor(0, 50, 210));
        inked(p, letters, blue, QColor(0, 20, 100), 1.1);
        p.save();
        p.setClipPath(letters);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters.translated(0.9, 1.1));
        p.restore();
    });
}

// A printed circuit of a scale that reads in letters about ten pixels
// wide: a bright green board with gold traces ending in pads, and black
// chips with silver legs where a letter has room for one.
void circuitFill(QPainter &p, const QPainterPath &letters, const QRectF &area)
{
    QLinearGradient board(0, area.top(), 0, area.bottom());
    board.setColorAt(0, QColor(80, 195, 110));
    board.setColorAt(1, QColor(35, 150, 80));
    p.fillRect(area, board);
    Rng rng(2024);
    const double grid = 4.0;
    const QColor gold(255, 222, 120), goldEdge(150, 110, 30);
    const QPointF straight[] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    // Traces: runs along the grid with 45-degree bends.
    QList<QPolygonF> runs;
    for (int i = 0; i < 38; ++i) {
        QPointF at(area.left() + grid * rng.below(int(area.width() / grid)),
            area.top() + grid * rng.below(int(area.height() / grid)));
        QPolygonF run { at };
        int dir = rng.below(4);
        for (int leg = 0; leg < 3; ++leg) {
            at += straight[dir] * grid * (2 + rng.below(4));
            run.append(at);
            if (leg < 2) {
                // Bend by 45 degrees, then run on at a right angle.
                const int turn = (dir + (rng.below(2) ? 1 : 3)) % 4;
                at += (straight[dir] + straight[turn]) * grid;
                run.append(at);
                dir = turn;
            }
        }
        runs.append(run);
    }
    p.setBrush(Qt::NoBrush);
    for (const auto &[colour, width] : { std::pair { goldEdge, 2.3 }, { gold, 1.4 } }) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF &run : runs)
            p.drawPolyline(run);
    }
    for (const QPolygonF &run : runs)
        for (const QPointF &end : { run.first(), run.last() }) {
            p.setPen(QPen(goldEdge, 0.5));
            p.setBrush(gold);
            p.drawEllipse(end, 1.6, 1.6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 70, 35));
            p.drawEllipse(end, 0.6, 0.6);
        }
    // Chips where a letter has room, one in each third of the word.
    for (int third = 0; third < 3; ++third) {
        const double from = area.left() + area.width() * third / 3, to = area.left() + area.width() * (third + 1) / 3;
        bool placed = false;
        for (double y = area.top() + 3; y < area.bottom() - 8 && !placed; y += 1)
            for (double x = from; x < to - 8 && !placed; x += 1) {
                const QRectF body(x, y, 7, 4.5);
                if (!letters.contains(body.adjusted(-1.2, -2.4, 1.2, 2.4)))
                    continue;
                p.setPen(QPen(QColor(225, 225, 230), 0.8));
                for (double px = body.left() + 1.0; px < body.right(); px += 1.6) {
                    p.drawLine(QPointF(px, body.top() - 1.6), QPointF(px, body.top()));
                    p.drawLine(QPointF(px, body.bottom()), QPointF(px, body.bottom() + 1.6));
                }
                p.setPen(QPen(QColor(5, 5, 5), 0.4));
                p.setBrush(QColor(30, 30, 36));
                p.drawRoundedRect(body, 0.5, 0.5);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(110, 110, 120));
                p.drawEllipse(body.topLeft() + QPointF(1.1, 1.1), 0.5, 0.5);
                placed = true;
            }
    }
}

QImage computerWordArt(int ratio)
{
    return supersampled({ 262, 69 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters
            = bolder(setWord("Computer", face("Play", "Bold"), QRectF(5, 5, 248, 56), 0.05), 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60, 110));
        p.drawPath(letters.translated(3, 3));
        p.save();
        p.setClipPath(letters);
        circuitFill(p, letters, QRectF(0, 0, 262, 69));
        // Lit from above, as a photograph of a board under a lamp.
        QLinearGradient lamp(0, 4, 0, 62);
        lamp.setColorAt(0, QColor(255, 245, 180, 90));
        lamp.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, 262, 69), lamp);
        // A light inner bevel on the top and left, a dark one below.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 200), 2.0));
        p.drawPath(letters.translated(1.2, 1.2));
        p.setPen(QPen(QColor(0, 40, 0, 120), 2.0));
        p.drawPath(letters.translated(-1.2, -1.2));
        p.restore();
        p.setPen(QPen(QColor(10, 30, 15), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
    });
}

QImage horrorWordArt(int ratio)
{
    return supersampled({ 129, 82 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters
            = bolder(setWord("Horror", face("Gamaliel", "Medium"), QRectF(4, 4, 121, 62), 0.06, 0.82), 1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(letters);
        // Drips running from the feet of the stems, where the letters
        // reach down to their baseline, a few pixels apart at least.
        auto foot = [&letters](double x) {
            double y = letters.boundingRect().bottom();
            while (y > 20 && !letters.contains(QPointF(x, y - 1.2)))
                y -= 0.25;
            return y;
        };
        const double baseline = foot(letters.boundingRect().left() + 3);
        Rng rng(13);
        double last = -100;
        for (double x = 3; x < 126; x += 0.5) {
            if (x - last < 15 || foot(x) < baseline - 0.5 || foot(x + 2) < baseline - 0.5)
                continue;
            last = x;
            const double at = x + 1, base = foot(at), len = rng.range(5, 11), w = rng.range(1.1, 1.6);
            QPainterPath drip;
            drip.moveTo(at - w - 1.2, base - 3);
            drip.quadTo(at - w, base, at - w * 0.7, base + len);
            drip.cubicTo(
                at - w * 0.7, base + len + w * 2.2, at + w * 0.7, base + len + w * 2.2, at + w * 0.7, base + len);
            drip.quadTo(at + w, base, at + w + 1.2, base - 3);
            drip.closeSubpath();
            p.drawPath(drip);
        }
    });
}

QImage smileyWordArt(int ratio)
{
    return supersampled({ 182, 119 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters = setWord("Smiley", face("Cherry Bomb", "Regular"), QRectF(7, 14, 164, 88), 0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        p.drawPath(letters.translated(4, 4));
        QLinearGradient yellow(0, 14, 0, 102);
        yellow.setColorAt(0, QColor(255, 245, 90));
        yellow.setColorAt(1, QColor(255, 215, 0));
        p.setBrush(yellow);
        p.drawPath(letters);
        // A dotted texture of orange dots inside the letters.
        p.save();
        p.setClipPath(letters);
        p.setBrush(QColor(240, 160, 0));
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 60; ++col)
                p.drawEllipse(QPointF(col * 4.0 + (row % 2) * 2.0, row * 3.5), 1.0, 1.0);
        p.setPen(QPen(QColor(255, 255, 255, 170), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters.translated(1.5, 1.8));
        p.restore();
        p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
    });
}

QImage loudspeaker(int ratio)
{
    // The sound objects show only the top-left 25 x 25 pixels: the speaker
    // and its two sound lines fit in there; the rest is white.
    return supersampled({ 32, 32 }, ratio, Qt::white, 8, [](QPainter &p) {
        const QColor ink(70, 50, 0);
        // The magnet at the back and the cone opening to the right.
        QPainterPath magnet;
        magnet.addRoundedRect(QRectF(1.5, 8.5, 5, 8), 1, 1);
        inked(p, magnet, QColor(230, 180, 0), ink, 0.9);
        QPainterPath cone;
        cone.moveTo(6.5, 9.5);
        cone.lineTo(13.5, 3.5);
        cone.lineTo(13.5, 21.5);
        cone.lineTo(6.5, 15.5);
        cone.closeSubpath();
        QLinearGradient yellow(0, 3.5, 0, 21.5);
        yellow.setColorAt(0, QColor(255, 250, 140));
        yellow.setColorAt(0.5, QColor(255, 225, 0));
        yellow.setColorAt(1, QColor(220, 160, 0));
        inked(p, cone, yellow, ink, 0.9);
        inked(p, ellipse({ 13.5, 12.5 }, 1.4, 9), QColor(255, 200, 0), ink, 0.8);
        // Two short sound lines.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 40, 40), 1.4, Qt::SolidLine, Qt::RoundCap));
        for (double r : { 4.0, 7.5 })
            p.drawArc(QRectF(15 - r, 12.5 - r, 2 * r, 2 * r), -38 * 16, 76 * 16);
    });
}

} // namespace

QImage titleLogoImage()
{
    return titleLogo(1);
}

QList<LetteringFace> letteringFaces()
{
    return {
        { "Yanone Kaffeesatz", "Bold", "fonts-yanone-kaffeesatz" }, // the title: tall and narrow
        { "League Spartan", "Black", "fonts-league-spartan" }, // "Start" and the monogram, extruded
        { "Leckerli One", "Regular", "fonts-leckerli-one" }, // "Fisch": round, fat, wet
        { "Kaushan Script", "Regular", "fonts-kaushanscript" }, // "Dschungel": a brush on a wave
        { "Play", "Bold", "fonts-play" }, // "Computer": square and technical
        { "Gamaliel", "Medium", "fonts-gamaliel" }, // "Horror": black letter, dripping
        { "Cherry Bomb", "Regular", "fonts-cherrybomb" }, // "Smiley": bubbly
    };
}

void addLettering(Registry &r)
{
    r["titleLogo"] = [](int ratio) { return picture(titleLogo(ratio)); };
    r["titleLogoShot"] = [](int ratio) { return picture(titleLogoShot(ratio)); };
    r["monogramArt"] = [](int ratio) { return picture(monogramArt(ratio)); };
    r["startWordArt"] = [](int ratio) { return picture(startWordArt(ratio)); };
    r["fischWordArt"] = [](int ratio) { return picture(fischWordArt(ratio)); };
    r["dschungelWordArt"] = [](int ratio) { return picture(dschungelWordArt(ratio)); };
    r["computerWordArt"] = [](int ratio) { return picture(computerWordArt(ratio)); };
    r["horrorWordArt"] = [](int ratio) { return picture(horrorWordArt(ratio)); };
    r["smileyWordArt"] = [](int ratio) { return picture(smileyWordArt(ratio)); };
    r["loudspeakerPicture"] = [](int ratio) { return picture(loudspeaker(ratio)); };
}

} // namespace artgen
