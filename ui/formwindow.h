// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The top-level windows of the game: their frame kinds, their client area in
// twips, their timers and message boxes, and the clicks they take.
#pragma once

#include <QAbstractButton>
#include <QMainWindow>

#include <functional>

class QAction;

namespace platform {
class Timer;
} // namespace platform

namespace ui {

// The five frame kinds of the game's windows, one window flag set each: the
// two sizable kinds differ in the minimise box; of the fixed ones, the dialog
// has a title bar, the dialog without title bar a border we draw ourselves
// and the keyboard focus, and the window without frame neither.
enum class FrameKind {
    Sizable, // close and minimise boxes, no maximise box (menu, themes)
    SizableDialog, // close box only ("Regel")
    FixedDialog, // fixed size, close box only ("info")
    FixedDialogNoTitle, // fixed size, a dialog border without title bar ("Start")
    None, // no frame at all ("Ende1")
};

// Where a window first shows: its frame (of the size given) centred on the
// screen's available area and kept inside it; where the frame is larger
// than the area, its top-left corner on the area. The frame's top-left
// corner is returned.
QPoint centredPlace(const QRect &available, const QSize &frame);

// What the design gives a window, field by field, as a window's constructor
// spells it out: { .name = ..., .frame = FrameKind::Sizable, ... }.
struct FormDesign
{
    QString name; // the window name, by which the window rules know it: its objectName
    QString caption; // the title bar's text
    FrameKind frame = FrameKind::Sizable;
    bool inTaskbar = true; // whether the task bar lists the window
    int clientWidth = 0; // the client area, in twips
    int clientHeight = 0;
    QColor back; // the client area's colour
};

// A top-level window of the game, made to its design, with an optional icon.
// It is centred on the screen at its first showing. Closing it through its
// frame asks the window rules to close it.
class FormWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit FormWindow(const FormDesign &design);

    QWidget *client() const { return m_client; }
    // Client size in twips.
    QSize clientTwips() const { return m_clientTwips; }

    // Shows the window; centres it the first time.
    void showWindow();

    // A timer of this window, stopped, with the interval given.
    platform::Timer *addTimer(const QString &name, int interval);

    // A message box of this window (see Platform::message). False if the
    // window was closed while the box was open: the handler that opened it
    // stops there.
    bool message(const QString &text);

    // Takes the window out of existence, by the window rules: its timers
    // never tick again, it is hidden at once, and it is deleted once the
    // current event is over and no message box of it is open any more.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    // The player asked to close the window through its frame; the window
    // rules close it.
    void closeRequested();

protected:
    // Connects a click of a button or of a clickable label or picture, or
    // the choice of a menu item, to its handler. The handler runs only if
    // the player can reach the control at that moment (see reachable()),
    // whatever the click came from: the mouse, a key or a screen reader. A
    // menu item refused keeps its check mark.
    void onClick(QAbstractButton *button, std::function<void()> handler);
    void onClick(QWidget *clickable, std::function<void()> handler);
    void onChoose(QAction *item, std::function<void()> handler);

    // The player closed the window through its frame. By the window rules
    // that closes it (closeRequested()); a window may do more.
    virtual void frameClosed();
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // A control that loses the keyboard focus because it is disabled (a
    // Start button that disables itself) or hidden (a choice of the mode
    // chooser, the speed panel's OK) hands it to the window, not on to the
    // next control: no stray key acts on a control the player did not
    // choose. Tab then starts again at the first control.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_client;
    FrameKind m_kind;
    QSize m_clientTwips;
    bool m_shown = false;
    bool m_disposed = false;
};

} // namespace ui
