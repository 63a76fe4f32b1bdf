// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The table of every resource name with its kind and pixel size, shared by
// the game (resources.cpp) and the art generator (tools/artgen).
#pragma once

namespace res::catalogue {

enum class Kind { Icon, Bitmap24, Bitmap32, Photo, Sound };

struct Entry
{
    const char *name;
    Kind kind;
    int width;
    int height;
};

inline constexpr Entry entries[] = {
#define WUPPDIX_RESOURCE(name, kind, width, height) { #name, Kind::kind, width, height },
#include "resources/catalogue.def"
#undef WUPPDIX_RESOURCE
};

// Where the file of an entry lives, inside the resource system and in the
// generator's output folder: "art/pandaFace.bmp", "sounds/splashSound.wav".
constexpr const char *folder(Kind kind)
{
    return kind == Kind::Sound ? "sounds/" : "art/";
}

constexpr const char *extension(Kind kind)
{
    switch (kind) {
    case Kind::Icon:
        return ".ico";
    case Kind::Bitmap24:
    case Kind::Bitmap32:
        return ".bmp";
    case Kind::Photo:
        return ".jpg";
    case Kind::Sound:
        return ".wav";
    }
    return "";
}

// Bitmaps and icons come a second time, drawn at twice their size for
// screens of device pixel ratio 2, as a PNG with alpha where the icon has
// it: "art/pandaFace@2x.png".
constexpr bool hasDoubleSize(Kind kind)
{
    return kind == Kind::Icon || kind == Kind::Bitmap24 || kind == Kind::Bitmap32;
}

inline constexpr const char *doubleSizeSuffix = "@2x.png";

// A photograph, the render of its 3-D scene (tools/scenes), comes a second
// time at twice its size, as a baseline JPEG: "art/libraryBackground@2x.jpg".
// The playfield stretches it over its box on screens of a device pixel ratio
// above 1.
inline constexpr const char *photoDoubleSizeSuffix = "@2x.jpg";

// A photograph is shown only stretched over the playfield, a box of 441 x 360
// logical pixels. The build stretches it over that box ahead of time for
// screens of device pixel ratio 1, 1.5 and 2 (441 x 360, 662 x 540 and 882 x
// 720 device pixels: the box times the ratio, rounded; from the photograph at
// 1, from its copy at twice the size above), decoded as the game decodes a
// photograph for any other box (photostretch.h). It
// stores the result as the raw pixels of a QImage::Format_RGB32 (one 32-bit
// word 0xffRRGGBB a pixel, in the byte order of the machine that builds the
// program), uncompressed, so that the game shows them where they lie in the
// program: "art/libraryBackground@882x720.rgb32".
inline constexpr int playfieldWidth = 441;
inline constexpr int playfieldHeight = 360;
inline constexpr double stretchedRatios[] = { 1.0, 1.5, 2.0 };
inline constexpr const char *stretchedExtension = ".rgb32";

} // namespace res::catalogue
