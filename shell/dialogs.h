// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The rules dialog "Regel" and the info dialog "info". Both are modeless,
// hold no state and only close themselves: "Regel" by its "&OK", "info" by
// "cmdOK", which is its default and its cancel button (Enter and Esc).
// Each takes the keyboard when it opens, its OK button holding the focus.
#pragma once

#include "ui/formwindow.h"

class QPushButton;

class RulesDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    RulesDialog();

    void command1Click();

protected:
    void showEvent(QShowEvent *event) override;
    // Esc presses OK, as in the info dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_command1;
};

class InfoDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    InfoDialog();

    void cmdOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Enter presses the default button and Esc the cancel button, wherever
    // the focus is; both are cmdOK.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_cmdOK;
};
