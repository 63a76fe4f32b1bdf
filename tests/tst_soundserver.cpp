// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The game's sounds on real sound servers that the test starts itself, each
// with a runtime folder and a null sink of its own: PulseAudio, and PipeWire
// with its PulseAudio server, as Debian's desktops run it. The splash's four
// shots and the launch sound reach the sink under the game's name; a server
// that stops (SIGSTOP) holds up neither the splash nor a theme launch, plays
// nothing late when it goes on, and its sounds come back; so do they when
// it is killed and started again.
//
// Every step waits for the event it needs, so the tests pass on a busy
// machine (tried beside `stress-ng --cpu 6`).
#include "app/composition.h"
#include "app/startup.h"
#include "erroroutput.h"
#include "game/themewindow.h"
#include "platform/qtplatform.h"
#include "shell/mainmenu.h"
#include "shell/windows.h"
#include "ui/formwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QList<res::Name> sounds = res::sounds();

// Long enough for any step on a machine busy with other work; only a game
// that never gets there waits it out.
constexpr int patience = 120000;

// Any wait of the game's thread for a server that does not answer lasts at
// least the player's answer time of 3 s; the splash's ticks come every
// 400 ms. A gap this long between two of them means the game waited.
constexpr qint64 heldUp = 2000;

// A sound server of its own, in a runtime folder of its own, with a null
// sink as its default sink, and what it reports as it goes: `pactl
// subscribe` misses nothing, where a look at the list of sink inputs could
// miss a sound of 0.35 s.
class SoundServer
{
public:
    enum class Kind { PulseAudio, PipeWire };

    SoundServer(Kind kind, const QString &folder)
        : m_kind(kind)
        , m_folder(folder)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char *variable : { "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY" })
            m_env.remove(QString::fromLatin1(variable));
        m_env.insert(QStringLiteral("HOME"), folder);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        m_clock.start();
    }

    ~SoundServer()
    {
        stopPulseServer();
        for (auto it = m_helpers.rbegin(); it != m_helpers.rend(); ++it) {
            (*it)->terminate();
            (*it)->waitForFinished(30000);
        }
    }

    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    QByteArray address() const { return "unix:" + m_folder.toLocal8Bit() + "/pulse/native"; }

    // Starts the server, or its PulseAudio side again; true once it answers
    // with its sink and reports.
    bool start()
    {
        if (m_kind == Kind::PipeWire && m_helpers.empty()) {
            // The graph and its session manager, which wants a session bus.
            if (!startHelper(QStringLiteral("pipewire"), {}))
                return false;
            QElapsedTimer waited;
            waited.start();
            while (!QFileInfo::exists(m_folder + QStringLiteral("/pipewire-0")) && waited.elapsed() < patience)
                QTest::qWait(20);
            if (!startHelper(
                    QStringLiteral("dbus-run-session"), { QStringLiteral("--"), QStringLiteral("wireplumber") }))
                return false;
        }
        m_pulse = std::make_unique<QProcess>();
        m_pulse->setProcessEnvironment(m_env);
        m_pulse->setStandardOutputFile(QProcess::nullDevice());
        m_pulse->setStandardErrorFile(m_folder + QStringLiteral("/pulse-server.log"), QIODevice::Append);
        if (m_kind == Kind::PulseAudio) {
            QDir(m_folder).mkpath(QStringLiteral("pulse"));
            m_pulse->start(QStringLiteral("pulseaudio"),
                { QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=wuppdix"), QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix socket=%1/pulse/native auth-anonymous=1")
                        .arg(m_folder) });
        } else {
            m_pulse->start(QStringLiteral("pipewire-pulse"), {});
        }
        if (!m_pulse->waitForStarted())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (pactl({ QStringLiteral("info") }).isEmpty() && waited.elapsed() < patience)
            QTest::qWait(20);
        if (m_kind == Kind::PipeWire)
            pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=wuppdix") });
        // PipeWire makes the sink a moment after it was asked for.
        waited.restart();
        while (!pactl({ QStringLiteral("get-default-sink") }).contains(QLatin1String("wuppdix"))) {
            if (waited.elapsed() > patience)
                return false;
            pactl({ QStringLiteral("set-default-sink"), QStringLiteral("wuppdix") });
            QTest::qWait(20);
        }
        m_events = std::make_unique<QProcess>();
        m_events->setProcessEnvironment(m_env);
        QObject::connect(m_events.get(), &QProcess::readyReadStandardOutput, m_events.get(), [this] { read(); });
        m_events->start(
            QStringLiteral("pactl"), { QStringLiteral("--server=") + address(), QStringLiteral("subscribe") });
        if (!m_events->waitForStarted())
            return false;
        // Subscribed once it reports another client's coming.
        const int clientsBefore = m_clientsCame;
        waited.restart();
        while (m_clientsCame == clientsBefore && waited.elapsed() < patience) {
            pactl({ QStringLiteral("info") });
            QTest::qWait(20);
        }
        return m_clientsCame > clientsBefore;
    }

    // Ends the server's PulseAudio side at once, as a crash would.
    void killPulseServer()
    {
        ::kill(m_pulse->processId(), SIGKILL);
        stopPulseServer();
    }

    // Stops it without ending it, as a debugger or a hung daemon does.
    void pause() { ::kill(m_pulse->processId(), SIGSTOP); }
    void resume() { ::kill(m_pulse->processId(), SIGCONT); }

    // When each sound began playing, in milliseconds on the test's clock.
    QList<qint64> soundsBegun;

    // Returns once every event before it has been read: a new sink made
    // now is reported after them.
    bool allReported()
    {
        const int sinksBefore = m_sinksCame;
        pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=mark%1").arg(++m_marks) });
        return QTest::qWaitFor([&] { return m_sinksCame > sinksBefore; }, patience);
    }

    qint64 now() const { return m_clock.elapsed(); }

    QString pactl(const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("pactl"), QStringList { QStringLiteral("--server=") + address() } + args);
        p.waitForFinished(30000);
        return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
    }

private:
    bool startHelper(const QString &program, const QStringList &args)
    {
        auto &process = m_helpers.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(m_env);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(m_folder + QStringLiteral("/%1.log").arg(program));
        process->start(program, args);
        return process->waitForStarted();
    }

    void stopPulseServer()
    {
        if (m_pulse) {
            resume();
            m_pulse->terminate();
            m_pulse->waitForFinished(30000);
        }
        if (m_events)
            m_events->waitForFinished(30000);
    }

    void read()
    {
        m_reported += m_events->readAllStandardOutput();
        qsizetype end;
        while ((end = m_reported.indexOf('\n')) >= 0) {
            const QByteArray line = m_reported.left(end);
            m_reported.remove(0, end + 1);
            if (line.contains("'new' on sink-input"))
                soundsBegun << now();
            else if (line.contains("'new' on sink #"))
                ++m_sinksCame;
            else if (line.contains("'new' on client"))
                ++m_clientsCame;
        }
    }

    Kind m_kind;
    QString m_folder;
    QProcessEnvironment m_env;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
    std::unique_ptr<QProcess> m_pulse;
    std::unique_ptr<QProcess> m_events;
    QByteArray m_reported;
    int m_sinksCame = 0;
    int m_clientsCame = 0;
    int m_marks = 0;
};

// The splash from its opening to its Start picture, with the time of each
// of its shots on `server`'s clock; the longest gap between two ticks, or
// -1 if the Start picture never came.
qint64 playSplash(const SoundServer &server, QList<qint64> *shots)
{
    ui::FormWindow *splash = shell::Windows::open("Start");
    auto *counter = splash->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QList<qint64> ticks { server.now() };
    QObject::connect(counter, &QLineEdit::textChanged, counter, [&](const QString &text) {
        ticks << server.now();
        if (text == QLatin1String("3") || text == QLatin1String("5") || text == QLatin1String("7")
            || text == QLatin1String("9"))
            *shots << ticks.last();
    });
    QWidget *startPicture = splash->findChild<QWidget *>(QStringLiteral("Image5"));
    const bool started = QTest::qWaitFor([&] { return startPicture->isVisible(); }, patience);
    shell::Windows::destroyAll();
    if (!started)
        return -1;
    qint64 longest = 0;
    for (qsizetype i = 1; i < ticks.size(); ++i)
        longest = std::max(longest, ticks.at(i) - ticks.at(i - 1));
    return longest;
}

// A theme launched from the main menu; how long the launch took.
qint64 launchTheme(const SoundServer &server)
{
    auto *menu = static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"));
    const qint64 before = server.now();
    menu->launchTheme(shell::Windows::Name("Fisch"));
    const qint64 took = server.now() - before;
    auto *window = shell::Windows::find<game::ThemeWindow>(QStringLiteral("Fisch"));
    return window && window->isVisible() ? took : -1;
}

} // namespace

class TestSoundServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void splashAndLaunchReachTheSink_data();
    void splashAndLaunchReachTheSink();
    void stoppedServer_data();
    void stoppedServer();
    void restartedServer_data();
    void restartedServer();

private:
    void addServers();
    // A server of the row's kind, and the game's player connected to it.
    bool startGame();
    // Plays a sound every 200 ms until one reaches the sink.
    bool soundReachesTheSink();

    QTemporaryDir m_scratch;
    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<platform::QtPlatform> m_qt;
    std::unique_ptr<ErrorOutput> m_errors;
};

void TestSoundServer::initTestCase()
{
    for (const char *program :
        { "pulseaudio", "pactl", "pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session" })
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(),
            qPrintable(QStringLiteral("%1 (tools/setup.sh installs it)").arg(QString::fromLatin1(program))));
    QVERIFY(m_scratch.isValid());
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's names, as main() gives them: the player names its client
    // and its sounds after them.
    QApplication::setApplicationName(QStringLiteral("Wuppdix"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.wuppdix.Wuppdix"));
    app::registerWindows();
}

void TestSoundServer::cleanup()
{
    shell::Windows::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_qt.reset();
    m_errors.reset();
    m_server.reset();
}

void TestSoundServer::addServers()
{
    QTest::addColumn<SoundServer::Kind>("kind");
    QTest::newRow("PulseAudio") << SoundServer::Kind::PulseAudio;
    QTest::newRow("PipeWire") << SoundServer::Kind::PipeWire;
}

bool TestSoundServer::startGame()
{
    QFETCH(SoundServer::Kind, kind);
    const QString folder = m_scratch.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
        + QString::fromLatin1(QTest::currentDataTag()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_server = std::make_unique<SoundServer>(kind, folder);
    if (!m_server->start())
        return false;
    qputenv("PULSE_SERVER", m_server->address());
    m_errors = std::make_unique<ErrorOutput>();
    m_qt = std::make_unique<platform::QtPlatform>();
    platform::setCurrent(m_qt.get());
    return app::loadSounds(*m_qt, sounds, WUPPDIX_SOUND_MODULE_FILE);
}

bool TestSoundServer::soundReachesTheSink()
{
    const qsizetype before = m_server->soundsBegun.size();
    QTimer player;
    connect(&player, &QTimer::timeout, this, [&] { m_qt->playSound(QStringLiteral("launchSound")); });
    player.start(200);
    return QTest::qWaitFor([&] { return m_server->soundsBegun.size() > before; }, patience);
}

void TestSoundServer::splashAndLaunchReachTheSink_data()
{
    addServers();
}

void TestSoundServer::splashAndLaunchReachTheSink()
{
    QVERIFY(startGame());
    // Four shots, each as its tick asks for it: none waits for another.
    QList<qint64> shots;
    QVERIFY(playSplash(*m_server, &shots) >= 0);
    QCOMPARE(shots.size(), 4);
    QVERIFY(QTest::qWaitFor([&] { return m_server->soundsBegun.size() >= 4; }, patience));
    for (qsizetype i = 0; i < 4; ++i) {
        QVERIFY2(m_server->soundsBegun.at(i) >= shots.at(i), qPrintable(QString::number(i)));
        if (i > 0)
            QVERIFY2(m_server->soundsBegun.at(i) - m_server->soundsBegun.at(i - 1) >= 550,
                qPrintable(QStringLiteral("shot %1 and %2 came %3 ms apart")
                               .arg(i)
                               .arg(i + 1)
                               .arg(m_server->soundsBegun.at(i) - m_server->soundsBegun.at(i - 1))));
    }
    // The launch sound, once.
    QVERIFY(launchTheme(*m_server) >= 0);
    QVERIFY(QTest::qWaitFor([&] { return m_server->soundsBegun.size() >= 5; }, patience));
    QVERIFY(m_server->allReported());
    QCOMPARE(m_server->soundsBegun.size(), 5);

    // A mixer shows the game by its name and icon, and its sounds as a
    // game's, in the server's cache under names of the game's own.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList clients = m_server->pactl({ QStringLiteral("list"), QStringLiteral("clients") })
                                    .split(QStringLiteral("Client #"), Qt::SkipEmptyParts)
                                    .filter(QStringLiteral("application.process.id = \"%1\"").arg(pid));
    QCOMPARE(clients.size(), 1);
    for (const char *property : { "application.name = \"Wuppdix\"", "application.id = \"io.github.wuppdix.Wuppdix\"",
             "application.icon_name = \"io.github.wuppdix.Wuppdix\"", "media.role = \"game\"" })
        QVERIFY2(clients.first().contains(QLatin1String(property)), qPrintable(clients.first()));
    const QString cache = m_server->pactl({ QStringLiteral("list"), QStringLiteral("samples") });
    for (const char *sample : { "wuppdix.splashSound", "wuppdix.launchSound" })
        QVERIFY2(cache.contains(QLatin1String(sample)), qPrintable(cache));
    QVERIFY2(cache.contains(QLatin1String("media.role = \"game\"")), qPrintable(cache));

    // Nothing said: the sound worked throughout. At its end, the game takes
    // its sounds out of the cache.
    QCOMPARE(m_errors->take().split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("wuppdix:")),
        QStringList());
    m_qt.reset();
    QCOMPARE(
        m_server->pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("samples") }), QString());
}

void TestSoundServer::stoppedServer_data()
{
    addServers();
}

void TestSoundServer::stoppedServer()
{
    QVERIFY(startGame());
    QVERIFY(soundReachesTheSink());
    m_server->pause();
    const qsizetype soundsBefore = m_server->soundsBegun.size();

    // The splash and a theme launch go on at their pace, and the game asks
    // the server again at the next sounds: it never waits for it.
    QList<qint64> shots;
    const qint64 longestTick = playSplash(*m_server, &shots);
    QVERIFY2(longestTick >= 0 && longestTick < heldUp,
        qPrintable(QStringLiteral("the splash stood still for %1 ms").arg(longestTick)));
    QCOMPARE(shots.size(), 4);
    const qint64 launch = launchTheme(*m_server);
    QVERIFY2(launch >= 0 && launch < heldUp, qPrintable(QStringLiteral("the launch took %1 ms").arg(launch)));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_errors->text().contains(QLatin1String("wuppdix: no sound: the sound server ") + m_server->address()
                + " does not answer within 3 s\n");
        },
        patience));

    // When it goes on, it plays none of the sounds asked for meanwhile:
    // they would all come late.
    m_server->resume();
    QVERIFY(m_server->allReported());
    QCOMPARE(m_server->soundsBegun.size(), soundsBefore);
    // And the sound comes back, with one line that says so.
    QVERIFY(soundReachesTheSink());
    const QStringList lines = m_errors->take().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.last(), QLatin1String("wuppdix: sound again, through the sound server ") + m_server->address());
}

void TestSoundServer::restartedServer_data()
{
    addServers();
}

void TestSoundServer::restartedServer()
{
    QVERIFY(startGame());
    QVERIFY(soundReachesTheSink());
    // Killed and started again at once, while the game waits at its main
    // menu: the next theme launch has its sound.
    m_server->killPulseServer();
    QVERIFY(m_server->start());
    const qsizetype soundsBefore = m_server->soundsBegun.size();
    QVERIFY(launchTheme(*m_server) >= 0);
    QVERIFY(QTest::qWaitFor([&] { return m_server->soundsBegun.size() > soundsBefore; }, patience));
    const QStringList lines = m_errors->take().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines,
        (QStringList { QLatin1String("wuppdix: no sound: lost the sound server ") + m_server->address()
                + ": Connection terminated",
            QLatin1String("wuppdix: sound again, through the sound server ") + m_server->address() }));
}

QTEST_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
