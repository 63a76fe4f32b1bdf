// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The lettering: the title logo, with and without bullet holes, the credits'
// monogram, the splash's "Start" and the five theme names of the main menu;
// and the loudspeaker face of the sound objects.

#include "art.h"
#include "canvas.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The credits show the monogram squeezed to 41 x 41 pixels, to less than
// half its width: two tall letters in the title's narrow face, made heavy
// enough that their strokes stay two pixels wide there, set apart by more
// than the depth of their extrusion so that the W's side never runs into
// the X, with a dark edge that holds at that size, and white all round
// them, as much on the left as on the right, above as below.
QImage monogramArt(int ratio)
{
    return supersampled({ 100, 90 }, ratio, Qt::white, 4, [](QPainter &p) {
        const QFont f = face("Yanone Kaffeesatz", "Bold");
        const double depth = 5, gap = 9, weight = 4.0, margin = 6, edge = 2.2;
        QPainterPath w, x;
        w.addText(0, 0, f, "W");
        x.addText(0, 0, f, "X");
        const QRectF wr = w.boundingRect(), xr = x.boundingRect();
        // Both letters to the same height, the gap between them in pixels.
        const double rim = margin + (weight + edge) / 2;
        const QRectF box(rim, rim, 100 - 2 * rim - depth * 0.8, 90 - 2 * rim - depth);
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
        p.setPen(QPen(QColor(20, 10, 70), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

// The canvas factor of the lettering's supersampled drawings.
constexpr int letteringFactor = 4;

// Part of a playfield photograph, for filling letters: `crop` in the pixels
// of the 1x render <name>.jpg, taken from the render at twice the size,
// <name>@2x.jpg, and brought to `size` at the resolution of the canvas that
// supersampled() paints on for `ratio`. The 2x drawing gets the same crop
// at twice the pixels, averaged from the same render, so that the two
// drawings agree. None if the render cannot be read.
QImage photoCrop(const QString &renders, const QString &name, const QRectF &crop, QSize size, int ratio)
{
    const double saturation = 1.35, gamma = 0.75;
    const QString file = renders + '/' + name + "@2x.jpg";
    QImage photo(file);
    if (photo.isNull()) {
        std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(file));
        return {};
    }
    // Pixels only: Qt reads a ratio into a name ending in "@2x".
    photo.setDevicePixelRatio(1);
    const QRect from(QPointF(crop.topLeft() * 2).toPoint(), QSizeF(crop.size() * 2).toSize());
    const QSize twice = size * 2 * letteringFactor;
    QImage fill = photo.copy(from).scaled(twice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (ratio == 1)
        fill = fill.scaled(twice / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Printed brighter and more colourful, as a picture set into letters
    // on white is: the shadows of the render lifted, the colours stronger.
    fill = fill.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < fill.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(fill.scanLine(y));
        for (int x = 0; x < fill.width(); ++x) {
            double rgb[3] = { qRed(line[x]) / 255.0, qGreen(line[x]) / 255.0, qBlue(line[x]) / 255.0 };
            const double grey = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
            for (double &c : rgb)
                c = std::pow(std::clamp(grey + (c - grey) * saturation, 0.0, 1.0), gamma);
            line[x] = qRgb(int(rgb[0] * 255 + 0.5), int(rgb[1] * 255 + 0.5), int(rgb[2] * 255 + 0.5));
        }
    }
    return fill;
}

// Letters filled with a photograph: a soft drop shadow, the photograph, a
// light bevel along the top left and a dark one along the bottom right of
// each letter, and a dark edge round each letter on its own, so that at 1x
// the letters stay apart however busy the picture inside them is.
void photoLetters(
    QPainter &p, const QList<QPainterPath> &letters, const QImage &photo, const QSize &size, const QColor &edge)
{
    QPainterPath all;
    for (const QPainterPath &letter : letters)
        all.addPath(letter);
    all = all.simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(edge.red(), edge.green(), edge.blue(), 120));
    p.drawPath(all.translated(2.5, 2.5));
    p.save();
    p.setClipPath(all);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), photo);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.6));
    p.drawPath(all.translated(1.1, 1.1));
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.6));
    p.drawPath(all.translated(-1.1, -1.1));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &letter : letters)
        p.drawPath(letter);
}

// "Fisch" in Leckerli One, each letter set on its own and `gap` pixels
// from the next (set as a word, the script runs "isch" together), made
// heavier by `weight`; fitted into `box`.
QList<QPainterPath> fischLetters(const QRectF &box, double gap, double weight)
{
    const QFont f = face("Leckerli One", "Regular");
    QList<QPainterPath> glyphs;
    QRectF bounds;
    for (const QChar ch : QStringLiteral("Fisch")) {
        QPainterPath glyph;
        glyph.addText(0, 0, f, QString(ch));
        glyphs.append(glyph);
        bounds = bounds.united(glyph.boundingRect());
    }
    // As tall as the box, narrowed if need be; the gaps are in pixels.
    const double gaps = gap * (glyphs.size() - 1);
    double width = 0;
    for (const QPainterPath &glyph : glyphs)
        width += glyph.boundingRect().width();
    const double sy = (box.height() - weight) / bounds.height();
    const double sx = std::min(sy, (box.width() - weight - gaps) / width);
    QList<QPainterPath> letters;
    double x = box.left() + weight / 2 + (box.width() - weight - gaps - width * sx) / 2;
    for (int i = 0; i < glyphs.size(); ++i) {
        const QRectF r = glyphs[i].boundingRect();
        QTransform t;
        t.translate(x, box.top() + weight / 2);
        t.scale(sx, sy);
        t.translate(-r.left(), -bounds.top());
        const QPainterPath letter = t.map(glyphs[i]);
        x += r.width() * sx + gap;
        if (i != 1) {
            letters.append(bolder(letter, weight));
            continue;
        }
        // The dot of the i lifted clear of its stem and each made heavier
        // on its own: made heavier together they run into one stroke, and
        // the i reads as an l.
        QList<QPolygonF> parts = letter.toSubpathPolygons();
        std::sort(parts.begin(), parts.end(),
            [](const QPolygonF &a, const QPolygonF &b) { return a.boundingRect().top() < b.boundingRect().top(); });
        QPainterPath dot, stem;
        for (int k = 0; k < parts.size(); ++k) {
            QPainterPath &part = k == 0 ? dot : stem;
            part.addPolygon(parts[k]);
            part.closeSubpath();
        }
        const double lift = std::clamp(dot.boundingRect().top() - box.top() - weight / 2, 0.0, gap);
        letters.append(bolder(dot.translated(0, -lift), weight));
        letters.append(bolder(stem, weight));
    }
    return letters;
}

// The reef render's part that fills "Fisch": the yellow tang in the F, the
// pink fan and the branching corals with small red fish over them.
const QRectF reefCrop(50, 316, 470, 327);

QImage fischWordArt(const QImage &reef, int ratio)
{
    const QSize size(115, 80);
    return supersampled(size, ratio, Qt::white, letteringFactor, [&reef, size](QPainter &p) {
        photoLetters(p, fischLetters(QRectF(4, 5, 105, 68), 3.0, 2.8), reef, size, QColor(0, 30, 90));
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

// The circuit board render's part that fills "Computer": the blue and the
// green capacitor, the striped resistors, chips with their silver legs and
// the green board between them.
const QRectF boardCrop(0, 372, 800, 212);

QImage computerWordArt(const QImage &board, int ratio)
{
    const QSize size(262, 69);
    return supersampled(size, ratio, Qt::white, letteringFactor, [&board, size](QPainter &p) {
        const QPainterPath word = setWord("Computer", face("Play", "Bold"), QRectF(5, 5, 248, 56), 0.05);
        photoLetters(p, { bolder(word, 2.0) }, board, size, QColor(10, 30, 15));
    });
}

QImage horrorWordArt(int ratio)
{
    return supersampled({ 129, 82 }, ratio, Qt::white, 4, [](QPainter &p) {
        // Tall and narrow, the letters take the upper two thirds of the
        // picture; the drips run down into the rest.
        const QPainterPath letters
            = bolder(setWord("Horror", face("Gamaliel", "Medium"), QRectF(5, 3, 119, 51), 0.04, 0.55), 1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(letters);
        // The feet of the stems: where the letters reach down to their
        // baseline, as runs of x.
        const QRectF r = letters.boundingRect();
        auto foot = [&letters, &r](double x) {
            double y = r.bottom();
            while (y > r.top() + 10 && !letters.contains(QPointF(x, y - 1.2)))
                y -= 0.25;
            return y;
        };
        const double baseline = foot(r.left() + 3);
        QList<std::pair<double, double>> feet;
        for (double x = r.left(); x < r.right(); x += 0.5) {
            if (foot(x) < baseline - 0.6)
                continue;
            if (!feet.isEmpty() && x - feet.last().second <= 0.5)
                feet.last().second = x;
            else
                feet.append({ x, x });
        }
        // Each foot drips its own way: how far along the foot, how long, how
        // thick, and whether a drop has come off below it; a length of 0
        // leaves the foot dry.
        struct Drip
        {
            double along, length, width;
            bool drop;
        };
        const Drip drips[] = { { 0.3, 16, 2.0, false }, { 0.7, 4, 1.6, false }, { 0.5, 0, 0, false },
            { 0.4, 7, 1.8, true }, { 0.6, 18, 2.4, false }, { 0.5, 2.5, 1.5, false }, { 0.2, 11, 1.9, true },
            { 0.8, 5, 1.7, false }, { 0.5, 14, 2.1, false }, { 0.5, 4, 1.6, true } };
        int i = 0;
        for (const auto &[from, to] : feet) {
            const Drip &d = drips[i++ % std::size(drips)];
            if (d.length <= 0 || to - from < 1.5)
                continue;
            const double at = from + 0.8 + (to - from - 1.6) * d.along, base = foot(at), w = d.width * 0.8;
            const double len = std::min(d.length, 80 - base - 3 * w - (d.drop ? 7 : 0));
            // A run of ink that widens where it leaves the letter and ends
            // in a round bead a little wider than itself.
            QPainterPath drip;
            drip.moveTo(at - w - 1.6, base - 3);
            drip.quadTo(at - w, base, at - w * 0.9, base + len);
            drip.lineTo(at + w * 0.9, base + len);
            drip.quadTo(at + w, base, at + w + 1.6, base - 3);
            drip.closeSubpath();
            p.drawPath(drip.united(ellipse(QPointF(at, base + len), w * 1.3, w * 1.5)));
            if (d.drop) {
                // A drop come off below, pointed at the top.
                const QPointF c(at, base + len + w * 1.5 + 4.2);
                QPainterPath drop;
                drop.moveTo(c - QPointF(0, 2.6));
                drop.cubicTo(c + QPointF(0.3, -1.4), c + QPointF(w * 1.3, -0.4), c + QPointF(w * 1.2, 0.3));
                drop.cubicTo(c + QPointF(w * 1.1, w * 1.6), c + QPointF(-w * 1.1, w * 1.6), c + QPointF(-w * 1.2, 0.3));
                drop.cubicTo(c + QPointF(-w * 1.3, -0.4), c + QPointF(-0.3, -1.4), c - QPointF(0, 2.6));
                p.drawPath(drop);
            }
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

void addLettering(Registry &r, const QString &renders)
{
    r["titleLogo"] = [](int ratio) { return picture(titleLogo(ratio)); };
    r["titleLogoShot"] = [](int ratio) { return picture(titleLogoShot(ratio)); };
    r["monogramArt"] = [](int ratio) { return picture(monogramArt(ratio)); };
    r["startWordArt"] = [](int ratio) { return picture(startWordArt(ratio)); };
    r["fischWordArt"] = [renders](int ratio) {
        const QImage reef = photoCrop(renders, "coralReefBackground", reefCrop, { 115, 80 }, ratio);
        return reef.isNull() ? Art {} : picture(fischWordArt(reef, ratio));
    };
    r["dschungelWordArt"] = [](int ratio) { return picture(dschungelWordArt(ratio)); };
    r["computerWordArt"] = [renders](int ratio) {
        const QImage board = photoCrop(renders, "circuitBoardBackground", boardCrop, { 262, 69 }, ratio);
        return board.isNull() ? Art {} : picture(computerWordArt(board, ratio));
    };
    r["horrorWordArt"] = [](int ratio) { return picture(horrorWordArt(ratio)); };
    r["smileyWordArt"] = [](int ratio) { return picture(smileyWordArt(ratio)); };
    r["loudspeakerPicture"] = [](int ratio) { return picture(loudspeaker(ratio)); };
}

} // namespace artgen
