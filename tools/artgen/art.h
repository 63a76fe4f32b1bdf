// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The art generator's table: every resource name maps to a function that
// draws its pictures or synthesises its sound. Each source file of the
// generator adds its own names.
#pragma once

#include "encoders.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace artgen {

// What a maker produces: the images of an icon (or the one picture of a
// bitmap), or the samples of a sound.
struct Art
{
    QList<IconImage> images;
    std::vector<std::int16_t> samples;
};

// A maker draws its pictures `ratio` times their catalogued size, for
// screens of that device pixel ratio, from the same drawing: 1 for the
// files the catalogue lists, 2 for the sharper copies of the bitmaps and
// icons. Sounds ignore it; photographs are not drawn here (they are the
// renders of 3-D scenes, tools/scenes). A maker that cannot draw its
// picture returns no image, and artgen fails.
using Registry = std::map<QString, std::function<Art(int ratio)>>;

inline Art picture(const QImage &image)
{
    return Art { { IconImage { image, 0 } }, {} };
}

void addIcons(Registry &registry);
void addHoles(Registry &registry);
void addComputerArt(Registry &registry);
void addJungleArt(Registry &registry);
void addFishArt(Registry &registry);
void addHorrorArt(Registry &registry);
void addSmileyArt(Registry &registry);
// The lettering of "Fisch" and "Computer" is filled with parts of the
// playfield photographs, read from the renders in the folder `renders`.
void addLettering(Registry &registry, const QString &renders);
void addSounds(Registry &registry);

// Pieces used by more than one picture.

// The bullet hole of the game: black, with a torn, glinting rim; drawn on
// transparent ground into a square of `size` pixels (times `ratio`).
// `variant` moves a few rim pixels (the Fisch hit marker is a second copy
// that differs there).
QImage bulletHole(int size, int ratio, int variant = 0);

// The title logo without holes.
QImage titleLogoImage();

// A display face the lettering is set in, and the Debian package that
// brings it. A missing face stops artgen: fontconfig would quietly set the
// words in some other face.
struct LetteringFace
{
    const char *family;
    const char *style;
    const char *package;
};
QList<LetteringFace> letteringFaces();

// The sample rate of the game's sounds.
constexpr int sampleRate = 22050;

} // namespace artgen
