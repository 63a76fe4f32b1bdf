// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The Smiley theme: the smiley on black, the chooser's laughing smiley and
// sketched face, and the win picture of rows of smileys.

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

namespace {

const QColor chooserGrey(0xC0, 0xC0, 0xC0);

// A smiley face of radius 15 around (16, 16.5) in a 32 x 33 box.
void smileyFace(QPainter &p, const QColor &light, const QColor &mid, const QColor &edge, bool cheeks)
{
    QRadialGradient face(QPointF(12, 11), 20);
    face.setColorAt(0, light);
    face.setColorAt(0.55, mid);
    face.setColorAt(1, edge);
    inked(p, ellipse({ 16, 16.5 }, 14.6, 14.6), face, QColor(90, 50, 0), 0.9);
    if (cheeks) {
        QRadialGradient blush(QPointF(0, 0), 3.5);
        blush.setColorAt(0, QColor(255, 80, 80, 210));
        blush.setColorAt(1, QColor(255, 80, 80, 0));
        for (double x : { 7.5, 24.5 }) {
            p.save();
            p.translate(x, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(blush);
            p.drawEllipse(QPointF(0, 0), 3.5, 3.0);
            p.restore();
        }
    }
}

QImage smileyOnBlack(int ratio)
{
    return supersampled({ 32, 33 }, ratio, Qt::black, 8, [](QPainter &p) {
        smileyFace(p, QColor(255, 240, 120), QColor(255, 190, 20), QColor(235, 120, 0), true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 20, 0));
        p.drawEllipse(QPointF(11.3, 12), 2.0, 3.0);
        p.drawEllipse(QPointF(20.7, 12), 2.0, 3.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 20, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(8.5, 10, 15, 13.5), 205 * 16, 130 * 16);
    });
}

// The laughing face: eyes squeezed shut, mouth wide open.
void laughingFace(QPainter &p)
{
    smileyFace(p, QColor(255, 255, 150), QColor(255, 225, 0), QColor(225, 160, 0), false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 20, 0), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smoothOpen({ { 8.5, 12.5 }, { 11, 9.5 }, { 13.5, 12.5 } }));
    p.drawPath(smoothOpen({ { 18.5, 12.5 }, { 21, 9.5 }, { 23.5, 12.5 } }));
    QPainterPath mouth;
    mouth.moveTo(7.5, 17);
    mouth.lineTo(24.5, 17);
    mouth.cubicTo(24, 29, 8, 29, 7.5, 17);
    inked(p, mouth, QColor(110, 0, 10), QColor(40, 20, 0), 0.9);
    p.save();
    p.setClipPath(mouth);
    p.fillRect(QRectF(7, 16.5, 18, 2.2), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 100, 110));
    p.drawEllipse(QPointF(16, 27), 5.5, 3.8);
    p.restore();
}

QImage laughingSmiley(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, laughingFace);
}

QImage sketchedFace(int ratio)
{
    return supersampled({ 32, 33 }, ratio, chooserGrey, 8, [](QPainter &p) {
        // A sheet of white with a laughing face in pencil lines.
        p.fillRect(QRectF(2, 2, 28, 29), Qt::white);
        Rng rng(3);
        auto sketch = [&](const QList<QPointF> &pts, bool closed, double width) {
            for (int pass = 0; pass < 2; ++pass) {
                QList<QPointF> wobbly;
                for (const QPointF &pt : pts)
                    wobbly.append(pt + QPointF(rng.range(-0.45, 0.45), rng.range(-0.45, 0.45)));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(20, 20, 20), pass ? width * 0.6 : width, Qt::SolidLine, Qt::RoundCap));
                p.drawPath(closed ? smoothClosed(wobbly) : smoothOpen(wobbly));
            }
        };
        QList<QPointF> head;
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * M_PI / 12;
            head.append(QPointF(16 + 12.5 * std::cos(a), 16.5 + 13 * std::sin(a)));
        }
        sketch(head, true, 1.0);
        sketch({ { 9, 12.5 }, { 11, 10 }, { 13.5, 12.5 } }, false, 1.0);
        sketch({ { 18.5, 12.5 }, { 21, 10 }, { 23, 12.5 } }, false, 1.0);
        sketch({ { 8.5, 17.5 }, { 16, 18 }, { 23.5, 17.5 }, { 20, 25 }, { 16, 26.3 }, { 12, 25 }, { 8.5, 17.5 } },
            false, 1.0);
        sketch({ { 12, 23.5 }, { 16, 22 }, { 20, 23.5 } }, false, 0.7);
        sketch({ { 15.5, 13.5 }, { 14.8, 15.8 }, { 16.5, 16 } }, false, 0.7);
        // Laugh lines.
        sketch({ { 5, 8 }, { 6.5, 9.5 } }, false, 0.6);
        sketch({ { 27, 8 }, { 25.5, 9.5 } }, false, 0.6);
    });
}

// Rows of small smileys on red: eight across and six down, each 26 pixels
// across, on a grid of whole pixels, so that every face is the same to the
// pixel, with as much red round the rows as between them: 5 pixels across
// and 6 down.
QImage smileyPattern(int ratio)
{
    return supersampled({ 253, 198 }, ratio, QColor(200, 0, 0), 4, [](QPainter &p) {
        const int columns = 8, rows = 6, diameter = 26;
        const int across = (253 - columns * diameter) / (columns + 1), down = (198 - rows * diameter) / (rows + 1);
        // The face of smileyFace() is 30.1 pixels across, outline included.
        const double scale = diameter / 30.1;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                p.save();
                p.translate(across + col * (diameter + across) + diameter / 2.0,
                    down + row * (diameter + down) + diameter / 2.0);
                p.scale(scale, scale);
                p.translate(-16, -16.5);
                smileyFace(p, QColor(255, 255, 150), QColor(255, 230, 0), QColor(230, 170, 0), false);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(QPointF(11.3, 12), 2.0, 3.0);
                p.drawEllipse(QPointF(20.7, 12), 2.0, 3.0);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
                p.drawArc(QRectF(8.5, 10, 15, 13.5), 205 * 16, 130 * 16);
                p.restore();
            }
        }
    });
}

} // namespace

void addSmileyArt(Registry &r)
{
    r["smileyOnBlack"] = [](int ratio) { return picture(smileyOnBlack(ratio)); };
    r["laughingSmiley"] = [](int ratio) { return picture(laughingSmiley(ratio)); };
    r["sketchedFace"] = [](int ratio) { return picture(sketchedFace(ratio)); };
    r["smileyPattern"] = [](int ratio) { return picture(smileyPattern(ratio)); };
}

} // namespace artgen
