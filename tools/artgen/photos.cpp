// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "photos.h"

#include "art.h"
#include "canvas.h"

#include <cmath>

namespace artgen {

// Looks along +y tilted down by pitchDegrees; right stays world x, so the camera has no yaw or
// roll.
Camera::Camera(QVector3D pos, double pitchDegrees, double f, QSize size)
    : position(pos)
    , focal(f)
    , image(size)
{
    const double pitch = pitchDegrees * M_PI / 180;
    // For a pitch of 30, forward is (0, 0.866, -0.5), looking down, and up is (0, 0.5, 0.866).
    forward = QVector3D(0, float(std::cos(pitch)), float(-std::sin(pitch)));
    up = QVector3D(0, float(std::sin(pitch)), float(std::cos(pitch)));
    right = QVector3D(1, 0, 0);
}

QPointF Camera::project(const QVector3D &p) const
{
    const QVector3D d = p - position;
    // Depth is clamped to 0.05 so points at or behind the camera never divide by zero or flip
    // sides.
    const double z = std::max(0.05, double(QVector3D::dotProduct(d, forward)));
    // Screen y grows downward, so the up component is subtracted; a point on the view axis lands
    // at the image centre.
    return { image.width() / 2 + focal * QVector3D::dotProduct(d, right) / z,
        image.height() / 2 - focal * QVector3D::dotProduct(d, up) / z };
}

double Camera::depth(const QVector3D &p) const
{
    // Not clamped like project, so points behind the camera give negative depths.
    return QVector3D::dotProduct(p - position, forward);
}

void depthOfField(QImage &image, int radius, const std::function<double(int, int)> &amount)
{
    // RGB32 lets each scan line be read as QRgb; the result is opaque.
    image = image.convertToFormat(QImage::Format_RGB32);
    QImage soft = image.copy();
    blur(soft, radius);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *s = reinterpret_cast<const QRgb *>(soft.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double t = std::clamp(amount(x, y), 0.0, 1.0);
            if (t <= 0)
                continue;
            // Per-channel mix: t 0.5 between red 100 and 200 gives 150.
            line[x] = qRgb(int(qRed(line[x]) + (qRed(s[x]) - qRed(line[x])) * t),
                int(qGreen(line[x]) + (qGreen(s[x]) - qGreen(line[x])) * t),
                int(qBlue(line[x]) + (qBlue(s[x]) - qBlue(line[x])) * t));
        }
    }
}

void addPhotos(Registry &r)
{
    // The ratio argument is ignored, so each painter gives one size.
    r["circuitBoardBackground"] = [](int) { return picture(renderCircuitBoard()); };
    r["jungleBackground"] = [](int) { return picture(renderJungle()); };
    r["coralReefBackground"] = [](int) { return picture(renderCoralReef()); };
    r["stationBackground"] = [](int) { return picture(renderStation()); };
}

} // namespace artgen
