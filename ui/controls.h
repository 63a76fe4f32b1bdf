// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The controls every window of Wuppdix is built from: labels, buttons,
// text fields, picture boxes, image controls, frames, lines and the sound
// object, each named by its design name and placed in twips.
#pragma once

#include "resources/resources.h"
#include "ui/look.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

#include <optional>

namespace ui {

// The back colour of a transparent label: none.
inline constexpr std::nullopt_t transparent = std::nullopt;

// A label: opaque (filled with back) or transparent (back = transparent). Its
// text wraps at word boundaries when it does not fit the label's width.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font, const QColor &textColor,
    std::optional<QColor> back, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

// A push button with an access key ("&Start") and an optional tool tip.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &toolTip = {});

// A single-line text field. The game keeps its counters in them: the hit
// counter shows, the tick counters of the levels and the splash's and the
// credits' counters are hidden.
QLineEdit *makeTextField(QWidget *parent, const QString &name, const QString &text);

// A counter is a text field holding a whole number as decimal text ("-2",
// "0", "22"); the game's steps test either its text or its value.

// Whether the counter's text is the decimal text of n: a text compare, so
// "010" or " 10" does not read 10.
bool counterReads(const QLineEdit *counter, qint64 n);

// The counter's text read as a number; 0 for a text that is none.
qint64 counterValue(const QLineEdit *counter);

// Raises a decimal counter by one: reads the text as a number, adds 1 and
// writes the sum back, which runs the field's change handler at once.
void raiseCounter(QLineEdit *counter);

// A borderless picture box: the picture unscaled from the top-left corner,
// the rest of the box in the back colour, the picture cut off if the box
// is smaller. On a high-density screen it is the picture's sharper drawing.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(QWidget *parent, const QString &name, res::Name picture, const QColor &back);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    res::Name m_picture;
    QColor m_back;
};

// How an image control shows its picture: at the picture's own size (the
// control is given that size) or stretched over the control.
enum class ImageFit { NaturalSize, Stretched };

// An image control: its picture at natural size or stretched to the control.
// Transparent parts of an icon show what lies behind.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    // The picture of a resource, decoded when it is first needed: a control
    // that is hidden when its window first shows costs no decoding then.
    ImageControl(QWidget *parent, const QString &name, res::Name resource, ImageFit fit);
    bool isStretched() const { return m_stretch; }
    // The picture as the control paints it: stretched over the control where
    // it stretches, and sharper on a high-density screen.
    QPixmap picture() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    res::Name m_resource;
    bool m_stretch;
};

// An image control showing a picture of the resources at its own size, its
// top-left corner at (left, top) in twips, with an optional tool tip. The
// picture is decoded when the control is first painted.
ImageControl *makeImage(
    QWidget *parent, const QString &name, res::Name picture, int left, int top, const QString &toolTip = {});

// A frame: an etched box with its caption at the top left, filled with its
// back colour; its controls are placed relative to its top-left corner.
class FrameBox : public QWidget
{
    Q_OBJECT
public:
    FrameBox(
        QWidget *parent, const QString &name, const QString &caption, const QColor &back, const QColor &captionColor);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    QColor m_back;
    QColor m_captionColor;
};

// A straight line of a given colour and pixel width, from (x1, y1) to (x2, y2) in twips.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    LineControl(
        QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, const QColor &color, int pixelWidth = 1);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

// The sound object: shows the loudspeaker, ignores the mouse, and plays one
// embedded sound from its start.
class SoundObject : public QWidget
{
    Q_OBJECT
public:
    SoundObject(QWidget *parent, const QString &name, res::Name sound);
    void play();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    res::Name m_sound;
};

// A menu (of the menu bar, or a submenu) and an item of a menu, each named
// by its design name; a menu's own item in the menu above it carries the
// menu's name too.
QMenu *makeMenu(QWidget *parent, const QString &name, const QString &caption);
QAction *makeMenuItem(QMenu *menu, const QString &name, const QString &caption);

// A window icon or a mouse cursor from the resources (see res::icon and
// res::cursor), by a name checked when the program is built.
QIcon icon(res::Name name);
QCursor cursor(res::Name name);

// Stacks controls so that the first in the list lies on top.
void stack(const QList<QWidget *> &topmostFirst);

} // namespace ui
