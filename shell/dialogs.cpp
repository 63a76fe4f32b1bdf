#include "shell/dialogs.h"

RulesDialog::RulesDialog()
    : FormWindow(QStringLiteral("Regel"), QStringLiteral("Regeln"), ui::FrameKind::SizableDialog, true, 4995, 3870,
                 QColor(0, 255, 0))
{
}

InfoDialog::InfoDialog()
    : FormWindow(QStringLiteral("info"), QStringLiteral("Info"), ui::FrameKind::FixedDialog, false, 3945, 2145,
                 Qt::white)
{
}
