// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Faults of the real platform, with Qt's own timers, message boxes and sound
// on the offscreen screen: the close box of a theme window's frame in the
// middle of a level and under an open message box, a sound server that is
// missing or hangs (tst_soundserver plays on real ones), a sound module that
// is missing or broken, a scale factor of 2 and a machine without
// the Liberation fonts. CTest runs the layout test three times: as is, with
// QT_SCALE_FACTOR=2, and with a fontconfig that knows only DejaVu.
#include "app/composition.h"
#include "app/startup.h"
#include "erroroutput.h"
#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/qtplatform.h"
#include "shell/mainmenu.h"
#include "shell/windows.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <qpa/qwindowsysteminterface.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace ui;

namespace {

// The close box as the window system presses it: a close request through
// the platform layer.
void pressCloseBox(QWidget *w)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
}

void leftClick(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A screen reader's Press, through the accessible interface that the AT-SPI
// bridge calls.
void accessiblePress(QAccessibleInterface *iface)
{
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A menu item as a screen reader finds it: in the tree below the menu bar,
// by its name.
QAccessibleInterface *menuItem(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::MenuItem && child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface *found = menuItem(child, name))
            return found;
    }
    return nullptr;
}

// What a player could see change in the open windows.
QStringList state()
{
    QStringList s = shell::Windows::existing();
    for (const QString &name : shell::Windows::existing()) {
        FormWindow *w = shell::Windows::find(name);
        s << QStringLiteral("%1 %2").arg(name).arg(w->isVisible());
        for (QWidget *c : w->client()->findChildren<QWidget *>())
            s << QStringLiteral("%1 %2%3").arg(c->objectName()).arg(c->isHidden()).arg(c->isEnabled());
        for (QAction *a : w->findChildren<QAction *>())
            s << QStringLiteral("%1 %2%3").arg(a->objectName()).arg(a->isEnabled()).arg(a->isChecked());
        for (QLineEdit *t : w->findChildren<QLineEdit *>())
            s << t->objectName() + QLatin1Char(' ') + t->text();
    }
    return s;
}

// Runs `onBox` for every message box that opens, from inside the box's own
// event loop, and closes the box afterwards with its OK button. It keeps the
// text of each box and the window it belonged to.
class BoxWatch : public QObject
{
public:
    explicit BoxWatch(std::function<void(QMessageBox *)> onBox = {})
        : m_onBox(std::move(onBox))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            m_last = box;
            texts << box->text();
            owners << box->parentWidget();
            if (m_onBox)
                m_onBox(box);
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start(10);
    }
    QStringList texts;
    QList<const QWidget *> owners; // compared, never used: the window may be gone

private:
    std::function<void(QMessageBox *)> m_onBox;
    QTimer m_poll;
    QPointer<QMessageBox> m_last;
};

// The socket of a sound server that takes every connection and answers none:
// it leaves each waiting for ever, or with `hangUp` closes it at once. It
// counts the connections it hangs up.
class SilentServer : public QObject
{
public:
    SilentServer(const QString &path, bool hangUp)
        : m_path(path.toLocal8Bit())
        , m_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.constData(), sizeof address.sun_path - 1);
        m_listening = m_socket >= 0 && bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && listen(m_socket, 64) == 0;
        if (!m_listening || !hangUp)
            return;
        auto *notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            const int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            close(connection);
            connections << m_clock.elapsed();
        });
        m_clock.start();
    }
    ~SilentServer() override
    {
        if (m_socket >= 0)
            close(m_socket);
        unlink(m_path.constData());
    }
    bool isListening() const { return m_listening; }
    QByteArray address() const { return "unix:" + m_path; }

    // When each connection came, in milliseconds since the server began.
    QList<qint64> connections;

private:
    QByteArray m_path;
    int m_socket;
    bool m_listening = false;
    QElapsedTimer m_clock;
};

// The time from a window's opening to the first showing of one of its
// controls, in milliseconds, or -1 while it has not been shown.
class ShowClock : public QObject
{
public:
    explicit ShowClock(QWidget *control)
    {
        m_clock.start();
        control->installEventFilter(this);
    }
    qint64 shownAfter = -1;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownAfter < 0)
            shownAfter = m_clock.elapsed();
        return false;
    }

private:
    QElapsedTimer m_clock;
};

const QList<res::Name> sounds = res::sounds();
const char noSound[] = "wuppdix: no sound: ";

// How long a test waits for the game on Qt's real timers: long enough for
// the slowest level of these tests (6.6 s nominal) under the sanitizers on a
// machine busy with other work. Only a game that never gets there waits it
// out.
constexpr int patience = 120000;

} // namespace

class TestRealPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void closeBoxDuringALevel_data();
    void closeBoxDuringALevel();
    void closeBoxUnderAMessageBox();
    void accessiblePressUnderAMessageBox();
    void messageTextCentred();
    void silentGameKeepsItsPace();
    void noSoundServer();
    void silentServerAskedEveryFewSeconds();
    void splashTimelineWithAHangingServer();
    void splashTimeline();
    void brokenSoundModule_data();
    void brokenSoundModule();
    void layoutInTwips_data();
    void layoutInTwips();

private:
    game::ThemeWindow *launch(const QString &theme);
    game::ThemeWindow *startLosingGame(const QString &theme, bool klicken);
    std::unique_ptr<platform::QtPlatform> m_qt;
    QTemporaryDir m_scratch;
};

void TestRealPlatform::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's names, as main() gives them: the sound module names its
    // client after them.
    QApplication::setApplicationName(QStringLiteral("Wuppdix"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.wuppdix.Wuppdix"));
    m_qt = std::make_unique<platform::QtPlatform>();
    QVERIFY(app::loadSounds(*m_qt, sounds, WUPPDIX_SOUND_MODULE_FILE));
    QVERIFY(m_qt->hasSoundPlayer());
    platform::setCurrent(m_qt.get());
    app::registerWindows();
}

void TestRealPlatform::cleanup()
{
    shell::Windows::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

game::ThemeWindow *TestRealPlatform::launch(const QString &theme)
{
    auto *menu = static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"));
    menu->launchTheme(shell::Windows::Name(theme));
    return shell::Windows::find<game::ThemeWindow>(theme);
}

// A theme window with a game started at "Unmöglich", which the player
// leaves alone: it ends with the loss message.
game::ThemeWindow *TestRealPlatform::startLosingGame(const QString &theme, bool klicken)
{
    game::ThemeWindow *w = launch(theme);
    if (!w)
        return nullptr;
    leftClick(w->findChild<QWidget *>(klicken ? w->themeSpec().klickenLabelName : QStringLiteral("Label4")));
    w->findChild<QAction *>(QStringLiteral("Unmöglich"))->trigger();
    leftClick(w->findChild<QWidget *>(klicken ? QStringLiteral("Command1") : QStringLiteral("Command3")));
    return w;
}

void TestRealPlatform::closeBoxDuringALevel_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("klicken");
    QTest::newRow("Dschungel Klicken") << QStringLiteral("Dschungel") << true;
    QTest::newRow("Fisch Fangen") << QStringLiteral("Fisch") << false;
}

void TestRealPlatform::closeBoxDuringALevel()
{
    QFETCH(QString, theme);
    QFETCH(bool, klicken);
    BoxWatch boxes;
    QPointer<game::ThemeWindow> w = startLosingGame(theme, klicken);
    QVERIFY(w);
    QWidget *target = w->findChild<QWidget *>(klicken ? QStringLiteral("Picture1") : QStringLiteral("Picture2"));
    QTRY_VERIFY_WITH_TIMEOUT(target->isVisible(), patience); // the level runs

    pressCloseBox(w);
    QCOMPARE(shell::Windows::existing(), QStringList { QStringLiteral("Hauptmenü") });
    QVERIFY(shell::Windows::find(QStringLiteral("Hauptmenü"))->isVisible());
    QTRY_VERIFY(w.isNull());
    // The same game again, started later than the first: it loses. A timer
    // of the first game left behind would have ticked into a destroyed
    // window, or brought up its own loss message, before this one.
    QPointer<game::ThemeWindow> again = startLosingGame(theme, klicken);
    QVERIFY(again);
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.owners.isEmpty(), patience);
    QCOMPARE(boxes.owners, QList<const QWidget *> { again.data() });
    QCOMPARE(boxes.texts, QStringList { again->themeSpec().lossMessage });
    QCOMPARE(shell::Windows::existing(), (QStringList { theme, QStringLiteral("Hauptmenü") }));
}

void TestRealPlatform::closeBoxUnderAMessageBox()
{
    QPointer<game::ThemeWindow> w;
    bool stillThere = false;
    BoxWatch boxes([&](QMessageBox *) {
        if (boxes.owners.size() > 1)
            return;
        pressCloseBox(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stillThere = !w.isNull() && w->isVisible() && shell::Windows::find(QStringLiteral("Computer")) == w;
    });
    // At 5 ms a tick the target reaches the loss line in about half a second.
    w = startLosingGame(QStringLiteral("Computer"), false);
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, patience);
    QCOMPARE(boxes.texts.first(), w->themeSpec().lossMessage);
    // While the box was open Qt held the close request back, and the game
    // went on to its end: the target is hidden once the box is closed.
    QVERIFY(stillThere);
    QTRY_VERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture2"))->isVisible());
    // Afterwards the close box works as ever.
    const game::ThemeWindow *first = w;
    pressCloseBox(w);
    QTRY_VERIFY(w.isNull());
    QVERIFY(shell::Windows::find(QStringLiteral("Hauptmenü"))->isVisible());
    // The same game again loses with one message of its own, and the first
    // game brought up none after its window was closed.
    QPointer<game::ThemeWindow> again = startLosingGame(QStringLiteral("Computer"), false);
    QVERIFY(again);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.owners.size(), 2, patience);
    QCOMPARE(boxes.owners, (QList<const QWidget *> { first, again.data() }));
}

void TestRealPlatform::accessiblePressUnderAMessageBox()
{
    // The loss message of the slide is open; a screen reader presses the
    // back button behind it, then every other control and menu item. The
    // box takes all input while it is open: nothing reaches the window.
    QPointer<game::ThemeWindow> w;
    QStringList before;
    QStringList during;
    bool boxStayed = false;
    // A push button of the test's own, pressed last: a pressed push button
    // clicks after a short animation, and this one's click comes after
    // those of the window's buttons pressed before it.
    QPushButton last;
    bool lastClicked = false;
    connect(&last, &QPushButton::clicked, this, [&] { lastClicked = true; });
    BoxWatch boxes([&](QMessageBox *box) {
        before = state();
        QStringList controls { QStringLiteral("Command2"), QStringLiteral("Picture2"), QStringLiteral("Label4"),
            w->themeSpec().klickenLabelName, QStringLiteral("Command3") };
        for (const QString &name : controls)
            accessiblePress(QAccessible::queryAccessibleInterface(w->findChild<QWidget *>(name)));
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w->menuBar());
        for (const char *item : { "Neu", "Klicken", "Leicht", "Regeln", "Infos", "Ende" }) {
            QAccessibleInterface *iface = menuItem(bar, QString::fromUtf8(item));
            QVERIFY2(iface, item);
            accessiblePress(iface);
        }
        accessiblePress(QAccessible::queryAccessibleInterface(&last));
        QTRY_VERIFY_WITH_TIMEOUT(lastClicked, patience);
        for (QPushButton *b : w->findChildren<QPushButton *>())
            QTRY_VERIFY2(!b->isDown(), qPrintable(b->objectName()));
        during = state();
        boxStayed = QApplication::activeModalWidget() == box && box->isVisible();
    });
    w = startLosingGame(QStringLiteral("Computer"), false);
    QVERIFY(w);
    const QString lossMessage = w->themeSpec().lossMessage;
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, patience);
    QCOMPARE(boxes.texts.first(), lossMessage);
    QVERIFY(lastClicked);
    QVERIFY(boxStayed);
    QCOMPARE(during, before);
    // The box closed by its OK, the handler that opened it ends the game.
    QVERIFY(w);
    QTRY_VERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture2"))->isVisible());
    QCOMPARE(shell::Windows::existing(), (QStringList { QStringLiteral("Computer"), QStringLiteral("Hauptmenü") }));
    // And the window takes input again.
    accessiblePress(QAccessible::queryAccessibleInterface(w->findChild<QWidget *>(QStringLiteral("Command2"))));
    QTRY_VERIFY(w.isNull());
    QVERIFY(shell::Windows::find(QStringLiteral("Hauptmenü"))->isVisible());
}

void TestRealPlatform::messageTextCentred()
{
    // The text of a message box has as much room on its right as on its
    // left, though the box has no icon. (A text too long for one line on
    // the small screen of the tests wraps, ragged on the right as any
    // paragraph: this one fits.)
    const QString text = QStringLiteral("Super du hast die 1. Level geschafft nun zu Level 2");
    QPointer<game::ThemeWindow> w = launch(QStringLiteral("Fisch"));
    int left = -1, right = -1;
    BoxWatch boxes([&](QMessageBox *box) {
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect textRect = label->fontMetrics().boundingRect(label->contentsRect(), flags, text);
        left = label->mapTo(box, textRect.topLeft()).x();
        right = box->width() - label->mapTo(box, textRect.topRight()).x() - 1;
    });
    m_qt->message(w, text);
    QCOMPARE(boxes.texts, QStringList { text });
    QVERIFY2(left > 0 && std::abs(left - right) <= 2, qPrintable(QStringLiteral("%1 and %2").arg(left).arg(right)));
}

void TestRealPlatform::silentGameKeepsItsPace()
{
    // Without a sound server (CTest runs this test with none), the splash plays its sound four times on its 400 ms
    // clock; the clock runs on and the window builds up, silently. (Its pace is the virtual clock's to check; a busy
    // machine may stretch this one.)
    shell::Windows::open("Start");
    auto *counter = shell::Windows::find(QStringLiteral("Start"))->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("10"), 120000);
    QVERIFY(shell::Windows::find(QStringLiteral("Start"))->findChild<QWidget *>(QStringLiteral("Image5"))->isVisible());
    // A theme launch plays the menu sound; many sounds in a row hold up
    // nothing.
    QVERIFY(launch(QStringLiteral("Horror")));
    for (int i = 0; i < 50; ++i)
        platform::current().playSound(i % 2 ? QStringLiteral("splashSound") : QStringLiteral("launchSound"));
    bool eventLoopRuns = false;
    QTimer::singleShot(0, this, [&] { eventLoopRuns = true; });
    QTRY_VERIFY(eventLoopRuns);
}

void TestRealPlatform::noSoundServer()
{
    // Without a sound server the game says so once, in its own line with
    // the reason, and nothing else reaches the error output, however often
    // it plays.
    // (The line names the server; the lines of the players of other cases
    // name other ones.)
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QString server = QStringLiteral("unix:") + m_scratch.filePath(QStringLiteral("no-server"));
    const auto restore = qScopeGuard([before = qgetenv("PULSE_SERVER")] { qputenv("PULSE_SERVER", before); });
    qputenv("PULSE_SERVER", server.toLocal8Bit());
    platform::QtPlatform silent;
    ErrorOutput errors;
    QVERIFY(app::loadSounds(silent, sounds, WUPPDIX_SOUND_MODULE_FILE));
    for (int i = 0; i < 20; ++i)
        silent.playSound(sounds.at(i % 2).toString());
    QTRY_VERIFY_WITH_TIMEOUT(errors.text().contains(server), 60000);
    for (int i = 0; i < 20; ++i)
        silent.playSound(sounds.at(i % 2).toString());
    bool eventLoopRuns = false;
    QTimer::singleShot(0, this, [&] { eventLoopRuns = true; });
    QTRY_VERIFY(eventLoopRuns);
    const QStringList lines = errors.take().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QLatin1String(noSound)), qPrintable(line));
    QCOMPARE(lines.filter(server),
        QStringList {
            QLatin1String(noSound) + "cannot connect to the sound server " + server + ": Connection refused" });
}

void TestRealPlatform::silentServerAskedEveryFewSeconds()
{
    // A server that hangs up on every connection: the game plays a sound
    // every 50 ms, asks the server again every few seconds, not at every
    // sound, and says once that it has no sound. (Load can only stretch
    // the time between two questions, never shorten it.)
    SilentServer server(m_scratch.filePath(QStringLiteral("hangs-up")), true);
    QVERIFY(server.isListening());
    const auto restore = qScopeGuard([before = qgetenv("PULSE_SERVER")] { qputenv("PULSE_SERVER", before); });
    qputenv("PULSE_SERVER", server.address());
    platform::QtPlatform silent;
    ErrorOutput errors;
    QVERIFY(app::loadSounds(silent, sounds, WUPPDIX_SOUND_MODULE_FILE));
    QTimer player;
    connect(&player, &QTimer::timeout, this, [&] { silent.playSound(sounds.first().toString()); });
    player.start(50);
    // Questions never overlap: by the third, the first two are answered.
    QTRY_VERIFY_WITH_TIMEOUT(server.connections.size() >= 3, 60000);
    player.stop();
    for (qsizetype i = 1; i < server.connections.size(); ++i)
        QVERIFY2(server.connections.at(i) - server.connections.at(i - 1) >= 2500,
            qPrintable(QStringLiteral("asked at %1 ms and %2 ms")
                           .arg(server.connections.at(i - 1))
                           .arg(server.connections.at(i))));
    const QStringList lines = errors.take().split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(server.address());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(
                 QLatin1String(noSound) + "cannot connect to the sound server " + server.address() + ": "),
        qPrintable(lines.first()));
}

void TestRealPlatform::splashTimelineWithAHangingServer()
{
    // A sound server that takes the connection and never answers, as a
    // stuck audio daemon does: the splash keeps its time line. Two runs of
    // the splash side by side, each in a process of its own under the same
    // load, one with that server and one with no server at all: the Start
    // picture comes no more than 15 % later with the server that hangs.
    SilentServer hanging(m_scratch.filePath(QStringLiteral("hangs")), false);
    QVERIFY(hanging.isListening());
    QProcess withHanging;
    QProcess withNone;
    const QList<std::pair<QProcess *, QByteArray>> runs { { &withHanging, hanging.address() },
        { &withNone, "unix:" + m_scratch.filePath(QStringLiteral("none")).toLocal8Bit() } };
    for (const auto &[process, server] : runs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server));
        env.insert(QStringLiteral("WUPPDIX_TEST_SPLASH_TIMELINE"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), { QStringLiteral("splashTimeline") });
    }
    for (const auto &[process, server] : runs)
        QVERIFY2(process->waitForFinished(120000), server.constData());
    auto result = [](QProcess &process, const char *what) {
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Start shown after (\\d+) ms\\n"
                                                                                "said: ([^\\n]*)\\n"))
                                                  .match(output);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !match.hasMatch())
            qWarning().noquote() << what << output;
        return std::pair(match.hasMatch() ? match.captured(1).toLongLong() : -1, match.captured(2));
    };
    const auto [hangingTime, hangingSaid] = result(withHanging, "with a server that hangs:");
    const auto [noneTime, noneSaid] = result(withNone, "without a server:");
    QVERIFY(hangingTime > 0 && noneTime > 0);
    qInfo("Start shown after %lld ms with a server that hangs, %lld ms without a server", hangingTime, noneTime);
    QVERIFY2(hangingTime * 100 <= noneTime * 115, qPrintable(QString::number(hangingTime)));
    QCOMPARE(
        hangingSaid, QLatin1String(noSound) + "the sound server " + hanging.address() + " does not answer within 3 s");
    QCOMPARE(noneSaid,
        QLatin1String(noSound) + "cannot connect to the sound server " + runs.last().second + ": Connection refused");
}

void TestRealPlatform::splashTimeline()
{
    // One run of splashTimelineWithAHangingServer: the splash with the sound
    // server in PULSE_SERVER, from its opening to its Start picture, and
    // what the game then says about its sound.
    if (qEnvironmentVariableIsEmpty("WUPPDIX_TEST_SPLASH_TIMELINE"))
        QSKIP("runs in a process of its own, from splashTimelineWithAHangingServer");
    platform::QtPlatform qt;
    ErrorOutput errors;
    QVERIFY(app::loadSounds(qt, sounds, WUPPDIX_SOUND_MODULE_FILE));
    platform::setCurrent(&qt);
    FormWindow *splash = shell::Windows::open("Start");
    ShowClock startPicture(splash->findChild<QWidget *>(QStringLiteral("Image5")));
    QTRY_VERIFY_WITH_TIMEOUT(startPicture.shownAfter >= 0, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(errors.text().contains(QLatin1String(noSound)), 60000);
    const QString output = errors.take();
    const QString said = output.mid(output.indexOf(QLatin1String(noSound))).section(QLatin1Char('\n'), 0, 0);
    shell::Windows::destroyAll();
    platform::setCurrent(m_qt.get());
    std::printf("Start shown after %lld ms\nsaid: %s\n", startPicture.shownAfter, qPrintable(said));
    std::fflush(stdout);
}

void TestRealPlatform::brokenSoundModule_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << m_scratch.filePath(QStringLiteral("missing/libwuppdix-sound.so"))
                             << QStringLiteral("No such file or directory");
    const QString text = m_scratch.filePath(QStringLiteral("libwuppdix-sound.so"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096);
    QTest::newRow("not a library") << text << QStringLiteral("invalid ELF header");
    // A library, but another one: it has no sound player to make.
    QTest::newRow("another library") << QStringLiteral("libQt6Core.so.6")
                                     << QStringLiteral("undefined symbol: wuppdix_create_sound_player");
}

void TestRealPlatform::brokenSoundModule()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    // The game stays silent and says why, once, however often it plays.
    platform::QtPlatform silent;
    ErrorOutput errors;
    QVERIFY(!app::loadSounds(silent, sounds, qPrintable(module)));
    QVERIFY(!silent.hasSoundPlayer());
    for (int i = 0; i < 50; ++i)
        silent.playSound(sounds.at(i % 2).toString());
    bool eventLoopRuns = false;
    QTimer::singleShot(0, this, [&] { eventLoopRuns = true; });
    QTRY_VERIFY(eventLoopRuns);
    const QStringList lines = errors.take().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("wuppdix: no sound: ")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
}

void TestRealPlatform::layoutInTwips_data()
{
    QTest::addColumn<QString>("window");
    QStringList windows { QStringLiteral("Start"), QStringLiteral("Hauptmenü"), QStringLiteral("Regel"),
        QStringLiteral("info"), QStringLiteral("Ende1") };
    for (const game::ThemeSpec &s : game::themeCatalogue())
        windows << s.name.toString();
    for (const QString &w : windows)
        QTest::newRow(qPrintable(w)) << w;
}

void TestRealPlatform::layoutInTwips()
{
    QFETCH(QString, window);
    // What the environment promises: a scale factor and the font that
    // "Arial" falls back to.
    const double scale
        = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    const QString font = qEnvironmentVariableIsSet("WUPPDIX_EXPECT_FONT") ? qEnvironmentVariable("WUPPDIX_EXPECT_FONT")
                                                                          : QStringLiteral("Liberation Sans");
    FormWindow *w = shell::Windows::open(shell::Windows::Name(window));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->devicePixelRatio(), scale);
    QCOMPARE(QFontInfo(arial(14.25)).family(), font);
    QCOMPARE(QFontInfo(arial(14.25)).pixelSize(), 19);

    // Every control stands at its place in twips, whatever the scale and the
    // font: one logical pixel per 15 twips.
    QCOMPARE(w->client()->size(), QSize(px(w->clientTwips().width()), px(w->clientTwips().height())));
    int placed = 0;
    for (QWidget *c : w->client()->findChildren<QWidget *>()) {
        if (!isPlaced(c))
            continue;
        ++placed;
        const QRect expected(px(twipsLeft(c)), px(twipsTop(c)), px(twipsWidth(c)), px(twipsHeight(c)));
        QVERIFY2(c->geometry() == expected, qPrintable(c->objectName()));
    }
    QVERIFY(placed > 0);
    // Drawn at the screen's own resolution.
    const QPixmap shot = w->grab();
    QCOMPARE(shot.devicePixelRatio(), scale);
    QCOMPARE(shot.size(), w->size() * scale);
}

QTEST_MAIN(TestRealPlatform)
#include "tst_realplatform.moc"
