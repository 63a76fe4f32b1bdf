// The rules dialog "Regel" and the info dialog "info".
#pragma once

#include "shell/controls.h"

class RulesDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    RulesDialog();
};

class InfoDialog : public ui::FormWindow
{
    Q_OBJECT
public:
    InfoDialog();
};
