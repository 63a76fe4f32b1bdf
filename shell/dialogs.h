// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The rules dialog "Regel" and the info dialog "info". Both are modeless,
// hold no state and only close themselves: "Regel" by its "&OK", "info" by
// "cmdOK", which is its default and its cancel button (Enter and Esc).
// Each takes the keyboard when it opens, its OK button holding the focus.
#pragma once

#include "ui/formwindow.h"

#include <QList>

class QPushButton;

namespace shell {

// What the two dialogs share: the OK button that closes the dialog, the keys
// that press it, and the keyboard the dialog takes when it opens.
class OkDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    void closeDialog(); // the OK button

protected:
    using FormWindow::FormWindow;
    // Makes ok the button that closes the dialog and gives it the focus;
    // the keys given press it wherever the focus is.
    void setOkButton(QPushButton *ok, const QList<int> &keys);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_ok = nullptr;
    QList<int> m_okKeys;
};

class RulesDialog : public OkDialog
{
    Q_OBJECT
public:
    RulesDialog();
};

class InfoDialog : public OkDialog
{
    Q_OBJECT
public:
    InfoDialog();
};

} // namespace shell
