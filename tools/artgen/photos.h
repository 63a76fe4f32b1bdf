// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The playfield photographs whose 3-D scene is not rendered yet (see
// tools/scenes), each painted by its own program: light, perspective,
// texture, depth of field and film grain. A scene's render replaces its
// painter: artgen takes the render where it is committed.
#pragma once

#include <QImage>
#include <QPointF>
#include <QVector3D>
#include <functional>

namespace artgen {

QImage renderCircuitBoard(); // 800 x 600
QImage renderJungle(); // 1024 x 768
QImage renderCoralReef(); // 1024 x 768
QImage renderStation(); // 800 x 600

// A pinhole camera: world x to the right, y away from the viewer, z up.
class Camera
{
public:
    Camera(QVector3D position, double pitchDegrees, double focal, QSize image);
    QPointF project(const QVector3D &p) const;
    // Distance along the view direction (for sorting far to near).
    double depth(const QVector3D &p) const;

private:
    QVector3D position, forward, up, right;
    double focal;
    QSizeF image;
};

// Blends a blurred copy of the image in where `amount(x, y)` (0..1) says:
// the depth of field of a lens.
void depthOfField(QImage &image, int radius, const std::function<double(int x, int y)> &amount);

} // namespace artgen
