// The rules dialog "Regel" and the info dialog "info". Both are modeless,
// hold no state and only close themselves: "Regel" by its "&OK", "info" by
// "cmdOK", which is its default and its cancel button (Enter and Esc).
#pragma once

#include "shell/controls.h"

class RulesDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    RulesDialog();

    void command1Click();
};

class InfoDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    InfoDialog();

    void cmdOKClick();

protected:
    // Enter presses the default button and Esc the cancel button, wherever
    // the focus is; both are cmdOK.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_cmdOK;
};
