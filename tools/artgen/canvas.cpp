// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "canvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

double Rng::normal()
{
    // Clamping u1 away from zero keeps the logarithm finite, since uniform() can return exactly 0
    // and log(0) would give an infinite result.
    const double u1 = std::max(uniform(), 1e-12);
    const double u2 = uniform();
    // Only the cosine half of the Box-Muller pair is used, so each call consumes two uniform draws
    // from the generator and returns one normal value.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QImage supersampled(
    QSize size, int ratio, const QColor &ground, int factor, const std::function<void(QPainter &)> &draw)
{
    // The canvas is size times ratio times factor, e.g. 40x40 at ratio 2 and factor 4 gives
    // 320x320; scaling the painter by ratio*factor lets `draw` keep working in the coordinates of
    // `size`.
    QImage big(size * ratio * factor, QImage::Format_ARGB32_Premultiplied);
    big.fill(ground);
    {
        QPainter p(&big);
        prepare(p);
        p.scale(ratio * factor, ratio * factor);
        draw(p);
    }
    // Smooth scaling averages the big canvas down to size*ratio pixels, e.g. 320x320 to 80x80.
    QImage small = big.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque ground drops the alpha channel; any other ground turns the premultiplied pixels
    // into straight ARGB32.
    small = small.convertToFormat(ground.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    small.setDevicePixelRatio(ratio);
    return small;
}

void setPixelBlock(QImage &image, int x, int y, const QColor &colour)
{
    // The ratio is truncated to an integer, and (x, y) is in the picture's own coordinates: at
    // ratio 2, pixel (3, 5) fills the device pixels from (6, 10) to (7, 11).
    const int ratio = int(image.devicePixelRatio());
    for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx)
            image.setPixelColor(x * ratio + dx, y * ratio + dy, colour);
}

Noise::Noise(std::uint64_t s)
    : seed(s * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
{ }

double Noise::lattice(int x, int y) const
{
    // Coordinates pass through uint32 so negative cells hash like any other; each axis gets its
    // own multiplier before the XOR, so (x, y) and (y, x) give different values.
    std::uint64_t h = seed ^ (std::uint64_t(std::uint32_t(x)) * 0x9E3779B185EBCA87ull)
        ^ (std::uint64_t(std::uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    // The top 53 bits of the hash are scaled into [0, 1).
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::at(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    // The smoothstep t*t*(3-2t) keeps 0 and 1 at the cell borders with zero slope there, so the
    // field has no creases; t = 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy), b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    // Bilinear blend: the lower and upper pairs of corners are mixed by tx, then the two results
    // by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Noise::fractal(double x, double y, int octaves) const
{
    // Octave weights run 0.5, 0.25, 0.125 and so on; dividing by their total keeps the sum in [0,
    // 1].
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * at(x, y);
        total += amplitude;
        // Each octave samples 2.03 times finer than the previous one; after three octaves x has
        // been scaled by about 8.36.
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

void inked(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &ink, double width)
{
    // Saving and restoring the painter leaves the caller's pen and brush unchanged.
    p.save();
    p.setBrush(fill);
    // A width of zero or less fills the path without an outline.
    p.setPen(width > 0 ? QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    p.drawPath(path);
    p.restore();
}

namespace {

QPainterPath catmullRom(const QList<QPointF> &pts, bool closed)
{
    QPainterPath path;
    const int n = int(pts.size());
    // Fewer than two points give an empty path.
    if (n < 2)
        return path;
    // A closed curve wraps indices (with 5 points, -1 becomes 4); an open one clamps them, so each
    // end point serves as its own missing neighbour.
    auto at = [&](int i) {
        if (closed)
            return pts[((i % n) + n) % n];
        return pts[std::clamp(i, 0, n - 1)];
    };
    path.moveTo(pts[0]);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Bezier control points a sixth of the neighbour difference away turn each segment into a
        // Catmull-Rom span, so the curve passes through every point with tangent (p2 - p0) / 2.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

} // namespace

QPainterPath smoothClosed(const QList<QPointF> &points)
{
    return catmullRom(points, true);
}
QPainterPath smoothOpen(const QList<QPointF> &points)
{
    return catmullRom(points, false);
}

QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

} // namespace artgen
