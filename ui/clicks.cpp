// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/clicks.h"

#include "platform/platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qeventpoint_p.h>

#include <cmath>

namespace ui {

bool reachable(const QWidget *control)
{
    return !platform::current().messageOpen() && control->isVisible() && control->isEnabled();
}

bool reachable(const QAction *item)
{
    if (platform::current().messageOpen() || !item->isEnabled())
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
    // The press is queued and the reader gets its answer at once: the click
    // runs afterwards, as a mouse click would, and may open a message box
    // without keeping the reader waiting until it is closed.
    void doAction(const QString &action) override
    {
        if (action != pressAction() || !m_clicks)
            return;
        platform::current().post([clicks = m_clicks] {
            if (clicks)
                emit clicks->clicked();
        });
    }

private:
    QPointer<Clicks> m_clicks;
};

Clicks *clicksOf(QObject *object)
{
    return object->findChild<Clicks *>(QString(), Qt::FindDirectChildrenOnly);
}

// A menu item to a screen reader, as Qt's own, but for its press: that
// queues the choice and answers the reader at once. The choice then runs as
// the player's own would, through the window's gate; a choice that opens a
// message box does not keep the reader waiting until the box is closed.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemAccessible(QWidget *owner, QAction *item)
        : m_owner(owner)
        , m_item(item)
    { }

    bool isValid() const override { return m_owner && m_item; }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_item->menu() ? QAccessible::queryAccessibleInterface(m_item->menu()) : nullptr;
    }
    int childCount() const override { return m_item->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_item->menu() && child->object() == m_item->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = m_item->text();
            // The access key's "&" is no part of the name; "&&" is one "&".
            for (qsizetype i = 0; i < name.size(); ++i)
                if (name.at(i) == u'&')
                    name.remove(i, 1);
            return name;
        }
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(m_item->text()).toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        QRect r;
        if (auto *bar = qobject_cast<QMenuBar *>(m_owner))
            r = bar->actionGeometry(m_item);
        else if (auto *menu = qobject_cast<QMenu *>(m_owner))
            r = menu->actionGeometry(m_item);
        return r.isValid() ? QRect(m_owner->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }
    QAccessible::Role role() const override
    {
        return m_item->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_owner->isVisible() || !m_item->isVisible() || !m_owner->actions().contains(m_item))
            s.invisible = true;
        const auto *bar = qobject_cast<QMenuBar *>(m_owner);
        const auto *menu = qobject_cast<QMenu *>(m_owner);
        if ((bar && bar->activeAction() == m_item) || (menu && menu->activeAction() == m_item))
            s.focused = true;
        s.focusable = true;
        if (!m_item->isEnabled())
            s.disabled = true;
        if (m_item->isCheckable()) {
            s.checkable = true;
            s.checked = m_item->isChecked();
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_item || m_item->isSeparator())
            return {};
        return { m_item->menu() ? showMenuAction() : pressAction() };
    }
    void doAction(const QString &action) override
    {
        if (!m_item->isEnabled())
            return;
        if (action == pressAction()) {
            platform::current().post([item = m_item] {
                if (item && item->isEnabled())
                    item->trigger();
            });
        } else if (action == showMenuAction() && m_item->menu()) {
            if (m_item->menu()->isVisible())
                m_item->menu()->hide();
            else if (auto *bar = qobject_cast<QMenuBar *>(m_owner))
                bar->setActiveAction(m_item);
            else if (auto *menu = qobject_cast<QMenu *>(m_owner))
                menu->setActiveAction(m_item);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QWidget> m_owner;
    QPointer<QAction> m_item;
};

QAccessibleInterface *clickableFactory(const QString &, QObject *object)
{
    if (auto *item = qobject_cast<QAction *>(object)) {
        for (QObject *o : item->associatedObjects())
            if (qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o))
                return new MenuItemAccessible(static_cast<QWidget *>(o), item);
        return nullptr;
    }
    auto *w = qobject_cast<QWidget *>(object);
    Clicks *clicks = w ? clicksOf(w) : nullptr;
    return clicks ? new ClickableAccessible(w, clicks) : nullptr;
}

} // namespace

namespace {

// The logical pixel whose drawing covers the device pixel under a place of
// the pointer. Qt paints the logical pixels [a, b) of a window onto its
// device pixels round(a * ratio) to round(b * ratio) - 1: those whose centre
// lies in (a * ratio, b * ratio].
qreal drawnPixel(qreal logical, qreal ratio)
{
    const qreal device = std::floor(logical * ratio + 1e-6);
    return std::ceil((device + 0.5) / ratio - 1e-9) - 1;
}

// Moves the pointer's place in each mouse event of a window onto the whole
// logical pixel drawn under its device pixel, before the window picks the
// control it goes to and rounds the place.
class ExactPointer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        if (!watched->isWindowType())
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->pointCount() != 1)
            return false;
        const qreal ratio = static_cast<QWindow *>(watched)->devicePixelRatio();
        const QPointF from = me->scenePosition();
        const QPointF to(drawnPixel(from.x(), ratio), drawnPixel(from.y(), ratio));
        if (to == from)
            return false;
        const QPointF shift = to - from;
        QEventPoint &point = me->point(0);
        QMutableEventPoint::detach(point);
        QMutableEventPoint::setPosition(point, point.position() + shift);
        QMutableEventPoint::setScenePosition(point, to);
        QMutableEventPoint::setGlobalPosition(point, point.globalPosition() + shift);
        return false;
    }
};

} // namespace

void installExactPointer()
{
    static const bool installed = [] {
        QCoreApplication::instance()->installEventFilter(new ExactPointer(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(installed);
}

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(clickableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

Clicks::Clicks(QWidget *control)
    : QObject(control)
{
    installAccessibility();
    installExactPointer();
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
        case QEvent::FocusIn: {
            // The mark shows only where the keyboard moved the focus.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            m_focusMark->setVisible(
                reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
            m_focusMark->raise();
            break;
        }
        case QEvent::FocusOut:
            m_focusMark->hide();
            break;
        case QEvent::Resize:
            m_focusMark->setGeometry(w->rect());
            break;
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Tab where the focus already is, the window's only
                // control: the keyboard put it there all the same.
                m_focusMark->show();
                m_focusMark->raise();
                break;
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
    // A press that comes soon after another, near it, arrives as a double
    // click, without a press of its own: it is a press like any other.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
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

// The classic focus rectangle of a control that has the keyboard focus: a
// thin dotted line just inside its edge, drawn over the control by a child
// that takes no mouse.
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
        QPen pen(palette().color(QPalette::WindowText), 0, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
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
