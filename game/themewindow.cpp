// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "game/themewindow.h"

#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace ui;

namespace {

// The client area is as wide in every theme.
constexpr int clientWidth = 6780;

QAction *item(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu *submenu(QWidget *parent, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

} // namespace

ThemeWindow::ThemeWindow(const ThemeSpec &themeSpec)
    : FormWindow(themeSpec.name, QStringLiteral("Wuppdix"), FrameKind::Sizable, true, clientWidth,
                 themeSpec.clientHeight, themeSpec.backColor)
    , m_spec(themeSpec)
{
    setWindowIcon(res::icon(QStringLiteral("bulletHoleIcon")));
    buildMenus();
    buildControls();
    buildSpeedPanel();
    connectHandlers();
    load();
}

void ThemeWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    QMenu *daten = submenu(bar, QStringLiteral("Daten"), QStringLiteral("&Daten"));
    m_neu = item(daten, QStringLiteral("Neu"), QStringLiteral("&Neu"));
    m_regeln = item(daten, QStringLiteral("Regeln"), QStringLiteral("Regeln"));
    m_infos = item(daten, m_spec.infosItem, QStringLiteral("Infos"));
    m_ende = item(daten, QStringLiteral("Ende"), QStringLiteral("&Ende"));
    bar->addMenu(daten);

    QMenu *option = submenu(bar, QStringLiteral("Option"), QStringLiteral("&Option"));
    QMenu *schwierigkeit = submenu(option, QStringLiteral("Schwierigkeit"), QStringLiteral("Schwierigkeit"));
    const char *const difficulties[] = {"Leicht", "Mittel", "Schwer", "Unmöglich"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromUtf8(difficulties[i]);
        m_difficulties[i] = item(schwierigkeit, name, name);
        m_difficulties[i]->setCheckable(true);
    }
    m_schwierigkeit = option->addMenu(schwierigkeit);
    QMenu *modus = submenu(option, QStringLiteral("Modus"), QStringLiteral("Modus"));
    m_klicken = item(modus, QStringLiteral("Klicken"), QStringLiteral("Klicken"));
    m_fangen = item(modus, QStringLiteral("Fangen"), QStringLiteral("Fangen"));
    m_klicken->setCheckable(true);
    m_fangen->setCheckable(true);
    m_klicken->setChecked(true);
    m_modus = option->addMenu(modus);
    m_konfiguration = item(option, QStringLiteral("Konfiguration"), QStringLiteral("Konfiguration"));
    bar->addMenu(option);
}

void ThemeWindow::buildControls()
{
    QWidget *c = client();
    const ThemeSpec &s = m_spec;
    const QCursor playCursor = res::cursor(s.playCursor);

    // Title, status label and hit counter.
    m_label3 = label(c, QStringLiteral("Label3"), QStringLiteral("Wuppdix"), arial(36), s.titleColor, std::nullopt);
    setBounds(m_label3, s.titleLeft, 120, 4215, 975);
    m_label2 = label(c, QStringLiteral("Label2"), s.objectiveCaption, arial(14.25), sys::buttonText,
                     sys::toolTipBack, Qt::AlignHCenter | Qt::AlignTop);
    setBounds(m_label2, s.objectiveLeft, 1080, s.objectiveWidth, 375);
    m_frame1 = new FrameBox(c, QStringLiteral("Frame1"), s.counterCaption, s.counterBackColor, s.counterTextColor);
    setBounds(m_frame1, s.counterLeft, 120, 1455, 1335);
    m_text2 = textField(c, QStringLiteral("Text2"), QStringLiteral("0"));
    m_text2->setFont(arial(27.75));
    m_text2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text2->setFocusPolicy(Qt::NoFocus);
    m_text2->setAccessibleName(QStringLiteral("Treffer"));
    m_text2->setAccessibleDescription(s.counterCaption);
    setBounds(m_text2, s.counterLeft + 360, 480, 735, 735);

    // The hidden counters of the four levels.
    m_text1 = textField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    m_text3 = textField(c, QStringLiteral("Text3"), QStringLiteral("-2"));
    m_text4 = textField(c, QStringLiteral("Text4"), QStringLiteral("-2"));
    m_text5 = textField(c, QStringLiteral("Text5"), QStringLiteral("-2"));
    for (QLineEdit *t : {m_text1, m_text3, m_text4, m_text5}) {
        setBounds(t, 0, 0, 375, 375);
        t->hide();
    }

    // The playfield, the win display and the targets.
    m_image1 = new ImageControl(c, QStringLiteral("Image1"), s.backgroundPicture, true);
    setBounds(m_image1, 120, 1560, 6615, 5400);
    m_image1->setCursor(playCursor);
    auto *line1 = new LineControl(c, QStringLiteral("Line1"), 6720, 0, 0, 0, sys::inactiveTitle);
    for (const PlacedPicture &p : s.winPictures)
        m_winPictures << image(c, p.control, p.picture, p.left, p.top);
    if (s.winCaption) {
        const Bounds &b = s.winCaptionBounds;
        m_winLabel = label(c, QStringLiteral("Label1"), *s.winCaption, arial(s.winCaptionFontSize),
                           s.winCaptionColor, s.winCaptionBackColor);
        setBounds(m_winLabel, b.left, b.top, b.width, b.height);
    }
    m_hitMarker = new ImageControl(c, s.hitMarker, s.hitMarkerPicture, s.hitMarkerStretched);
    setBounds(m_hitMarker, 0, 0, s.hitMarkerWidth, s.hitMarkerHeight);
    m_hitMarker->setCursor(playCursor);
    m_picture1 = new PictureBox(c, QStringLiteral("Picture1"), res::picture(s.clickTargetPicture), s.targetBackColor);
    setBounds(m_picture1, 120, 1560, 495, 495);
    m_picture1->setCursor(playCursor);
    m_picture2 = new PictureBox(c, QStringLiteral("Picture2"), res::picture(s.catchTargetPicture), s.targetBackColor);
    setBounds(m_picture2, 120, 1560, 495, 495);
    m_picture2->setCursor(playCursor);
    for (PictureBox *target : {m_picture1, m_picture2}) {
        target->setAccessibleName(QStringLiteral("Ziel"));
        target->setAccessibleDescription(s.objectiveCaption);
    }

    // The buttons at the bottom.
    m_command1 = button(c, QStringLiteral("Command1"), QStringLiteral("&Start"), QStringLiteral("Los geht`s"));
    setBounds(m_command1, 120, s.buttonsTop, 855, 375);
    m_command2 = button(c, QStringLiteral("Command2"), QStringLiteral("&Zurück"), QStringLiteral("Zurück zum Hauptmenü"));
    setBounds(m_command2, 5760, s.buttonsTop, 975, 375);
    m_command3 = button(c, QStringLiteral("Command3"), QStringLiteral("&Start"));
    setBounds(m_command3, 120, s.buttonsTop, 855, 375);

    // The mode chooser.
    m_frame2 = new FrameBox(c, QStringLiteral("Frame2"), QStringLiteral("Wählen sie bitte einen Spielmodus:"),
                            sys::buttonFace, sys::buttonText);
    setBounds(m_frame2, s.chooserLeft, s.chooserTop, 3855, 2055);
    m_klickenLabel = label(m_frame2, s.klickenLabel, QStringLiteral("Klicken"), arial(20.25), sys::buttonText,
                           sys::buttonFace);
    setBounds(m_klickenLabel, 240, 360, 1335, 495);
    m_label4 = label(m_frame2, QStringLiteral("Label4"), QStringLiteral("Fangen"), arial(20.25), sys::buttonText,
                     sys::buttonFace);
    setBounds(m_label4, 2160, 1440, 1455, 495);
    auto *label5 = label(m_frame2, QStringLiteral("Label5"), QStringLiteral("Oder"), arial(14.25),
                         QColor(0x40, 0x40, 0x40), sys::buttonFace);
    setBounds(label5, 1560, 960, 735, 375);
    for (QLabel *choice : {m_klickenLabel, m_label4}) {
        choice->setCursor(playCursor);
        choice->setAccessibleName(choice->text());
    }
    QList<QWidget *> chooserPictures;
    for (const PlacedPicture &p : s.chooserPictures)
        chooserPictures << image(m_frame2, p.control, p.picture, p.left, p.top);
    stack(QList<QWidget *>{m_klickenLabel, m_label4, label5} + chooserPictures);

    // Topmost first, as the design stacks them.
    QList<QWidget *> order{m_frame2, m_command3, m_picture2, m_command1, m_command2, m_picture1,
                           m_text2, m_frame1, m_hitMarker};
    if (m_winLabel)
        order << m_winLabel;
    for (auto it = m_winPictures.crbegin(); it != m_winPictures.crend(); ++it)
        order << *it;
    order << line1 << m_image1 << m_label2 << m_label3;
    stack(order);
}

void ThemeWindow::buildSpeedPanel()
{
    const ThemeSpec &s = m_spec;
    const QColor text = s.panelTextColor;
    m_frame3 = new FrameBox(client(), QStringLiteral("Frame3"), QStringLiteral("Konfiguration"), s.backColor, text);
    setBounds(m_frame3, 0, s.panelRestTop, 6735, 6855);

    auto *heading = label(m_frame3, s.panelHeading,
                          QStringLiteral("Geschwindigkeit des Bildes beim Spiel \"Fangen\":"), arial(11.25, true),
                          text, std::nullopt);
    setBounds(heading, 480, 360, 5415, 255);
    auto *explanation = label(
        m_frame3, s.panelExplanation,
        QStringLiteral("Da es sein kann dass das Bild zu schnell auf dem Bildschirm verläuft, können sie es hier "
                       "richtig einstellen. Drücken sie einfach auf ein Button um zu schauen welche "
                       "Geschwindigkeit für ihren PC bestimmt ist. Es gilt der Wert, den sie als letzten "
                       "gedrückt haben."),
        arial(9), text, std::nullopt, Qt::AlignLeft | Qt::AlignTop, true);
    setBounds(explanation, 360, 840, 5895, 975);
    auto *label9 = label(m_frame3, QStringLiteral("Label9"), QStringLiteral("Geschwindigkeit:"), defaultFont(), text,
                         s.panelSpeedLabelOpaque ? std::optional<QColor>(sys::buttonFace) : std::nullopt);
    setBounds(label9, 3960, 2160, 1335, 255);
    m_label8 = label(m_frame3, QStringLiteral("Label8"), QStringLiteral("4"), arial(20.25), text, std::nullopt);
    setBounds(m_label8, 5280, 2040, 495, 615);
    m_preview = image(m_frame3, s.previewImage, QStringLiteral("testPatternIcon"), 120, 3720);

    const int lefts[] = {480, 1680, 3000, 4320, 5520};
    for (int i = 0; i < 5; ++i) {
        m_speedButtons[i] = button(m_frame3, QStringLiteral("Command%1").arg(4 + i), QStringLiteral("Nr %1").arg(i + 1));
        setBounds(m_speedButtons[i], lefts[i], 5160, 855, 495);
        m_speedButtons[i]->setAccessibleName(QStringLiteral("Geschwindigkeit Nr %1").arg(i + 1));
    }
    m_command9 = button(m_frame3, QStringLiteral("Command9"), QStringLiteral("&OK"));
    setBounds(m_command9, 5640, 6240, 855, 495);
    m_frame3->raise();
}

void ThemeWindow::connectHandlers()
{
    for (int i = 0; i < 4; ++i) {
        const int intervals[] = {900, 700, 600, 500};
        m_timers[i] = addTimer(QStringLiteral("Timer%1").arg(i + 1), intervals[i]);
        connect(m_timers[i], &Timer::tick, this, [this, i] { levelTick(i + 1); });
    }
    m_timer5 = m_timers[4] = addTimer(QStringLiteral("Timer5"), 15);
    connect(m_timer5, &Timer::tick, this, &ThemeWindow::timer5Tick);
    m_timer6 = m_timers[5] = addTimer(QStringLiteral("Timer6"), 0);
    connect(m_timer6, &Timer::tick, this, &ThemeWindow::timer6Tick);

    onClick(m_klickenLabel, [this] { klickenLabelClick(); });
    onClick(m_label4, [this] { label4Click(); });
    onClick(m_picture1, [this] { picture1Click(); });
    onClick(m_picture2, [this] { picture2Click(); });
    connect(m_text2, &QLineEdit::textChanged, this, &ThemeWindow::text2Change);
    connect(m_command1, &QPushButton::clicked, this, &ThemeWindow::command1Click);
    connect(m_command2, &QPushButton::clicked, this, &ThemeWindow::command2Click);
    connect(m_command3, &QPushButton::clicked, this, &ThemeWindow::command3Click);
    for (int i = 0; i < 5; ++i)
        connect(m_speedButtons[i], &QPushButton::clicked, this, [this, i] { speedButtonClick(i + 1); });
    connect(m_command9, &QPushButton::clicked, this, &ThemeWindow::command9Click);

    connect(m_neu, &QAction::triggered, this, &ThemeWindow::neuClick);
    connect(m_regeln, &QAction::triggered, this, &ThemeWindow::regelnClick);
    connect(m_infos, &QAction::triggered, this, &ThemeWindow::infosClick);
    connect(m_ende, &QAction::triggered, this, &ThemeWindow::endeClick);
    for (int i = 0; i < 4; ++i)
        connect(m_difficulties[i], &QAction::triggered, this,
                [this, i] { difficultyClick(static_cast<Difficulty>(i)); });
    connect(m_klicken, &QAction::triggered, this, &ThemeWindow::klickenClick);
    connect(m_fangen, &QAction::triggered, this, &ThemeWindow::fangenClick);
    connect(m_konfiguration, &QAction::triggered, this, &ThemeWindow::konfigurationClick);
}

// The load step: the window as the player first sees it.
void ThemeWindow::load()
{
    m_command1->setEnabled(false);
    m_command2->setEnabled(false);
    m_command3->setEnabled(false);
    m_command3->hide();
    setMenusEnabled(false);
    for (int level = 1; level <= 5; ++level)
        m_timers[level - 1]->setEnabled(false);
    for (PictureBox *target : {m_picture1, m_picture2}) {
        setSize(target, 495, 495);
        target->hide();
    }
    m_image1->show();
    for (ImageControl *w : std::as_const(m_winPictures))
        w->hide();
    m_hitMarker->hide();
    if (m_winLabel)
        m_winLabel->hide();
    m_frame3->hide();
    const int intervals[] = {900, 700, 600, 500, 15};
    for (int i = 0; i < 5; ++i)
        m_timers[i]->setInterval(intervals[i]);
    m_difficulties[1]->setChecked(true);
    m_preview->setCursor(Qt::ArrowCursor);
    m_text2->setEnabled(false);
}

void ThemeWindow::setMenusEnabled(bool on)
{
    for (QAction *a : {m_neu, m_modus, m_schwierigkeit, m_konfiguration})
        a->setEnabled(on);
}

// The mode chooser: "Klicken" picks the first mode and unlocks the window.
void ThemeWindow::klickenLabelClick()
{
    m_klicken->setChecked(true);
    m_fangen->setChecked(false);
    m_frame2->hide();
    m_command1->setEnabled(true);
    m_command2->setEnabled(true);
    m_command3->setEnabled(true);
    m_command3->hide();
    setMenusEnabled(true);
}

// The mode chooser: "Fangen" picks the first mode and unlocks the window.
void ThemeWindow::label4Click()
{
    m_frame2->hide();
    m_klicken->setChecked(false);
    m_fangen->setChecked(true);
    m_command1->hide();
    m_command2->setEnabled(true);
    m_command3->setEnabled(true);
    m_command3->show();
    setMenusEnabled(true);
}

// Back to the very same main menu; this window is gone for good.
void ThemeWindow::command2Click()
{
    Windows::open(QStringLiteral("Hauptmenü"));
    Windows::close(m_spec.name);
}

// The close box does what the back button does, so no invisible game is left.
void ThemeWindow::frameClosed()
{
    command2Click();
}

void ThemeWindow::endeClick()
{
    Windows::close(m_spec.name);
    Windows::open(QStringLiteral("Ende1"));
}

void ThemeWindow::regelnClick()
{
    Windows::open(QStringLiteral("Regel"));
}

void ThemeWindow::infosClick()
{
    Windows::open(QStringLiteral("info"));
}
