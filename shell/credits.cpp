#include "shell/credits.h"

CreditsWindow::CreditsWindow()
    : FormWindow(QStringLiteral("Ende1"), QString(), ui::FrameKind::None, false, 4785, 2655, QColor(0, 0, 255))
{
}
