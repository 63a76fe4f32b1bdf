// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/mainmenu.h"

#include "resources/resources.h"
#include "shell/windows.h"
#include "ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {

using namespace ui;

// Builds the window in three passes: the fixed controls, then one picture and one Level item per
// row of the themes table, then the menu and button handlers. The order of the stack call follows
// the order of the lists passed in.
MainMenu::MainMenu()
    : FormWindow({ .name = Windows::Name("Hauptmenü").toString(),
        .caption = QStringLiteral("Wuppdix"),
        .frame = FrameKind::Sizable,
        .inTaskbar = true,
        .clientWidth = 6780,
        .clientHeight = 7680,
        .back = Qt::white })
{
    setWindowIcon(ui::icon("bulletHoleIcon"));
    QWidget *c = client();

    // The theme pictures and the items of "&Level", in the menu's order.
    struct Theme
    {
        const char *controlName;
        res::Name picture;
        int left;
        int top;
        const char *toolTip;
        Windows::Name theme;
    };
    // Each row yields both a clickable picture and a Level menu item. The loop visits the rows top
    // to bottom, so the menu items run Fisch, Dschungel, Computer, Horror, Smiley.
    const Theme themes[] = {
        { "Image1", "fischWordArt", 240, 3240, "Gehen sie fischen", "Fisch" },
        { "Image2", "dschungelWordArt", 3360, 3240, "Ab in den Dschungel", "Dschungel" },
        { "Image3", "computerWordArt", 240, 4680, "Kampf gegen den Virus", "Computer" },
        { "Image4", "horrorWordArt", 4680, 4560, "Horror pur", "Horror" },
        { "Image5", "smileyWordArt", 1560, 5880, "Smil", "Smiley" },
    };

    QMenuBar *bar = menuBar();
    QMenu *daten = makeMenu(bar, QStringLiteral("Daten"), QStringLiteral("&Daten"));
    QAction *regeln = makeMenuItem(daten, QStringLiteral("Regeln"), QStringLiteral("Regeln"));
    QAction *infos = makeMenuItem(daten, QStringLiteral("Infos"), QStringLiteral("Infos"));
    QAction *ende = makeMenuItem(daten, QStringLiteral("Ende"), QStringLiteral("&Ende"));
    // The Daten items are made before the menu is added to the bar, so the menu already holds
    // Regeln, Infos and Ende when it appears.
    bar->addMenu(daten);
    QMenu *level = makeMenu(bar, QStringLiteral("Level"), QStringLiteral("&Level"));
    bar->addMenu(level);

    auto *endButton = makeButton(
        c, QStringLiteral("Command1"), QStringLiteral("&Ende"), QStringLiteral("Hiermit velassen sie das Spiel"));
    setBounds(endButton, 5880, 7200, 855, 375);
    // Kept as a member, not a local, because launchTheme plays it long after the constructor has
    // returned.
    m_launchSound = new SoundObject(c, QStringLiteral("OLE1"), "launchSound");
    setBounds(m_launchSound, 840, 7080, 375, 375);
    auto *welcome = makeLabel(c, QStringLiteral("Label2"), QStringLiteral("Wilkommen bei"), arial(12, FontStyle::Bold),
        QColor(128, 64, 0), transparent, Qt::AlignHCenter | Qt::AlignTop);
    setBounds(welcome, 120, 120, 1335, 615);
    auto *hole = new ImageControl(c, QStringLiteral("Image7"), "holeOnWhite", ImageFit::NaturalSize);
    setBounds(hole, 4560, 2160, 480, 495);
    auto *prompt = makeLabel(c, QStringLiteral("Label1"), QStringLiteral("Suchen sie sich eine Level aus:"),
        arial(20.25), QColor(0, 0, 255), transparent);
    setBounds(prompt, 480, 2640, 6015, 495);
    auto *logo = new ImageControl(c, QStringLiteral("Image6"), "titleLogoShot", ImageFit::NaturalSize);
    setBounds(logo, 1680, 120, 3810, 2295);
    QList<QWidget *> order { endButton, m_launchSound, welcome, hole, prompt, logo };

    const QCursor crosshair = ui::cursor("redCrosshairCursor");
    QList<QWidget *> themePictures;
    for (const Theme &t : themes) {
        // Copied out of the row: the two lambdas capture this copy by value, because the themes
        // array is local to the constructor and is gone by the time a click arrives.
        const Windows::Name theme = t.theme;
        auto *picture
            = makeImage(c, QString::fromUtf8(t.controlName), t.picture, t.left, t.top, QString::fromUtf8(t.toolTip));
        picture->setAccessibleName(theme.toString());
        picture->setCursor(crosshair);
        onClick(picture, [this, theme] { launchTheme(theme); }); // Image1 .. Image5
        // Prepending reverses the table, so themePictures holds Image5 first and Image1 last when
        // it is passed to stack.
        themePictures.prepend(picture);
        // The item's object name is the theme name plus "level", for example "Fischlevel"; its
        // text is the bare theme name.
        QAction *item = makeMenuItem(level, theme.toString() + QStringLiteral("level"), theme.toString());
        onChoose(item, [this, theme] { launchTheme(theme); }); // Fischlevel ..
    }
    // A rule along the top edge, under the menu bar.
    auto *topRule = new LineControl(c, QStringLiteral("Line1"), 6720, 0, 0, 0, sys::inactiveTitle);
    stack(order + themePictures + QList<QWidget *> { topRule });

    // Windows::open shows a dialog that is already open instead of creating a second one, so
    // choosing Regeln twice keeps one "Regel" window.
    onChoose(regeln, [] { Windows::open("Regel"); }); // Regeln
    onChoose(infos, [] { Windows::open("info"); }); // Infos
    onChoose(ende, [this] { showCredits(); }); // Ende
    onClick(endButton, [this] { showCredits(); }); // Command1
    endButton->setFocus();
}

// The menu is hidden, not closed, so it stays among the live windows. The end-of-process check
// therefore never finds the list empty, and the menu keeps its state for a later return.
void MainMenu::launchTheme(Windows::Name theme)
{
    m_launchSound->play();
    Windows::open(theme);
    Windows::hide(objectName());
}

void MainMenu::showCredits()
{
    // Closing first is safe because Windows::close only posts the end-of-process check. When that
    // check runs, after this handler, "Ende1" is already live, so the process goes on.
    Windows::close(objectName());
    Windows::open("Ende1");
}

} // namespace shell
