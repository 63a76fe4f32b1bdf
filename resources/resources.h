// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Every picture, icon, cursor and sound of Wuppdix, reached by its name
// ("pandaFace", "bulletHoleIcon", "splashSound", ...). All data is embedded
// in the program with the Qt resource system; nothing is read from disk.
#pragma once

#include "resources/catalogue.h"

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string_view>

namespace res {

// The name of a resource as the windows use it, checked against the
// catalogue when the program is built: a misspelt name does not compile.
// It is made from a string literal; a default Name names nothing.
class Name
{
public:
    constexpr Name() = default;
    consteval Name(const char *name)
        : m_name(checked(name))
    { }
    QString toString() const { return QLatin1String(m_name); }
    bool isEmpty() const { return *m_name == 0; }

private:
    friend QList<Name> sounds();
    // A name taken from the catalogue itself, which needs no check.
    struct FromCatalogue
    {
    };
    constexpr Name(const char *name, FromCatalogue)
        : m_name(name)
    { }

    static consteval const char *checked(const char *name)
    {
        for (const catalogue::Entry &entry : catalogue::entries)
            if (std::string_view(entry.name) == name)
                return name;
        throw "not a resource of the catalogue";
    }

    const char *m_name = "";
};

// The picture of a bitmap, icon or photograph at its catalogued pixel size.
// Decoded on first use and shared for the rest of the process (the pixmap
// handed out shares its pixels with the one kept here). Icons keep
// their transparency (alpha from the AND mask).
QPixmap picture(const QString &name);

// The picture to draw on a device of the given pixel ratio. Above 1 a
// bitmap or icon comes from its drawing at twice the size (scaled to the
// ratio where that is not 2) and carries the ratio, so that it covers the
// same logical pixels as the 1x picture, only sharper. At 1, and for the
// photographs, it is picture(name). Made once per ratio and shared.
QPixmap picture(const QString &name, qreal devicePixelRatio);

// A picture stretched over a box of the given logical size on a device of
// the given pixel ratio, scaled once per box and shared. A photograph is
// shown only stretched over a playfield and never held at its own size,
// which would take several times the memory of what is shown. Over the
// playfield at a ratio of 1, 1.5 or 2 it is the copy the build stretched over
// it, shown where it lies in the program with nothing to decode; between
// those ratios the copy at the next one up scaled down; over any other box
// it is decoded
// straight to the box's size, above a ratio of 1 from its render at twice
// the size.
QPixmap stretched(const QString &name, const QSize &size, qreal devicePixelRatio);

// The pixel size of a picture without decoding it.
QSize pictureSize(const QString &name);

// A window icon built from every image of an icon resource and from its
// drawing at twice the size, which also gives it the sizes of 16, 32, 48
// and 64 pixels that it does not hold. Built once per process and shared,
// so that no window scales it again.
QIcon icon(const QString &name);

// How a window system takes a custom cursor's hot spot: X11 in the pixels
// of the cursor's image, Wayland (and Qt's other platforms) in logical
// pixels, which it multiplies by the image's ratio itself.
enum class HotSpot { DevicePixels, LogicalPixels };

// A mouse cursor from one of the crosshair icons, drawn for a device pixel
// ratio: above 1 its 2x drawing brought to the ratio pixel for pixel, so
// that its lines stay solid; its hot spot is the crosshair's centre, the
// 1x pixel (16, 16), in the unit given.
QCursor cursor(const QString &name, qreal devicePixelRatio, HotSpot unit);
// The same for the running program: at its device pixel ratio, with the
// hot spot in the unit its window system takes.
QCursor cursor(const QString &name);

// The embedded file exactly as built (BMP, ICO, JPEG or WAV bytes).
QByteArray rawData(const QString &name);

// Every name of the catalogue.
QStringList names();

// Every sound of the catalogue, in its order.
QList<Name> sounds();

} // namespace res
