// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The lettering: the title logo, with and without bullet holes, the credits'
// monogram, the splash's "Start" and the five theme names of the main menu;
// and the loudspeaker face of the sound objects.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

QFont font(const QString &family, bool bold, int pixelSize = 100)
{
    QFont f(family);
    f.setBold(bold);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Letters standing out of the picture: the outline extruded `depth` pixels
// down and to the right in darkening `side` colour, the face on top.
void extruded(QPainter &p, const QPainterPath &letters, const QBrush &face, const QColor &side, double depth,
              const QColor &ink)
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

QImage titleLogo(int ratio)
{
    return supersampled({254, 153}, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters =
            textPath("Wuppdix", font("DejaVu Sans", true), QRectF(10, 14, 226, 118), false);
        // The grey shadow, cast down and to the right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        p.drawPath(letters.translated(8, 7));
        QLinearGradient blue(0, 14, 0, 132);
        blue.setColorAt(0, QColor(200, 235, 255));
        blue.setColorAt(0.5, QColor(120, 200, 255));
        blue.setColorAt(1, QColor(70, 160, 240));
        inked(p, letters, blue, QColor(30, 90, 170), 1.4);
    });
}

QImage titleLogoShot(int ratio)
{
    QImage image = titleLogo(ratio);
    QPainter p(&image);
    prepare(p);
    for (const QPointF &c : {QPointF(44, 48), QPointF(128, 100), QPointF(214, 60)})
        p.drawImage(c - QPointF(16, 16), bulletHole(32, ratio));
    return image;
}

QImage monogramArt(int ratio)
{
    return supersampled({100, 90}, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters =
            textPath("WX", font("DejaVu Sans", true), QRectF(4, 8, 84, 70), false);
        QLinearGradient face(0, 8, 90, 78);
        face.setColorAt(0, QColor(40, 90, 255));
        face.setColorAt(1, QColor(150, 30, 220));
        extruded(p, letters, face, QColor(80, 40, 160), 7, QColor(20, 10, 80));
        p.setPen(QPen(QColor(255, 255, 255, 140), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters.translated(-0.8, -0.8).intersected(letters));
    });
}

QImage startWordArt(int ratio)
{
    return supersampled({134, 78}, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters =
            textPath("Start", font("DejaVu Sans", true), QRectF(4, 6, 118, 60), false);
        QLinearGradient face(0, 6, 0, 66);
        face.setColorAt(0, QColor(235, 20, 20));
        face.setColorAt(0.5, QColor(255, 230, 0));
        face.setColorAt(1, QColor(140, 30, 200));
        extruded(p, letters, face, QColor(110, 20, 140), 7, QColor(60, 0, 60));
    });
}

QImage photoLettering(QSize size, int ratio, const QString &text, const QString &family, const QImage &photo, QRectF crop,
                      const QColor &ink, const QColor &shadow)
{
    return supersampled(size, ratio, Qt::white, 4, [&](QPainter &p) {
        const QPainterPath letters =
            textPath(text, font(family, true), QRectF(3, 3, size.width() - 9, size.height() - 9), false);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawPath(letters.translated(3, 3));
        p.save();
        p.setClipPath(letters);
        p.drawImage(QRectF(0, 0, size.width(), size.height()), photo, crop);
        p.restore();
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
    });
}

QImage dschungelWordArt(int ratio)
{
    return supersampled({211, 76}, ratio, Qt::white, 4, [](QPainter &p) {
        const QFont f = font("DejaVu Sans", true, 40);
        const QString word = "Dschungel";
        // Lay the letters out along a wave, each turned with the slope.
        QList<QPainterPath> glyphs;
        double total = 0;
        for (QChar ch : word) {
            QPainterPath g;
            g.addText(0, 0, f, QString(ch));
            glyphs.append(g);
            total += QFontMetricsF(f).horizontalAdvance(ch);
        }
        const double scale = 198.0 / total;
        double x = 5;
        QPainterPath letters;
        for (int i = 0; i < word.size(); ++i) {
            const double advance = QFontMetricsF(f).horizontalAdvance(word[i]) * scale;
            const double mid = x + advance / 2;
            const double phase = (mid / 211.0) * 2.2 * M_PI;
            const double y = 50 + 9 * std::sin(phase);
            const double slope = std::atan(9 * std::cos(phase) * 2.2 * M_PI / 211.0) * 180 / M_PI;
            QTransform t;
            t.translate(mid, y);
            t.rotate(slope * 0.45);
            t.scale(scale, scale * 1.25);
            t.translate(-advance / scale / 2, 0);
            letters.addPath(t.map(glyphs[i]));
            x += advance;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 90, 90));
        p.drawPath(letters.translated(2.5, 2.5));
        QLinearGradient blue(0, 10, 0, 70);
        blue.setColorAt(0, QColor(80, 160, 255));
        blue.setColorAt(1, QColor(0, 40, 200));
        inked(p, letters, blue, QColor(0, 20, 100), 1.0);
    });
}

QImage horrorWordArt(int ratio)
{
    return supersampled({129, 82}, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters =
            textPath("Horror", font("Liberation Serif", true), QRectF(3, 3, 122, 68), false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(letters);
        // Drips running from the letters.
        Rng rng(13);
        for (double x : {10.0, 31.0, 52.0, 70.0, 94.0, 115.0}) {
            const double len = rng.range(4, 10);
            QPainterPath drip;
            drip.moveTo(x - 1.6, 68);
            drip.lineTo(x - 1.0, 68 + len);
            drip.quadTo(x, 71 + len + 2.5, x + 1.0, 68 + len);
            drip.lineTo(x + 1.6, 68);
            drip.closeSubpath();
            p.drawPath(drip);
        }
    });
}

QImage smileyWordArt(int ratio)
{
    return supersampled({182, 119}, ratio, Qt::white, 4, [](QPainter &p) {
        const QPainterPath letters =
            textPath("Smiley", font("DejaVu Sans", true), QRectF(5, 10, 170, 96), false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        p.drawPath(letters.translated(4, 4));
        p.setBrush(QColor(255, 235, 20));
        p.drawPath(letters);
        // A dotted texture of orange dots inside the letters.
        p.save();
        p.setClipPath(letters);
        p.setBrush(QColor(240, 160, 0));
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 60; ++col)
                p.drawEllipse(QPointF(col * 4.0 + (row % 2) * 2.0, row * 3.5), 1.1, 1.1);
        p.restore();
        p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letters);
    });
}

QImage loudspeaker(int ratio)
{
    return supersampled({32, 32}, ratio, Qt::white, 8, [](QPainter &p) {
        const QColor ink(70, 50, 0);
        // The magnet at the back and the cone opening to the right.
        QPainterPath magnet;
        magnet.addRoundedRect(QRectF(2.5, 11, 6, 10), 1, 1);
        inked(p, magnet, QColor(230, 180, 0), ink, 0.9);
        QPainterPath cone;
        cone.moveTo(8.5, 12);
        cone.lineTo(17, 4.5);
        cone.lineTo(17, 27.5);
        cone.lineTo(8.5, 20);
        cone.closeSubpath();
        QLinearGradient yellow(0, 4, 0, 28);
        yellow.setColorAt(0, QColor(255, 250, 140));
        yellow.setColorAt(0.5, QColor(255, 225, 0));
        yellow.setColorAt(1, QColor(220, 160, 0));
        inked(p, cone, yellow, ink, 0.9);
        inked(p, ellipse({17, 16}, 1.6, 11.5), QColor(255, 200, 0), ink, 0.8);
        // Sound lines.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 40, 40), 1.3, Qt::SolidLine, Qt::RoundCap));
        for (double r : {4.5, 8.0, 11.5})
            p.drawArc(QRectF(19 - r, 16 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    });
}

} // namespace

QImage titleLogoImage() { return titleLogo(1); }

void addLettering(Registry &r)
{
    r["titleLogo"] = [](int ratio) { return picture(titleLogo(ratio)); };
    r["titleLogoShot"] = [](int ratio) { return picture(titleLogoShot(ratio)); };
    r["monogramArt"] = [](int ratio) { return picture(monogramArt(ratio)); };
    r["startWordArt"] = [](int ratio) { return picture(startWordArt(ratio)); };
    r["fischWordArt"] = [](int ratio) {
        return picture(photoLettering({115, 80}, ratio, "Fisch", "DejaVu Sans", coralReefPhoto(), QRectF(300, 250, 420, 290),
                                      QColor(0, 30, 90), QColor(0, 40, 120, 120)));
    };
    r["dschungelWordArt"] = [](int ratio) { return picture(dschungelWordArt(ratio)); };
    r["computerWordArt"] = [](int ratio) {
        return picture(photoLettering({262, 69}, ratio, "Computer", "DejaVu Sans", circuitBoardPhoto(),
                                      QRectF(80, 250, 640, 170), QColor(20, 30, 10), QColor(60, 60, 60, 120)));
    };
    r["horrorWordArt"] = [](int ratio) { return picture(horrorWordArt(ratio)); };
    r["smileyWordArt"] = [](int ratio) { return picture(smileyWordArt(ratio)); };
    r["loudspeakerPicture"] = [](int ratio) { return picture(loudspeaker(ratio)); };
}

} // namespace artgen
