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

} // namespace res::catalogue
