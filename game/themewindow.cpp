// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "game/themewindow.h"

#include "game/difficulties.h"
#include "platform/platform.h"
#include "shell/windows.h"
#include "ui/clicks.h"
#include "ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace game {

using namespace ui;

namespace {

// The client area is as wide in every theme.
constexpr int clientWidth = 6780;

} // namespace

ThemeWindow::ThemeWindow(const ThemeSpec &themeSpec)
    : FormWindow({ .name = themeSpec.name.toString(),
        .caption = QStringLiteral("Wuppdix"),
        .frame = FrameKind::Sizable,
        .inTaskbar = true,
        .clientWidth = clientWidth,
        .clientHeight = themeSpec.clientHeight,
        .back = themeSpec.backColor })
    , m_spec(themeSpec)
{
    setWindowIcon(ui::icon("bulletHoleIcon"));
    buildMenus();
    buildControls();
    buildSpeedPanel();
    connectHandlers();
    // load() must run last: it disables the level and slide timers and sets their intervals, and
    // those timers only exist once connectHandlers() has added them. Before that, the timer arrays
    // and pointers are still null.
    load();
}

void ThemeWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    // Each menu and item gets a design name and then a caption; an ampersand in a caption marks
    // the letter that opens it with Alt.
    QMenu *daten = makeMenu(bar, QStringLiteral("Daten"), QStringLiteral("&Daten"));
    m_menu.neu = makeMenuItem(daten, QStringLiteral("Neu"), QStringLiteral("&Neu"));
    m_menu.regeln = makeMenuItem(daten, QStringLiteral("Regeln"), QStringLiteral("Regeln"));
    // Only the design name of "Infos" differs between themes; its caption is the same in every
    // theme.
    m_menu.infos = makeMenuItem(daten, m_spec.infosItemName, QStringLiteral("Infos"));
    m_menu.ende = makeMenuItem(daten, QStringLiteral("Ende"), QStringLiteral("&Ende"));
    bar->addMenu(daten);

    QMenu *option = makeMenu(bar, QStringLiteral("Option"), QStringLiteral("&Option"));
    QMenu *schwierigkeit = makeMenu(option, QStringLiteral("Schwierigkeit"), QStringLiteral("Schwierigkeit"));
    // One checkable item per row of difficultyTable, named and captioned by the row's name. Index
    // i is also the Difficulty that connectHandlers() passes for that item, so the menu order is
    // the table order. m_menu.difficulties has exactly the table's size, so i stays in range.
    for (int i = 0; i < std::ssize(difficultyTable); ++i) {
        const QString name = QString::fromUtf8(difficultyTable[i].name);
        m_menu.difficulties[i] = makeMenuItem(schwierigkeit, name, name);
        m_menu.difficulties[i]->setCheckable(true);
    }
    // addMenu() returns the submenu's own action. It is kept so that setMenusEnabled() can switch
    // the whole Schwierigkeit submenu at once, and likewise Modus below.
    m_menu.schwierigkeit = option->addMenu(schwierigkeit);
    QMenu *modus = makeMenu(option, QStringLiteral("Modus"), QStringLiteral("Modus"));
    m_menu.klicken = makeMenuItem(modus, QStringLiteral("Klicken"), QStringLiteral("Klicken"));
    m_menu.fangen = makeMenuItem(modus, QStringLiteral("Fangen"), QStringLiteral("Fangen"));
    // Klicken and Fangen are two independent checkable items, not an exclusive group.
    // chooseClickMode() and chooseCatchMode() set both check marks by hand, and Klicken starts
    // checked.
    m_menu.klicken->setCheckable(true);
    m_menu.fangen->setCheckable(true);
    m_menu.klicken->setChecked(true);
    m_menu.modus = option->addMenu(modus);
    m_menu.konfiguration = makeMenuItem(option, QStringLiteral("Konfiguration"), QStringLiteral("Konfiguration"));
    bar->addMenu(option);
}

void ThemeWindow::buildControls()
{
    QWidget *c = client();
    const ThemeSpec &s = m_spec;
    // The one play cursor of the theme, given to the background, the hit marker, both targets and
    // both chooser labels.
    const QCursor playCursor = ui::cursor(s.playCursor);

    // Title, status label and hit counter.
    m_title = makeLabel(c, QStringLiteral("Label3"), QStringLiteral("Wuppdix"), arial(36), s.titleColor, transparent);
    setBounds(m_title, s.titleLeft, 120, 4215, 975);
    m_status = makeLabel(c, QStringLiteral("Label2"), s.objectiveCaption, arial(14.25), sys::buttonText,
        sys::toolTipBack, Qt::AlignHCenter | Qt::AlignTop);
    // The status label starts with the objective caption; its left and width are the theme's.
    setBounds(m_status, s.objectiveLeft, 1080, s.objectiveWidth, 375);
    m_counterFrame
        = new FrameBox(c, QStringLiteral("Frame1"), s.counterCaption, s.counterBackColor, s.counterTextColor);
    setBounds(m_counterFrame, s.counterLeft, 120, 1455, 1335);
    m_hitCounter = makeTextField(c, QStringLiteral("Text2"), QStringLiteral("0"));
    m_hitCounter->setFont(arial(27.75));
    m_hitCounter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No keyboard focus, so the player cannot edit the count. The text "0" is set here before
    // connectHandlers() ties textChanged to runLevelRules(), so building the window runs no rules.
    m_hitCounter->setFocusPolicy(Qt::NoFocus);
    m_hitCounter->setAccessibleName(QStringLiteral("Treffer"));
    m_hitCounter->setAccessibleDescription(s.counterCaption);
    // Placed inside Frame1: 360 twips in from its left and at top 480, within the frame's span
    // from 120 to 1455.
    setBounds(m_hitCounter, s.counterLeft + 360, 480, 735, 735);

    // The hidden tick counters of the four levels. A level's target first
    // shows at count 2 (clickmode.cpp). Level 1's counter starts at "0", so
    // its target first comes on the second tick of its timer. The counters of
    // levels 2 to 4 start at "-2" in a window opened afresh, so each of these
    // levels first shows its target on the fourth tick, two ticks later. A new
    // game sets all four to "0", and from then on every level's target first
    // comes on the second tick.
    m_click.tickCounters[0] = makeTextField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    m_click.tickCounters[1] = makeTextField(c, QStringLiteral("Text3"), QStringLiteral("-2"));
    m_click.tickCounters[2] = makeTextField(c, QStringLiteral("Text4"), QStringLiteral("-2"));
    m_click.tickCounters[3] = makeTextField(c, QStringLiteral("Text5"), QStringLiteral("-2"));
    for (QLineEdit *t : m_click.tickCounters) {
        // These counters only hold their counts as text, so they sit hidden at the client's
        // corner.
        setBounds(t, 0, 0, 375, 375);
        t->hide();
    }

    // The playfield, the win display and the targets.
    m_background = new ImageControl(c, QStringLiteral("Image1"), s.backgroundPicture, ImageFit::Stretched);
    // The background fills the playfield exactly. The targets start at its corner and jump within
    // it.
    setBounds(m_background, playfield.left, playfield.top, playfield.width, playfield.height);
    m_background->setCursor(playCursor);
    // A rule along the top edge, under the menu bar.
    auto *topRule = new LineControl(c, QStringLiteral("Line1"), 6720, 0, 0, 0, sys::inactiveTitle);
    // One image per win picture of the theme, at the place the spec gives. load() hides them all.
    for (const PlacedPicture &p : s.winPictures)
        m_winPictures << makeImage(c, p.controlName, p.picture, p.left, p.top);
    // Only themes with a win caption get Label1. In the others m_winCaption stays null, and every
    // later use of it here checks for that first.
    if (s.winCaption) {
        const Bounds &b = s.winCaptionBounds;
        m_winCaption = makeLabel(c, QStringLiteral("Label1"), *s.winCaption, arial(s.winCaptionFontSize),
            s.winCaptionColor, s.winCaptionBackColor);
        setBounds(m_winCaption, b.left, b.top, b.width, b.height);
    }
    m_hitMarker = new ImageControl(
        c, s.hitMarkerName, s.hitMarkerPicture, s.hitMarkerStretched ? ImageFit::Stretched : ImageFit::NaturalSize);
    setBounds(m_hitMarker, 0, 0, s.hitMarkerWidth, s.hitMarkerHeight);
    m_hitMarker->setCursor(playCursor);
    m_clickTarget = new PictureBox(c, QStringLiteral("Picture1"), s.clickTargetPicture, s.targetBackColor);
    m_catchTarget = new PictureBox(c, QStringLiteral("Picture2"), s.catchTargetPicture, s.targetBackColor);
    // Both targets start at the playfield's top-left corner, sized by the starting difficulty's
    // row of difficultyTable.
    const DifficultyRow &starting = difficultyTable[startingDifficulty];
    for (PictureBox *target : { m_clickTarget, m_catchTarget }) {
        setBounds(target, playfield.left, playfield.top, starting.targetWidth, starting.targetHeight);
        target->setCursor(playCursor);
        target->setAccessibleName(QStringLiteral("Ziel"));
        target->setAccessibleDescription(s.objectiveCaption);
    }

    // The buttons at the bottom.
    m_click.start = makeButton(c, QStringLiteral("Command1"), QStringLiteral("&Start"), QStringLiteral("Los geht`s"));
    // Command1 and Command3 share exactly the same place, so only one may show at a time. load()
    // and chooseClickMode() hide Command3, and chooseCatchMode() hides Command1 and shows
    // Command3.
    setBounds(m_click.start, 120, s.buttonsTop, 855, 375);
    m_backButton
        = makeButton(c, QStringLiteral("Command2"), QStringLiteral("&Zurück"), QStringLiteral("Zurück zum Hauptmenü"));
    // The back button's right edge is at 5760 + 975 = 6735, inside the client width of 6780.
    setBounds(m_backButton, 5760, s.buttonsTop, 975, 375);
    m_catch.start = makeButton(c, QStringLiteral("Command3"), QStringLiteral("&Start"));
    setBounds(m_catch.start, 120, s.buttonsTop, 855, 375);
    // Tab meets the Start of either mode before "Zurück".
    setTabOrder(m_click.start, m_catch.start);

    // The mode chooser.
    m_chooser.frame = new FrameBox(c, QStringLiteral("Frame2"), QStringLiteral("Wählen sie bitte einen Spielmodus:"),
        sys::buttonFace, sys::buttonText);
    // Only the chooser frame's place comes from the theme. The labels and pictures inside it are
    // placed relative to the frame.
    setBounds(m_chooser.frame, s.chooserLeft, s.chooserTop, 3855, 2055);
    m_chooser.klicken = makeLabel(
        m_chooser.frame, s.klickenLabelName, QStringLiteral("Klicken"), arial(20.25), sys::buttonText, sys::buttonFace);
    setBounds(m_chooser.klicken, 240, 360, 1335, 495);
    m_chooser.fangen = makeLabel(m_chooser.frame, QStringLiteral("Label4"), QStringLiteral("Fangen"), arial(20.25),
        sys::buttonText, sys::buttonFace);
    setBounds(m_chooser.fangen, 2160, 1440, 1455, 495);
    auto *orLabel = makeLabel(m_chooser.frame, QStringLiteral("Label5"), QStringLiteral("Oder"), arial(14.25),
        QColor(0x40, 0x40, 0x40), sys::buttonFace);
    setBounds(orLabel, 1560, 960, 735, 375);
    for (QLabel *choice : { m_chooser.klicken, m_chooser.fangen }) {
        choice->setCursor(playCursor);
        // Each choice label gets the play cursor, and its caption ("Klicken" or "Fangen") as its
        // accessible name.
        choice->setAccessibleName(choice->text());
    }
    QList<QWidget *> chooserPictures;
    for (const PlacedPicture &p : s.chooserPictures)
        chooserPictures << makeImage(m_chooser.frame, p.controlName, p.picture, p.left, p.top);
    // Inside the frame, the three labels stack above the theme's chooser pictures, topmost first
    // as the list gives them.
    stack(QList<QWidget *> { m_chooser.klicken, m_chooser.fangen, orLabel } + chooserPictures);

    // Topmost first, as the design stacks them.
    QList<QWidget *> order { m_chooser.frame, m_catch.start, m_catchTarget, m_click.start, m_backButton, m_clickTarget,
        m_hitCounter, m_counterFrame, m_hitMarker };
    if (m_winCaption)
        order << m_winCaption;
    // Reverse walk: for the spec's pictures A, B the list gets B, A, so the picture listed last in
    // the spec stacks highest.
    for (auto it = m_winPictures.crbegin(); it != m_winPictures.crend(); ++it)
        order << *it;
    // Rule, background, status and title go to the bottom. Everything listed before them, the
    // targets and the hit marker included, shows over the playfield picture.
    order << topRule << m_background << m_status << m_title;
    stack(order);
}

void ThemeWindow::buildSpeedPanel()
{
    const ThemeSpec &s = m_spec;
    const QColor text = s.panelTextColor;
    m_panel.frame
        = new FrameBox(client(), QStringLiteral("Frame3"), QStringLiteral("Konfiguration"), s.backColor, text);
    // The panel covers nearly the whole client (6735 × 6855) in the theme's back colour. It waits
    // at the theme's panelRestTop until it is first opened.
    setBounds(m_panel.frame, 0, s.panelRestTop, 6735, 6855);

    auto *heading = makeLabel(m_panel.frame, s.panelHeadingName,
        QStringLiteral("Geschwindigkeit des Bildes beim Spiel \"Fangen\":"), arial(11.25, FontStyle::Bold), text,
        transparent);
    setBounds(heading, 480, 360, 5415, 255);
    auto *explanation = makeLabel(m_panel.frame, s.panelExplanationName,
        QStringLiteral("Da es sein kann dass das Bild zu schnell auf dem Bildschirm verläuft, können sie es hier "
                       "richtig einstellen. Drücken sie einfach auf ein Button um zu schauen welche "
                       "Geschwindigkeit für ihren PC bestimmt ist. Es gilt der Wert, den sie als letzten "
                       "gedrückt haben."),
        arial(9), text, transparent);
    setBounds(explanation, 360, 840, 5895, 975);
    auto *speedCaption = makeLabel(m_panel.frame, QStringLiteral("Label9"), QStringLiteral("Geschwindigkeit:"),
        defaultFont(), text, s.panelSpeedLabelOpaque ? std::optional<QColor>(sys::buttonFace) : transparent);
    setBounds(speedCaption, 3960, 2160, 1335, 255);
    m_panel.speed = makeLabel(
        m_panel.frame, QStringLiteral("Label8"), QString::number(startingSpeed), arial(20.25), text, transparent);
    setBounds(m_panel.speed, 5280, 2040, 495, 615);
    // The preview starts at previewStartLeft, the same place named in the spec as where it returns
    // after each run.
    m_panel.preview = makeImage(m_panel.frame, s.previewImageName, "testPatternIcon", previewStartLeft, 3720);

    const int lefts[speedButtonCount] = { 480, 1680, 3000, 4320, 5520 };
    for (int i = 0; i < speedButtonCount; ++i) {
        // i = 0 .. 4 gives the design names Command4 .. Command8 and the captions "Nr 1" .. "Nr
        // 5".
        m_panel.buttons[i]
            = makeButton(m_panel.frame, QStringLiteral("Command%1").arg(4 + i), QStringLiteral("Nr %1").arg(i + 1));
        setBounds(m_panel.buttons[i], lefts[i], 5160, 855, 495);
        m_panel.buttons[i]->setAccessibleName(QStringLiteral("Geschwindigkeit Nr %1").arg(i + 1));
    }
    m_panel.ok = makeButton(m_panel.frame, QStringLiteral("Command9"), QStringLiteral("&OK"));
    setBounds(m_panel.ok, 5640, 6240, 855, 495);
    // The panel is built after the stacking in buildControls(), so it is raised here above every
    // other client control.
    m_panel.frame->raise();
}

// Each control's handler, the control's design name beside it.
void ThemeWindow::connectHandlers()
{
    // Their intervals are set by the load step.
    for (int level = 1; level <= levelCount; ++level) {
        // Each timer starts with interval 0 and a 1-based level. The level is captured by value,
        // so every timer's lambda calls stepLevel() with its own level.
        m_click.levelTimers[level - 1] = addTimer(QStringLiteral("Timer%1").arg(level), 0);
        connect(m_click.levelTimer(level), &platform::Timer::tick, this, [this, level] { stepLevel(level); });
    }
    m_catch.slide = addTimer(QStringLiteral("Timer5"), 0);
    connect(m_catch.slide, &platform::Timer::tick, this, &ThemeWindow::slideCatchTarget); // Timer5
    m_panel.previewTimer = addTimer(QStringLiteral("Timer6"), 0);
    connect(m_panel.previewTimer, &platform::Timer::tick, this, &ThemeWindow::stepPreview); // Timer6

    onClick(m_chooser.klicken, [this] { chooseClickMode(); }); // the theme's klickenLabelName
    onClick(m_chooser.fangen, [this] { chooseCatchMode(); }); // Label4
    clicks(m_chooser.klicken)->takeKeys();
    clicks(m_chooser.fangen)->takeKeys();
    onClick(m_clickTarget, [this] { hitClickTarget(); }); // Picture1
    onClick(m_catchTarget, [this] { hitCatchTarget(); }); // Picture2
    // QLineEdit::textChanged also fires when the program sets the text. Each new value written to
    // Text2 therefore runs runLevelRules() inside that write, which is what
    // countHitAndRunLevelRules() relies on.
    connect(m_hitCounter, &QLineEdit::textChanged, this, &ThemeWindow::runLevelRules); // Text2
    onClick(m_click.start, [this] { startClickMode(); }); // Command1
    onClick(m_backButton, [this] { backToMainMenu(); }); // Command2
    onClick(m_catch.start, [this] { startCatchMode(); }); // Command3
    for (int i = 0; i < speedButtonCount; ++i)
        onClick(m_panel.buttons[i], [this, i] { chooseSpeed(i + 1); }); // Command4 .. Command8
    onClick(m_panel.ok, [this] { closeSpeedPanel(); }); // Command9

    onChoose(m_menu.neu, [this] { newGame(); }); // Neu
    onChoose(m_menu.regeln, [this] { showRules(); }); // Regeln
    onChoose(m_menu.infos, [this] { showInfo(); }); // the theme's infosItemName
    onChoose(m_menu.ende, [this] { showCredits(); }); // Ende
    for (int i = 0; i < std::ssize(m_menu.difficulties); ++i)
        onChoose(m_menu.difficulties[i], [this, i] { chooseDifficulty(static_cast<Difficulty>(i)); }); // Leicht ..
    onChoose(m_menu.klicken, [this] { switchToClickMode(); }); // Klicken
    onChoose(m_menu.fangen, [this] { switchToCatchMode(); }); // Fangen
    onChoose(m_menu.konfiguration, [this] { openSpeedPanel(); }); // Konfiguration
}

// The load step: the window as the player first sees it.
void ThemeWindow::load()
{
    // Until a mode is chosen in the chooser, the window stays locked: every Start button, the back
    // button and the game menus are disabled. Only chooseClickMode() or chooseCatchMode() enables
    // them.
    m_click.start->setEnabled(false);
    m_backButton->setEnabled(false);
    m_catch.start->setEnabled(false);
    m_catch.start->hide();
    setMenusEnabled(false);
    // No level timer and no slide ticks before a game is started.
    for (platform::Timer *timer : m_click.levelTimers)
        timer->setEnabled(false);
    m_catch.slide->setEnabled(false);
    const DifficultyRow &starting = difficultyTable[startingDifficulty];
    m_clickTarget->hide();
    m_catchTarget->hide();
    m_background->show();
    for (ImageControl *w : std::as_const(m_winPictures))
        w->hide();
    m_hitMarker->hide();
    if (m_winCaption)
        m_winCaption->hide();
    m_panel.frame->hide();
    for (int level = 1; level <= levelCount; ++level)
        m_click.levelTimer(level)->setInterval(starting.levelIntervals[level - 1]);
    // startingSpeed 4 selects speedIntervals[3], which is 15 ms per slide step, the speed that the
    // panel's label "4" shows.
    m_catch.slide->setInterval(speedIntervals[startingSpeed - 1]);
    m_menu.difficulties[startingDifficulty]->setChecked(true);
    m_panel.preview->setCursor(Qt::ArrowCursor);
    // Disabled, the hit counter shows its "0" but takes no input.
    m_hitCounter->setEnabled(false);
}

void ThemeWindow::setMenusEnabled(bool on)
{
    // Regeln, Infos and Ende are not in this list, so they stay usable even while the window is
    // locked.
    for (QAction *a : { m_menu.neu, m_menu.modus, m_menu.schwierigkeit, m_menu.konfiguration })
        a->setEnabled(on);
}

// The mode chooser: "Klicken" picks the first mode and unlocks the window.
void ThemeWindow::chooseClickMode()
{
    m_menu.klicken->setChecked(true);
    m_menu.fangen->setChecked(false);
    m_chooser.frame->hide();
    // Command3 is enabled here but stays hidden; only Command1 shows in this mode.
    m_click.start->setEnabled(true);
    m_backButton->setEnabled(true);
    m_catch.start->setEnabled(true);
    m_catch.start->hide();
    setMenusEnabled(true);
}

// The mode chooser: "Fangen" picks the second mode and unlocks the window.
void ThemeWindow::chooseCatchMode()
{
    m_chooser.frame->hide();
    m_menu.klicken->setChecked(false);
    m_menu.fangen->setChecked(true);
    m_click.start->hide();
    m_backButton->setEnabled(true);
    // Command3 is enabled and shown in Command1's place, and Command1 is hidden.
    m_catch.start->setEnabled(true);
    m_catch.start->show();
    setMenusEnabled(true);
}

// Back to the very same main menu; this window is gone for good.
void ThemeWindow::backToMainMenu()
{
    // The main menu is opened first; then this window closes itself by its theme's window name.
    shell::Windows::open("Hauptmenü");
    shell::Windows::close(m_spec.name.toString());
}

// The close box does what the back button does, so no invisible game is left.
void ThemeWindow::frameClosed()
{
    // The close box takes the same path as the back button.
    backToMainMenu();
}

// The game ends: on to the credits.
void ThemeWindow::showCredits()
{
    // Here the order is the other way round: this window closes first, then the credits window
    // opens.
    shell::Windows::close(m_spec.name.toString());
    shell::Windows::open("Ende1");
}

// Opens the rules beside the game.
void ThemeWindow::showRules()
{
    shell::Windows::open("Regel");
}

// Opens the info dialog beside the game.
void ThemeWindow::showInfo()
{
    shell::Windows::open("info");
}

} // namespace game
