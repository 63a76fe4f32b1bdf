// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "app/nodisplay.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace nodisplay {
namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
QByteArray g_platform; // what -platform or QT_QPA_PLATFORM asks for, else empty
std::mutex g_heldLock;
QList<HeldMessage> g_held;

// Why Qt could not start, as far as the environment tells: the displays that
// could not be reached, or else the variables that name none. With no
// platform asked for, Qt tries X11 or Wayland, as the session suggests.
QString cause()
{
    bool x11 = g_platform.isEmpty();
    bool wayland = g_platform.isEmpty();
    for (const QByteArray &entry : g_platform.split(';')) {
        const QByteArray name = entry.split(':').first(); // "xcb:option=value"
        x11 = x11 || name == "xcb";
        wayland = wayland || name.startsWith("wayland");
    }
    if (!x11 && !wayland)
        return QStringLiteral("the Qt platform \"%1\" could not start").arg(QString::fromLocal8Bit(g_platform));

    struct Display
    {
        bool tried;
        const char *variable;
        QLatin1StringView kind;
    };
    const Display displays[]
        = { { x11, "DISPLAY", QLatin1StringView("X") }, { wayland, "WAYLAND_DISPLAY", QLatin1StringView("Wayland") } };
    QStringList unset;
    QStringList unreachable;
    for (const Display &display : displays) {
        if (!display.tried)
            continue;
        const QString value = qEnvironmentVariable(display.variable);
        if (value.isEmpty())
            unset.append(QLatin1StringView(display.variable));
        else
            unreachable.append(QStringLiteral("no connection to the %1 display %2 (%3)")
                                   .arg(display.kind, value, QLatin1StringView(display.variable)));
    }
    if (!unreachable.isEmpty())
        return unreachable.join(QStringLiteral(", "));
    return unset.join(QStringLiteral(" and "))
        + (unset.size() == 1 ? QStringLiteral(" is not set") : QStringLiteral(" are not set"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1StringView("Qt platform plugin"))) {
        std::fprintf(stderr, "wuppdix: cannot open a display: %s\n", qPrintable(cause()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        displayOpened(); // what led up to it, then Qt's own report
        g_previousHandler(type, context, text);
        return;
    }
    const std::lock_guard lock(g_heldLock);
    g_held.append({ type, QByteArray(context.category), text });
}

} // namespace

void watch(int argc, char **argv)
{
    // Whoever makes warnings fatal wants Qt's own report where it happens.
    if (qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS"))
        return;
    g_platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            g_platform = argv[i + 1];
    }
    g_previousHandler = qInstallMessageHandler(handler);
}

void displayOpened()
{
    if (!g_previousHandler)
        return;
    qInstallMessageHandler(g_previousHandler);
    QList<HeldMessage> held;
    {
        const std::lock_guard lock(g_heldLock);
        held.swap(g_held);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category.isNull() ? nullptr : message.category.constData());
        g_previousHandler(message.type, context, message.text);
    }
}

} // namespace nodisplay
