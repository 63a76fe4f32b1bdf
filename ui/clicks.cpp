#include "ui/clicks.h"

#include "platform/platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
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
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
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
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        m_pressed = me->button() == Qt::LeftButton;
        return m_pressed;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        const bool click =
            m_pressed && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
        m_pressed = false;
        if (click)
            emit clicked();
        return click;
    }
    return false;
}

Clicks *clicks(QWidget *control)
{
    Clicks *c = clicksOf(control);
    return c ? c : new Clicks(control);
}

} // namespace ui
