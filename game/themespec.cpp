// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "game/themespec.h"

#include "shell/windows.h"
#include "ui/look.h"

namespace game {

namespace {

// A theme's window name, checked against the game's windows when built.
QString window(shell::Windows::Name name)
{
    // findTheme compares a requested name against this string, so if two themes shared a name only
    // the first entry in the catalogue could ever be found.
    return name.toString();
}

// QColor::fromRgb ignores the alpha byte of a QRgb and sets it to 255, so every theme colour is
// opaque: 0x008000, for example, gives red 0, green 128, blue 0.
QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// Builds the ten jump places of the mode Fangen. hitCatchTarget takes the entry at floor(10 ×
// draw), so a draw of 0.85 selects index 8. That is the only entry that varies by theme: four
// themes pass 3000 and Smiley passes 3200. The entries' order is part of the game, because
// reordering them changes where a given draw lands, and the array type fixes the count at ten.
constexpr std::array<JumpPosition, 10> jumps(int leftOfDraw9)
{
    // Each pair fills a JumpPosition in its field order. In the first nine pairs the second value
    // rises by 600, from 1560 to 6360, and the last pair repeats 2640.
    return { {
        { 1920, 1560 },
        { 3000, 2160 },
        { 3360, 2760 },
        { 1000, 3360 },
        { 120, 3960 },
        { 2000, 4560 },
        { 500, 5160 },
        { 3300, 5760 },
        { leftOfDraw9, 6360 },
        { 2640, 2640 },
    } };
}

// Returns a new list on each call, and themeCatalogue calls it only once. Computer alone has no
// win caption: its winCaption and winCaptionBackColor are nullopt and its bounds and font size are
// zero. Horror alone gives its win caption a background colour. The two themes with the smaller
// hit marker, 360 by 375 (Dschungel and Horror), are the two with hitMarkerStretched set. Computer
// also uses other control names for klickenLabel, panelHeading and panelExplanation than the other
// four.
QList<ThemeSpec> makeCatalogue()
{
    using namespace ui;
    // The five themes, in this order. Designated initializers must name ThemeSpec's fields in
    // declaration order, so a new field goes at its declared place in every entry.
    // impossibleCatchInterval becomes the slide's interval only under Unmöglich: 5 for Computer
    // and 10 for the rest. slideStopsAtForty lets slideCatchTarget halt the slide at the winning
    // count, and every theme but Computer sets it. Fisch's buttonsTop 6960 and panelRestTop 7200
    // each sit 120 below the other themes' 7080 and 7320.
    return {
        ThemeSpec {
            .name = window("Computer"),
            .backColor = sys::buttonFace,
            .clientHeight = 7545,
            .buttonsTop = 7080,
            .titleLeft = 120,
            .titleColor = sys::buttonText,
            .objectiveCaption = "Fang den Virus",
            .objectiveLeft = 2760,
            .objectiveWidth = 2415,
            .counterCaption = "zerstörte Viren",
            .counterLeft = 5280,
            .counterBackColor = sys::activeBorder,
            .counterTextColor = sys::buttonText,
            .clickTargetPicture = "wormDocument",
            .catchTargetPicture = "grinningComputer",
            .targetBackColor = rgb(0xFF8000),
            .playCursor = "redCrosshairCursor",
            .hitMarker = "Image5",
            .hitMarkerPicture = "holeOnOrange",
            .hitMarkerWidth = 480,
            .hitMarkerHeight = 495,
            .hitMarkerStretched = false,
            .winCaption = std::nullopt,
            .winCaptionBounds = { 0, 0, 0, 0 },
            .winCaptionFontSize = 0,
            .winCaptionColor = sys::buttonText,
            .winCaptionBackColor = std::nullopt,
            .winPictures = { { "Image2", "duckSmashesComputer", 1320, 2280 } },
            .lossMessage = "Der Virus hat sich ausgebreitet und hat gegen dich gewonnen",
            .backgroundPicture = "circuitBoardBackground",
            .chooserLeft = 1800,
            .chooserTop = 2520,
            .klickenLabel = "Label1",
            .chooserPictures = { { "Image3", "colourMonitor", 2760, 360 }, { "Image4", "computerMouse", 600, 1200 } },
            .previewImage = "Image6",
            .panelTextColor = sys::buttonText,
            .panelSpeedLabelOpaque = true,
            .jumpPositions = jumps(3000),
            .slideStopsAtForty = false,
            .impossibleCatchInterval = 5,
            .infosItem = "infos",
            .panelHeading = "Label6",
            .panelExplanation = "Label7",
            .panelRestTop = 7320,
        },
        ThemeSpec {
            .name = window("Dschungel"),
            .backColor = rgb(0x008000),
            .clientHeight = 7590,
            .buttonsTop = 7080,
            .titleLeft = 240,
            .titleColor = sys::buttonText,
            .objectiveCaption = "Treff den Bären",
            .objectiveLeft = 2760,
            .objectiveWidth = 2295,
            .counterCaption = "Bären",
            .counterLeft = 5160,
            .counterBackColor = rgb(0x008000),
            .counterTextColor = sys::buttonText,
            .clickTargetPicture = "pandaFace",
            .catchTargetPicture = "pandaFace",
            .targetBackColor = rgb(0x008000),
            .playCursor = "magentaCrosshairCursor",
            .hitMarker = "Image5",
            .hitMarkerPicture = "holeOnDarkGreen",
            .hitMarkerWidth = 360,
            .hitMarkerHeight = 375,
            .hitMarkerStretched = true,
            .winCaption = "Du hast gewonnen",
            .winCaptionBounds = { 1440, 2520, 4695, 735 },
            .winCaptionFontSize = 27.75,
            .winCaptionColor = sys::buttonText,
            .winCaptionBackColor = std::nullopt,
            .winPictures = { { "Image2", "shotPanda", 2760, 3840 } },
            .lossMessage = "Du warst zu langsam und der Bär hat dich gefressen, tja verloren",
            .backgroundPicture = "jungleBackground",
            .chooserLeft = 1800,
            .chooserTop = 2640,
            .klickenLabel = "Label7",
            .chooserPictures = { { "Image3", "snarlingBear", 2880, 480 }, { "Image4", "lemurFace", 480, 1200 } },
            .previewImage = "Image6",
            .panelTextColor = sys::buttonText,
            .panelSpeedLabelOpaque = false,
            .jumpPositions = jumps(3000),
            .slideStopsAtForty = true,
            .impossibleCatchInterval = 10,
            .infosItem = "Infos",
            .panelHeading = "Label10",
            .panelExplanation = "Label6",
            .panelRestTop = 7320,
        },
        ThemeSpec {
            .name = window("Fisch"),
            .backColor = rgb(0x0000C0),
            .clientHeight = 7395,
            .buttonsTop = 6960,
            .titleLeft = 240,
            .titleColor = rgb(0x00FFFF),
            .objectiveCaption = "Angle dir Fische",
            .objectiveLeft = 2640,
            .objectiveWidth = 2175,
            .counterCaption = "geangelte Fische",
            .counterLeft = 4920,
            .counterBackColor = rgb(0x0000C0),
            .counterTextColor = sys::buttonText,
            .clickTargetPicture = "fishLeft",
            .catchTargetPicture = "fishRight",
            .targetBackColor = rgb(0x0000FF),
            .playCursor = "redCrosshairCursor",
            .hitMarker = "Image6",
            .hitMarkerPicture = "holeOnBlueMarker",
            .hitMarkerWidth = 480,
            .hitMarkerHeight = 495,
            .hitMarkerStretched = false,
            .winCaption = "Super, Gewonnen",
            .winCaptionBounds = { 1560, 2760, 4575, 735 },
            .winCaptionFontSize = 27.75,
            .winCaptionColor = rgb(0x80FFFF),
            .winCaptionBackColor = std::nullopt,
            .winPictures = { { "Image2", "hookedFish", 840, 3720 }, { "Image3", "spottedFishShot", 3960, 4200 } },
            .lossMessage = "Du hast ein paar Fische zu wenig geangelt und du hast dadurch verloren",
            .backgroundPicture = "coralReefBackground",
            .chooserLeft = 1920,
            .chooserTop = 3120,
            .klickenLabel = "Label7",
            .chooserPictures = { { "Image5", "coolShark", 2760, 600 }, { "Image4", "aquarium", 480, 1200 } },
            .previewImage = "Image7",
            .panelTextColor = sys::buttonText,
            .panelSpeedLabelOpaque = false,
            .jumpPositions = jumps(3000),
            .slideStopsAtForty = true,
            .impossibleCatchInterval = 10,
            .infosItem = "Infos",
            .panelHeading = "Label10",
            .panelExplanation = "Label6",
            .panelRestTop = 7200,
        },
        ThemeSpec {
            .name = window("Horror"),
            .backColor = rgb(0x000000),
            .clientHeight = 7560,
            .buttonsTop = 7080,
            .titleLeft = 240,
            .titleColor = rgb(0xFFFFFF),
            .objectiveCaption = "Kill den Schädel",
            .objectiveLeft = 2880,
            .objectiveWidth = 2175,
            .counterCaption = "Schädel",
            .counterLeft = 5160,
            .counterBackColor = rgb(0x000000),
            .counterTextColor = rgb(0xFFFFFF),
            .clickTargetPicture = "skull",
            .catchTargetPicture = "ghost",
            .targetBackColor = rgb(0x000000),
            .playCursor = "magentaCrosshairCursor",
            .hitMarker = "Image5",
            .hitMarkerPicture = "holeOnBlack",
            .hitMarkerWidth = 360,
            .hitMarkerHeight = 375,
            .hitMarkerStretched = true,
            .winCaption = "Du hast ihn  besiegt",
            .winCaptionBounds = { 1200, 2880, 4935, 735 },
            .winCaptionFontSize = 27.75,
            .winCaptionColor = sys::buttonText,
            .winCaptionBackColor = rgb(0xFFFFFF),
            .winPictures = { { "Image2", "skullPattern", 1680, 3720 } },
            .lossMessage = "Du wurdest so eben ermordet und hast verloren",
            .backgroundPicture = "libraryBackground",
            .chooserLeft = 1920,
            .chooserTop = 3240,
            .klickenLabel = "Label7",
            .chooserPictures = { { "Image3", "lightningBolt", 2760, 600 }, { "Image4", "gravestoneHand", 600, 1200 } },
            .previewImage = "Image6",
            .panelTextColor = rgb(0xFFFFFF),
            .panelSpeedLabelOpaque = false,
            .jumpPositions = jumps(3000),
            .slideStopsAtForty = true,
            .impossibleCatchInterval = 10,
            .infosItem = "Infos",
            .panelHeading = "Label10",
            .panelExplanation = "Label6",
            .panelRestTop = 7320,
        },
        ThemeSpec {
            .name = window("Smiley"),
            .backColor = rgb(0xFFFF00),
            .clientHeight = 7545,
            .buttonsTop = 7080,
            .titleLeft = 360,
            .titleColor = sys::buttonText,
            .objectiveCaption = "Fang den Smiley",
            .objectiveLeft = 2880,
            .objectiveWidth = 2295,
            .counterCaption = "Smileys",
            .counterLeft = 5280,
            .counterBackColor = rgb(0xFFFF00),
            .counterTextColor = sys::buttonText,
            .clickTargetPicture = "smileyIcon",
            .catchTargetPicture = "smileyOnBlack",
            .targetBackColor = rgb(0x000000),
            .playCursor = "redCrosshairCursor",
            .hitMarker = "Image5",
            .hitMarkerPicture = "holeOnBlack",
            .hitMarkerWidth = 480,
            .hitMarkerHeight = 495,
            .hitMarkerStretched = false,
            .winCaption = "You Win!!!",
            .winCaptionBounds = { 1920, 2520, 3495, 975 },
            .winCaptionFontSize = 36,
            .winCaptionColor = rgb(0x00FF00),
            .winCaptionBackColor = std::nullopt,
            .winPictures = { { "Image2", "smileyPattern", 1800, 3600 } },
            .lossMessage = "Ein paar Smileys zu wenig erwischt und verloren",
            .backgroundPicture = "stationBackground",
            .chooserLeft = 1800,
            .chooserTop = 3600,
            .klickenLabel = "Label7",
            .chooserPictures = { { "Image3", "laughingSmiley", 2880, 480 }, { "Image4", "sketchedFace", 480, 1200 } },
            .previewImage = "Image6",
            .panelTextColor = sys::buttonText,
            .panelSpeedLabelOpaque = true,
            .jumpPositions = jumps(3200),
            .slideStopsAtForty = true,
            .impossibleCatchInterval = 10,
            .infosItem = "Infos",
            .panelHeading = "Label10",
            .panelExplanation = "Label6",
            .panelRestTop = 7320,
        },
    };
}

} // namespace

// Every theme lookup goes through this one list. Callers iterate it in the order makeCatalogue
// gives, and since it is const, no entry changes after construction.
const QList<ThemeSpec> &themeCatalogue()
{
    // A function-local static, built on the first call and kept until the program exits, so the
    // pointers findTheme returns stay valid for the whole run. Under C++ rules the initialization
    // runs once, even if several threads make the first call together.
    static const QList<ThemeSpec> catalogue = makeCatalogue();
    return catalogue;
}

const ThemeSpec *findTheme(const QString &name)
{
    // Walks the catalogue in order and compares names exactly, case included, so "fisch" finds
    // nothing; the first equal name wins.
    for (const ThemeSpec &themeSpec : themeCatalogue())
        if (themeSpec.name == name)
            return &themeSpec;
    // No theme has that name, so callers get nullptr and must check it before use.
    return nullptr;
}

} // namespace game
