// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/dialogs.h"

#include "resources/resources.h"
#include "shell/windows.h"
#include "ui/controls.h"

#include <QKeyEvent>

namespace shell {

using namespace ui;

namespace {

// A transparent label in black whose text wraps at word boundaries.
QLabel *makeTextLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font, int left, int top,
    int width, int height)
{
    QLabel *l = makeLabel(parent, name, text, font, sys::buttonText, transparent);
    setBounds(l, left, top, width, height);
    return l;
}

} // namespace

void OkDialog::setOkButton(QPushButton *ok, const QList<int> &keys)
{
    m_ok = ok;
    m_okKeys = keys;
    onClick(ok, [this] { closeDialog(); });
    ok->setFocus();
}

void OkDialog::closeDialog()
{
    Windows::close(objectName());
}

void OkDialog::showEvent(QShowEvent *event)
{
    FormWindow::showEvent(event);
    // The dialog asks for the keyboard. Window managers give it to a new
    // normal window anyway, but many leave a new utility window (our "info",
    // kept out of the task bar) inactive, and the keys would go on to the
    // window behind it.
    activateWindow();
}

void OkDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_ok && m_okKeys.contains(event->key()))
        m_ok->click();
    else
        FormWindow::keyPressEvent(event);
}

RulesDialog::RulesDialog()
    : OkDialog({ .name = Windows::Name("Regel").toString(),
        .caption = QStringLiteral("Regeln"),
        .frame = FrameKind::SizableDialog,
        .inTaskbar = true,
        .clientWidth = 4995,
        .clientHeight = 3870,
        .back = QColor(0, 255, 0) })
{
    setWindowIcon(ui::icon("arrowIcon"));
    QWidget *c = client();
    const QFont keyword = arial(9.75, FontStyle::Bold);

    auto *ok = makeButton(c, QStringLiteral("Command1"), QStringLiteral("&OK"));
    setBounds(ok, 3720, 3360, 1095, 375);
    const res::Name hole = "holeOnGreen";
    const QList<QWidget *> holes { makeImage(c, QStringLiteral("Image4"), hole, 120, 120),
        makeImage(c, QStringLiteral("Image3"), hole, 360, 2280),
        makeImage(c, QStringLiteral("Image2"), hole, 2520, 3360),
        makeImage(c, QStringLiteral("Image1"), hole, 4320, 720) };
    // Three full lines high (585 twips) rather than 495: in our dialog font
    // the sentence breaks into three lines, and the third, with its
    // descenders, lies clear of Image2 and Command1.
    auto *presetText = makeTextLabel(c, QStringLiteral("Label7"),
        QStringLiteral("Zu Beginn des Spiels starten sie immer im mittleren Schwierigkeitsgrad."), defaultFont(), 960,
        2880, 2775, 585);
    auto *presetHeading = makeTextLabel(c, QStringLiteral("Label6"), QStringLiteral("Vorein- stellung"),
        arial(9, FontStyle::Bold), 120, 2880, 855, 495);
    auto *rulesHeading
        = makeTextLabel(c, QStringLiteral("Label5"), QStringLiteral("Regeln"), keyword, 120, 1800, 735, 375);
    auto *rulesText = makeTextLabel(c, QStringLiteral("Label4"),
        QStringLiteral("Es gibt insgesamt 4 Level, um in die nächste Level zu gelangen, muss man alle "
                       "10 Bilder, die auf dem Bildschirm erscheinen anklicken. Schafft man dies "
                       "nicht, so können sie einen neuen Versuch starten. Viel Spass!!!"),
        defaultFont(), 960, 1800, 3855, 1095);
    auto *goalHeading
        = makeTextLabel(c, QStringLiteral("Label3"), QStringLiteral("Ziel"), keyword, 240, 1320, 495, 375);
    auto *goalText = makeTextLabel(c, QStringLiteral("Label2"),
        QStringLiteral("Bei diesem Spiel ist es das Ziel die Bilder die auf dem Bildschirm "
                       "Auftauchen zu treffen."),
        defaultFont(), 960, 1320, 3495, 495);
    auto *title = makeTextLabel(c, QStringLiteral("Label1"), QStringLiteral("Regeln"), arial(48), 720, 120, 3135, 1215);
    stack(QList<QWidget *> { ok } + holes
        + QList<QWidget *> { presetText, presetHeading, rulesHeading, rulesText, goalHeading, goalText, title });

    // Esc presses OK, as in the info dialog.
    setOkButton(ok, { Qt::Key_Escape });
}

InfoDialog::InfoDialog()
    : OkDialog({ .name = Windows::Name("info").toString(),
        .caption = QStringLiteral("Info"),
        .frame = FrameKind::FixedDialog,
        .inTaskbar = false,
        .clientWidth = 3945,
        .clientHeight = 2145,
        .back = Qt::white })
{
    setWindowIcon(ui::icon("infoIcon"));
    QWidget *c = client();

    // Made in the tab order; only the OK button takes the focus.
    auto *ok = makeButton(c, QStringLiteral("cmdOK"), QStringLiteral("&OK"), QStringLiteral("Zurück zum Spiel"));
    ok->setFont(arial(8.25));
    ok->setDefault(true);
    setBounds(ok, 2880, 1680, 900, 345);
    auto *description = makeTextLabel(c, QStringLiteral("lblDescription"), QStringLiteral("Ein Spiel der Wuppdixer"),
        arial(8.25), 120, 1080, 2565, 450);
    auto *title = makeTextLabel(
        c, QStringLiteral("lblTitle"), QStringLiteral("Wuppdix"), arial(15.75, FontStyle::Italic), 120, 120, 1965, 345);
    auto *version
        = makeTextLabel(c, QStringLiteral("Label1"), QStringLiteral("Version 1.0"), arial(8.25), 120, 480, 975, 255);
    auto *freeware = makeTextLabel(c, QStringLiteral("Label2"), QStringLiteral("Dieses Spiel ist FREEWARE"),
        arial(9.75, FontStyle::Bold), 120, 1680, 2655, 255);
    auto *hole = makeImage(c, QStringLiteral("Image2"), "holeOnWhite", 1320, 600);
    auto *logo = new ImageControl(c, QStringLiteral("Image1"), "titleLogoShot", ImageFit::Stretched);
    setBounds(logo, 2040, 0, 1815, 1095);
    // The engraved separator: a grey line over a white one twice as thick,
    // the two elements of the line array Line1.
    auto *separatorShade
        = new LineControl(c, QStringLiteral("Line1_1"), 90, 1560, 3840, 1560, QColor(128, 128, 128), 1);
    auto *separatorLight = new LineControl(c, QStringLiteral("Line1_0"), 3840, 1560, 0, 1560, Qt::white, 2);
    stack({ ok, hole, freeware, logo, version, separatorShade, description, title, separatorLight });

    // Enter presses the default button and Esc the cancel button, wherever
    // the focus is; both are the OK button.
    setOkButton(ok, { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape });
}

} // namespace shell
