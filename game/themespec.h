// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The theme catalogue: one constant record per theme. A ThemeWindow reads
// everything that differs between the five themes from its ThemeSpec and
// from nowhere else.
#pragma once

#include "resources/resources.h"
#include "shell/windows.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace game {

// An image control of the theme with its picture and place (twips).
struct PlacedPicture
{
    QString controlName;
    res::Name picture;
    int left;
    int top;
};

struct Bounds
{
    int left;
    int top;
    int width;
    int height;
};

// The playfield, where the targets show: the background picture's place.
inline constexpr Bounds playfield { 120, 1560, 6615, 5400 };
// Where the top-left corner of a jumping target may land: Left and Top from
// the playfield's corner to short of these spans on.
inline constexpr int placementWidth = 6120;
inline constexpr int placementHeight = 4920;
// Twips the catch-mode target moves right per tick of the slide; the speed
// panel's preview moves as far, so that it shows the slide's speed.
inline constexpr int slideStep = 60;
// The speed panel: its buttons "Nr 1" .. "Nr 5", the interval each sets (ms,
// for the slide and the panel's preview), the one a game starts at until the
// panel or "Unmöglich" sets another, and where the preview stands at load,
// and again after each run across the panel.
inline constexpr int speedButtonCount = 5;
inline constexpr std::array<int, speedButtonCount> speedIntervals { 40, 30, 20, 15, 10 };
inline constexpr int startingSpeed = 4; // "Nr 4"
inline constexpr int previewStartLeft = 120;

// Where the catch-mode target jumps after a hit (twips).
struct JumpPosition
{
    int left;
    int top;
};

struct ThemeSpec
{
    shell::Windows::Name name; // of the window, checked when the program is built
    QColor backColor;
    int clientHeight;
    int buttonsTop;
    int titleLeft;
    QColor titleColor;
    QString objectiveCaption;
    int objectiveLeft;
    int objectiveWidth;
    QString counterCaption;
    int counterLeft;
    QColor counterBackColor;
    QColor counterTextColor;
    res::Name clickTargetPicture;
    res::Name catchTargetPicture;
    QColor targetBackColor;
    res::Name playCursor;
    QString hitMarkerName;
    res::Name hitMarkerPicture;
    int hitMarkerWidth;
    int hitMarkerHeight;
    bool hitMarkerStretched;
    std::optional<QString> winCaption; // none: the theme has no win label
    Bounds winCaptionBounds;
    double winCaptionFontSize;
    QColor winCaptionColor;
    std::optional<QColor> winCaptionBackColor; // none: transparent
    QList<PlacedPicture> winPictures;
    QString lossMessage;
    res::Name backgroundPicture;
    int chooserLeft;
    int chooserTop;
    QString klickenLabelName;
    QList<PlacedPicture> chooserPictures;
    QString previewImageName;
    QColor panelTextColor;
    bool panelSpeedLabelOpaque;
    std::array<JumpPosition, 10> jumpPositions;
    bool slideStopsAtForty;
    int impossibleCatchInterval;

    // Control names that differ between the themes besides the roles above.
    QString infosItemName; // the menu item "Infos"
    QString panelHeadingName; // heading label of the speed panel
    QString panelExplanationName; // explanation label of the speed panel
    int panelRestTop; // Top of the speed panel before it is first opened
};

// Computer, Dschungel, Fisch, Horror, Smiley, in this order.
const QList<ThemeSpec> &themeCatalogue();
const ThemeSpec *findTheme(const QString &name);

} // namespace game
