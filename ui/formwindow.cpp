// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/formwindow.h"

#include "platform/platform.h"
#include "ui/clicks.h"
#include "ui/look.h"
#include "ui/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

Qt::WindowFlags flagsFor(FrameKind kind, bool inTaskbar)
{
    switch (kind) {
    case FrameKind::Sizable:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case FrameKind::SizableDialog:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
    case FrameKind::FixedDialog:
        return (inTaskbar ? Qt::Dialog : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case FrameKind::FixedDialogNoTitle:
        // A tool window, not a splash screen: out of the task bar as well,
        // but window managers give it the keyboard and let the player close
        // it (Alt+F4), which they refuse a splash screen.
        return Qt::Tool | Qt::FramelessWindowHint;
    case FrameKind::None:
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

// The width of the border we draw ourselves around a dialog without title bar.
constexpr int dialogBorder = 3;

// The frame the window manager last put around a window of each frame kind
// (title bar and borders): a window about to show for the first time has no
// frame yet, and is placed as if it had the one its kind had last.
QMargins &lastFrame(FrameKind kind)
{
    static QMargins frames[int(FrameKind::None) + 1];
    return frames[int(kind)];
}

} // namespace

QPoint centredPlace(const QRect &available, const QSize &frame)
{
    auto place = [](int start, int length, int size) {
        const int centred = start + (length - size) / 2;
        return std::max(start, std::min(centred, start + length - size));
    };
    return { place(available.x(), available.width(), frame.width()),
        place(available.y(), available.height(), frame.height()) };
}

FormWindow::FormWindow(const FormDesign &design)
    : QMainWindow(nullptr, flagsFor(design.frame, design.inTaskbar))
    , m_client(new QWidget(this))
    , m_kind(design.frame)
    , m_clientTwips(design.clientWidth, design.clientHeight)
{
    installExactPointer();
    setObjectName(design.name);
    setWindowTitle(design.caption);
    setFont(defaultFont());
    m_client->setObjectName(design.name + QStringLiteral("Client"));
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, design.back);
    m_client->setPalette(pal);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    if (m_kind == FrameKind::FixedDialogNoTitle)
        setContentsMargins(dialogBorder, dialogBorder, dialogBorder, dialogBorder);
}

void FormWindow::showWindow()
{
    if (!m_shown) {
        m_shown = true;
        QSize size(px(m_clientTwips.width()), px(m_clientTwips.height()));
        if (QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
            size.rheight() += bar->sizeHint().height();
        const QMargins m = contentsMargins();
        size += QSize(m.left() + m.right(), m.top() + m.bottom());
        if (m_kind == FrameKind::Sizable || m_kind == FrameKind::SizableDialog)
            resize(size);
        else
            setFixedSize(size);
        // The frame is kept on the screen, title bar and all. (Wayland's
        // compositors place windows themselves and ignore this.)
        const QMargins frame = lastFrame(m_kind);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(centredPlace(
                screen->availableGeometry(), size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom())));
    }
    show();
    // A window opened again while it is open comes to the front.
    raise();
    activateWindow();
}

platform::Timer *FormWindow::addTimer(const QString &name, int interval)
{
    platform::Timer *t = platform::current().createTimer(this, name);
    t->setInterval(interval);
    return t;
}

void FormWindow::onClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, [button, handler = std::move(handler)] {
        if (reachable(button))
            handler();
    });
}

void FormWindow::onClick(QWidget *clickable, std::function<void()> handler)
{
    connect(clicks(clickable), &Clicks::clicked, this, [clickable, handler = std::move(handler)] {
        if (reachable(clickable))
            handler();
    });
}

void FormWindow::onChoose(QAction *item, std::function<void()> handler)
{
    installAccessibility();
    connect(item, &QAction::triggered, this, [item, handler = std::move(handler)](bool checked) {
        if (reachable(item)) {
            handler();
        } else if (item->isCheckable()) {
            // Triggering flipped the check mark before it asked us.
            const QSignalBlocker quiet(item);
            item->setChecked(!checked);
        }
    });
}

bool FormWindow::message(const QString &text)
{
    if (m_disposed)
        return false;
    platform::current().message(this, text);
    if (m_disposed && !platform::current().messageOpen(this))
        deleteLater();
    return !m_disposed;
}

void FormWindow::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    for (platform::Timer *t : findChildren<platform::Timer *>())
        t->kill();
    hide();
    // A handler of this window waiting in one of its message boxes still
    // runs on it; the last box to close deletes it.
    if (!platform::current().messageOpen(this))
        deleteLater();
}

void FormWindow::frameClosed()
{
    emit closeRequested();
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // The window rules decide what closing means; the widget is only hidden
    // and deleted by them. Like every input, a close request waits while a
    // message box is open.
    event->ignore();
    if (!platform::current().messageOpen())
        frameClosed();
}

bool FormWindow::focusNextPrevChild(bool next)
{
    QWidget *focused = focusWidget();
    if (focused && focused != this && (!focused->isEnabled() || !focused->isVisible())) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    const QRect outer = frameGeometry(), inner = geometry();
    if (isVisible() && outer != inner)
        lastFrame(m_kind) = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
            outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_kind != FrameKind::FixedDialogNoTitle)
        return;
    // A raised dialog border.
    QPainter p(this);
    const QRect r = rect();
    const QColor shades[dialogBorder][2] = { { sys::buttonFace, Qt::black }, { Qt::white, QColor(0x80, 0x80, 0x80) },
        { sys::buttonFace, sys::buttonFace } };
    for (int i = 0; i < dialogBorder; ++i) {
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(shades[i][0]);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(shades[i][1]);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
}

} // namespace ui
