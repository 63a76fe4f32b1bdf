#include "ui/look.h"

#include <QApplication>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>

#include <cmath>

namespace ui {

QFont arial(double points, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont defaultFont()
{
    return arial(8.25);
}

void applyLook()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The style draws its bevels and frames anew at each paint: Qt's pixmap
    // cache, where it would keep them, runs a flush timer that wakes an idle
    // window every half minute for as long as it holds anything.
    QPixmapCache::setCacheLimit(0);
    QPalette pal(sys::buttonFace);
    pal.setColor(QPalette::ButtonText, sys::buttonText);
    pal.setColor(QPalette::WindowText, sys::buttonText);
    pal.setColor(QPalette::ToolTipBase, sys::toolTipBack);
    pal.setColor(QPalette::ToolTipText, sys::buttonText);
    QApplication::setPalette(pal);
    QApplication::setFont(defaultFont());
}

} // namespace ui
