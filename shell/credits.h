// The credits screen "Ende1": the credit line slides up and the process ends.
#pragma once

#include "shell/controls.h"

class CreditsWindow : public ui::FormWindow
{
    Q_OBJECT
public:
    CreditsWindow();
};
