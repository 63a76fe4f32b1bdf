// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Drawing helpers shared by the art: a seeded random source, supersampled
// painting and value noise.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <functional>

namespace artgen {

// A small deterministic random source (xorshift64*), so every build draws
// the same pictures and the same sound.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : state(seed * 0x9E3779B97F4A7C15ull + 1)
    { }
    std::uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(uniform() * n); }
    // Standard normal (Box-Muller).
    double normal();

private:
    std::uint64_t state;
};

// Paints `draw` in the coordinates of `size` on a canvas `factor` times
// larger and scales the result down with area averaging: smooth edges for
// small pictures. A transparent ground gives an image with alpha. With a
// `ratio` above 1 the picture comes out that many times larger, for
// high-density screens, with its device pixel ratio set: a painter opened
// on it draws in the same coordinates as on the 1x picture.
QImage supersampled(
    QSize size, int ratio, const QColor &ground, int factor, const std::function<void(QPainter &)> &draw);

// Sets one pixel of a picture's own coordinates: a ratio x ratio block of
// an image drawn at a device pixel ratio. Pixel-snapped details (the pixel
// fonts, the crosshairs) stay crisp at every ratio this way.
void setPixelBlock(QImage &image, int x, int y, const QColor &colour);

// A painter with antialiasing on, for drawing straight into an image.
void prepare(QPainter &p);

// A value noise field in [0, 1], smooth at the given cell size, summed over
// octaves: for textures of wood, stone, water and leaves.
class Noise
{
public:
    explicit Noise(std::uint64_t seed);
    double at(double x, double y) const;
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(int x, int y) const;
    std::uint64_t seed;
};

// Fills and outlines a path in one go, as cartoons are drawn.
void inked(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &ink, double width);

// A path through the given points as a smooth closed curve (Catmull-Rom).
QPainterPath smoothClosed(const QList<QPointF> &points);
// ...or an open one.
QPainterPath smoothOpen(const QList<QPointF> &points);

// An ellipse path centred on `c`.
QPainterPath ellipse(QPointF c, double rx, double ry);

} // namespace artgen
