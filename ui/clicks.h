// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Clicks that only the player can make: what the player can reach, and the
// click of a label or picture.
#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace ui {

// Whether the player can reach a control now: no message box is open (one
// takes all input while it is), and the control is shown and enabled. A
// menu item is reachable when it and every menu above it are enabled and
// its window is shown.
bool reachable(const QWidget *control);
bool reachable(const QAction *item);

// What a screen reader gets: clickable labels and pictures are buttons, and
// the press of one, or of a menu item, is queued and answered at once; the
// click or choice then runs as the player's own would. Installed with the
// first clickable control or menu item.
void installAccessibility();

// Every press, release and move goes to the control drawn under the
// pointer, to the device pixel, at any device pixel ratio: Qt rounds the
// pointer's place to the nearest logical pixel, which at a ratio above 1 can
// be the one beside the control drawn there. Installed with the first window
// or clickable control.
void installExactPointer();

// What makes a label or picture clickable: clicked() is emitted when the
// left button is pressed and released over it, or when a screen reader,
// to which the control is a push button, presses it.
class Clicks : public QObject
{
    Q_OBJECT
public:
    explicit Clicks(QWidget *control);

    // The keyboard reaches the control too: it takes the focus by Tab,
    // shows a thin focus rectangle while the keyboard put the focus there,
    // and Space or Enter click it.
    void takeKeys();

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
    QWidget *m_focusMark = nullptr;
};

// The control's Clicks, made on first use.
Clicks *clicks(QWidget *control);

} // namespace ui
