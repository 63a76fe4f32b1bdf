// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/look.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace ui {

QFont arial(double points, FontStyle style)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    f.setBold(style == FontStyle::Bold);
    f.setItalic(style == FontStyle::Italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont defaultFont()
{
    return arial(8.25);
}

namespace {

// Fusion, with the disabled text of the classic scheme (grey, embossed by a
// white copy one pixel below and to the right) and its plain dialog buttons.
class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
        const QString &text, QPalette::ColorRole textRole) const override
    {
        if (!enabled && !text.isEmpty()) {
            const QPen pen = painter->pen();
            painter->setPen(palette.color(QPalette::Disabled, QPalette::Light));
            painter->drawText(rect.translated(1, 1), flags, text);
            painter->setPen(pen);
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }
    // Every checkable menu item of the game belongs to a group of which
    // exactly one is chosen (the difficulties, the modes): as in classic
    // menus, only the chosen item shows a mark, and the others no empty box
    // that would suggest several could be chosen at once.
    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
                item && item->checkType == QStyleOptionMenuItem::NonExclusive) {
                QStyleOptionMenuItem exclusive(*item);
                exclusive.checkType = QStyleOptionMenuItem::Exclusive;
                QProxyStyle::drawControl(element, &exclusive, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // A message box's OK carries no icon, as in the classic scheme, whatever
    // the desktop's theme would put on dialog buttons.
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void applyLook()
{
    QApplication::setStyle(new ClassicStyle);
    QPalette pal(sys::buttonFace);
    pal.setColor(QPalette::ButtonText, sys::buttonText);
    pal.setColor(QPalette::WindowText, sys::buttonText);
    pal.setColor(QPalette::ToolTipBase, sys::toolTipBack);
    pal.setColor(QPalette::ToolTipText, sys::buttonText);
    for (QPalette::ColorRole role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
        pal.setColor(QPalette::Disabled, role, sys::grayText);
    pal.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
    QApplication::setPalette(pal);
    QApplication::setFont(defaultFont());
}

} // namespace ui
