// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/clicks.h"

#include "platform/platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace ui {

bool reachable(const QWidget *control)
{
    return !platform().messageOpen() && control->isVisible() && control->isEnabled();
}

bool reachable(const QAction *item)
{
    if (platform().messageOpen() || !item->isEnabled())
        return false;
    for (QObject *o : item->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(o))
            return reachable(menu->menuAction());
        if (auto *bar = qobject_cast<QMenuBar *>(o))
            return bar->window()->isVisible();
    }
    return false;
}

namespace {

// A picture or label the player clicks is a button to a screen reader, and
// the reader's "press" clicks it.
class ClickableAccessible : public QAccessibleWidget
{
public:
    ClickableAccessible(QWidget *w, Clicks *clicks)
        : QAccessibleWidget(w, QAccessible::Button)
        , m_clicks(clicks)
    { }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && m_clicks)
            emit m_clicks->clicked();
    }

private:
    QPointer<Clicks> m_clicks;
};

Clicks *clicksOf(QObject *object)
{
    return object->findChild<Clicks *>(QString(), Qt::FindDirectChildrenOnly);
}

QAccessibleInterface *clickableFactory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    Clicks *clicks = w ? clicksOf(w) : nullptr;
    return clicks ? new ClickableAccessible(w, clicks) : nullptr;
}

} // namespace

Clicks::Clicks(QWidget *control)
    : QObject(control)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(clickableFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    control->installEventFilter(this);
    // A screen reader may have asked for the control while it was being
    // built; drop what it got then, so that it asks again and gets a button.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (iface && iface->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

bool Clicks::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = static_cast<QWidget *>(watched);
    if (m_focusMark) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            m_focusMark->setVisible(w->hasFocus());
            m_focusMark->raise();
            break;
        case QEvent::Resize:
            m_focusMark->setGeometry(w->rect());
            break;
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // One click a press, however long the key is held.
                if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                    emit clicked();
                return true;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        m_pressed = me->button() == Qt::LeftButton;
        return m_pressed;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        const bool click = m_pressed && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
        m_pressed = false;
        if (click)
            emit clicked();
        return click;
    }
    return false;
}

namespace {

// The style's focus rectangle (PE_FrameFocusRect) of a control that has the keyboard focus, drawn over
// the control by a child that takes no mouse.
class FocusMark : public QWidget
{
public:
    explicit FocusMark(QWidget *control)
        : QWidget(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
};

} // namespace

void Clicks::takeKeys()
{
    auto *control = static_cast<QWidget *>(parent());
    control->setFocusPolicy(Qt::StrongFocus);
    if (!m_focusMark)
        m_focusMark = new FocusMark(control);
}

Clicks *clicks(QWidget *control)
{
    Clicks *c = clicksOf(control);
    return c ? c : new Clicks(control);
}

} // namespace ui
