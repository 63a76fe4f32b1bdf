// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The small widget kit every window of Wuppdix is built from: places and
// sizes in twips (15 twips are one logical pixel), fonts by point size,
// the system colours, labels, picture boxes, image controls, frames, lines,
// the sound object and the window frame kinds.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>

#include <functional>
#include <optional>

class Timer;

namespace ui {

inline constexpr int twipsPerPixel = 15;

// Twips to logical pixels, to the nearest pixel.
int px(int twips);

// A control's place and size in twips. They are kept exactly on the control
// (the game steps and compares them in twips) and shown at the nearest pixel.
void setBounds(QWidget *w, int left, int top, int width, int height);
void setLeft(QWidget *w, int left);
void setTop(QWidget *w, int top);
void setSize(QWidget *w, int width, int height);
int left(const QWidget *w);
int top(const QWidget *w);
int width(const QWidget *w);
int height(const QWidget *w);

// "Arial" at a point size, set as a pixel size (points × 4/3) so the layout
// holds at any X server DPI. fontconfig resolves Arial to Liberation Sans.
QFont arial(double points, bool bold = false, bool italic = false);
// The windows' default font, the classic 8.25 pt dialog font.
QFont defaultFont();

// The system colours the design names by role.
namespace sys {
inline const QColor buttonFace{0xC0, 0xC0, 0xC0};
inline const QColor buttonText{0x00, 0x00, 0x00};
inline const QColor toolTipBack{0xFF, 0xFF, 0xE1};
inline const QColor activeBorder{0xC0, 0xC0, 0xC0};
inline const QColor inactiveTitle{0x80, 0x80, 0x80};
} // namespace sys

// The program's look: the Fusion style in the classic system colours and
// the default font, the same on every desktop.
void applyLook();

// Runs fn when the control is clicked with the left button (pressed and
// released over it).
void onClick(QWidget *w, std::function<void()> fn);

// A label: opaque (filled with back) or transparent (back = nullopt). Its
// text wraps at word boundaries when it does not fit the label's width.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font,
              const QColor &textColor, std::optional<QColor> back,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, bool wrap = true);

// A push button with an access key ("&Start") and an optional tool tip.
QPushButton *button(QWidget *parent, const QString &name, const QString &text,
                    const QString &toolTip = {});

// A single-line text field; the game's counters are hidden ones.
QLineEdit *textField(QWidget *parent, const QString &name, const QString &text);

// Raises a decimal counter by one: reads the text as a number, adds 1 and
// writes the sum back, which runs the field's change handler at once.
void raiseCounter(QLineEdit *counter);

// A borderless picture box: the picture unscaled from the top-left corner,
// the rest of the box in the back colour, the picture cut off if the box
// is smaller.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(QWidget *parent, const QString &name, const QPixmap &picture, const QColor &back);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    QColor m_back;
};

// An image control: its picture at natural size (the control takes the
// picture's size) or stretched to the control. Transparent parts of an icon
// show what lies behind.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    // The picture of a resource, decoded when it is first needed: a control
    // that is hidden when its window first shows costs no decoding then.
    ImageControl(QWidget *parent, const QString &name, const QString &resource, bool stretch);
    bool isStretched() const { return m_stretch; }
    // The picture as the control paints it: stretched over the control where
    // it stretches, and sharper on a high-density screen.
    QPixmap picture() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_resource;
    bool m_stretch;
};

// An image control showing a picture of the resources at its own size, its
// top-left corner at (left, top) in twips, with an optional tool tip. The
// picture is decoded when the control is first painted.
ImageControl *image(QWidget *parent, const QString &name, const QString &picture, int left, int top,
                    const QString &toolTip = {});

// A frame: an etched box with its caption at the top left, filled with its
// back colour; its controls are placed relative to its top-left corner.
class FrameBox : public QWidget
{
    Q_OBJECT
public:
    FrameBox(QWidget *parent, const QString &name, const QString &caption, const QColor &back,
             const QColor &captionColor);
    QString caption() const { return m_caption; }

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
    LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2,
                const QColor &color, int pixelWidth = 1);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
    int m_pixelWidth;
};

// The sound object: shows the loudspeaker, ignores the mouse, and plays one
// embedded sound from its start.
class SoundObject : public QWidget
{
    Q_OBJECT
public:
    SoundObject(QWidget *parent, const QString &name, const QString &sound);
    void play();
    QString sound() const { return m_sound; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_sound;
};

// The four frame kinds of the game's windows.
enum class FrameKind {
    Sizable,            // close and minimise boxes, no maximise box
    SizableDialog,      // close box only
    FixedDialog,        // fixed size, close box only
    FixedDialogNoTitle, // fixed size, a dialog border without title bar
    None,               // no frame at all
};

// A top-level window of the game: a client area of a given size in twips and
// colour, a frame kind, a caption and an optional icon. Its objectName is its
// window name. It is centred on the screen at its first showing. Closing it
// through its frame closes it by the window rules.
class FormWindow : public QMainWindow
{
    Q_OBJECT
public:
    FormWindow(const QString &name, const QString &caption, FrameKind kind, bool inTaskbar,
               int clientWidth, int clientHeight, const QColor &back);

    QWidget *client() const { return m_client; }
    FrameKind frameKind() const { return m_kind; }
    // Client size in twips.
    QSize clientTwips() const { return m_clientTwips; }

    // Shows the window; centres it the first time.
    void showWindow();

    // A timer of this window, stopped, with the interval given.
    Timer *addTimer(const QString &name, int interval);

protected:
    // The player closed the window through its frame. By the window rules
    // that closes it; a window may do more.
    virtual void frameClosed();
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_client;
    FrameKind m_kind;
    QSize m_clientTwips;
    bool m_shown = false;
};

// Stacks controls so that the first in the list lies on top.
void stack(const QList<QWidget *> &topmostFirst);

} // namespace ui
