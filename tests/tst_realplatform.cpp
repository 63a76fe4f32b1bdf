// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Faults of the real platform, with Qt's own timers, message boxes and sound
// on the offscreen screen: the close box of a theme window's frame in the
// middle of a level and under an open message box, a machine without an
// audio device, a sound module that is missing or broken, a scale factor of
// 2 and a machine without the Liberation fonts. CTest runs the layout test three times: as is, with
// QT_SCALE_FACTOR=2, and with a fontconfig that knows only DejaVu.
#include "app/composition.h"
#include "app/startup.h"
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
#include <QAudioDevice>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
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
// event loop, and closes the box afterwards with its OK button.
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
            if (m_onBox)
                m_onBox(box);
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start(10);
    }
    QStringList texts;

private:
    std::function<void(QMessageBox *)> m_onBox;
    QTimer m_poll;
    QPointer<QMessageBox> m_last;
};

// Everything written to the error output (file descriptor 2) while it lives.
class ErrorOutput
{
public:
    ErrorOutput()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~ErrorOutput() { restore(); }

    // Ends the capture; what was written.
    QString take()
    {
        restore();
        QFile file;
        file.open(m_file, QIODevice::ReadOnly);
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

const QList<res::Name> sounds = res::sounds();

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
    void noAudioDevice();
    void noSoundServerSaidOnce();
    void soundComesBack();
    void brokenSoundModule_data();
    void brokenSoundModule();
    void layoutInTwips_data();
    void layoutInTwips();

private:
    game::ThemeWindow *launch(const QString &theme);
    std::unique_ptr<platform::QtPlatform> m_qt;
    QTemporaryDir m_scratch;
};

void TestRealPlatform::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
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
    QPointer<game::ThemeWindow> w = launch(theme);
    QVERIFY(w);
    const game::ThemeSpec &themeSpec = w->themeSpec();
    leftClick(w->findChild<QWidget *>(klicken ? themeSpec.klickenLabelName : QStringLiteral("Label4")));
    w->findChild<QAction *>(QStringLiteral("Unmöglich"))->trigger();
    leftClick(w->findChild<QWidget *>(klicken ? QStringLiteral("Command1") : QStringLiteral("Command3")));
    QWidget *target = w->findChild<QWidget *>(klicken ? QStringLiteral("Picture1") : QStringLiteral("Picture2"));
    QTRY_VERIFY(target->isVisible()); // the level runs

    pressCloseBox(w);
    QCOMPARE(shell::Windows::existing(), QStringList { QStringLiteral("Hauptmenü") });
    QVERIFY(shell::Windows::find(QStringLiteral("Hauptmenü"))->isVisible());
    QTRY_VERIFY(w.isNull());
    // Long enough for the loss of either mode: a timer left behind would
    // tick into a destroyed window or bring up the loss message.
    QTest::qWait(1500);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(shell::Windows::existing(), QStringList { QStringLiteral("Hauptmenü") });
}

void TestRealPlatform::closeBoxUnderAMessageBox()
{
    QPointer<game::ThemeWindow> w = launch(QStringLiteral("Computer"));
    bool stillThere = false;
    BoxWatch boxes([&](QMessageBox *) {
        pressCloseBox(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stillThere = !w.isNull() && w->isVisible() && shell::Windows::find(QStringLiteral("Computer")) == w;
    });
    leftClick(w->findChild<QWidget *>(QStringLiteral("Label4")));
    w->findChild<QAction *>(QStringLiteral("Unmöglich"))->trigger();
    leftClick(w->findChild<QWidget *>(QStringLiteral("Command3")));
    // At 5 ms a tick the target reaches the loss line in about half a second.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(), w->themeSpec().lossMessage);
    // While the box was open Qt held the close request back, and the game
    // went on to its end: the target is hidden once the box is closed.
    QVERIFY(stillThere);
    QTRY_VERIFY(!w->findChild<QWidget *>(QStringLiteral("Picture2"))->isVisible());
    // Afterwards the close box works as ever.
    pressCloseBox(w);
    QTRY_VERIFY(w.isNull());
    QVERIFY(shell::Windows::find(QStringLiteral("Hauptmenü"))->isVisible());
    QTest::qWait(300);
    QCOMPARE(boxes.texts.size(), 1);
}

void TestRealPlatform::accessiblePressUnderAMessageBox()
{
    // The loss message of the slide is open; a screen reader presses the
    // back button behind it, then every other control and menu item. The
    // box takes all input while it is open: nothing reaches the window.
    QPointer<game::ThemeWindow> w = launch(QStringLiteral("Computer"));
    QStringList before;
    QStringList during;
    bool boxStayed = false;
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
        // A pressed push button clicks after a short animation.
        QTest::qWait(300);
        during = state();
        boxStayed = QApplication::activeModalWidget() == box && box->isVisible();
    });
    leftClick(w->findChild<QWidget *>(QStringLiteral("Label4")));
    w->findChild<QAction *>(QStringLiteral("Unmöglich"))->trigger();
    leftClick(w->findChild<QWidget *>(QStringLiteral("Command3")));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(), w->themeSpec().lossMessage);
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

void TestRealPlatform::noAudioDevice()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        QSKIP("this machine has an audio device; CTest runs this test without one");
    // The splash plays its sound four times on its 400 ms clock; the clock
    // keeps its pace and the window its build-up, silently.
    shell::Windows::open("Start");
    auto *counter = shell::Windows::find(QStringLiteral("Start"))->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("10"), 10000);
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

void TestRealPlatform::noSoundServerSaidOnce()
{
    // Without a sound server the game says so once, in its own line, and
    // none of Qt Multimedia's warnings reach the error output, however
    // often it plays.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    platform::QtPlatform silent;
    ErrorOutput errors;
    QVERIFY(app::loadSounds(silent, sounds, WUPPDIX_SOUND_MODULE_FILE));
    for (int i = 0; i < 20; ++i)
        silent.playSound(sounds.at(i % 2).toString());
    QTest::qWait(500);
    const QStringList lines = errors.take().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("wuppdix: no sound: ")), qPrintable(lines.first()));
}

void TestRealPlatform::soundComesBack()
{
    // A sound server that starts after the game: the next sound played
    // reaches it. Qt Multimedia asks for a server only once per process, so
    // CTest runs this alone (tst_realplatform_soundback).
    if (qEnvironmentVariableIsEmpty("WUPPDIX_TEST_SOUND_BACK"))
        QSKIP("runs in a process of its own: tst_realplatform_soundback");
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    QVERIFY2(!pulseaudio.isEmpty() && !pactl.isEmpty(), "pulseaudio and pactl (tools/setup.sh installs them)");
    QVERIFY(m_scratch.isValid());
    const QString socket = m_scratch.filePath(QStringLiteral("pulse-native"));
    const QByteArray server = "unix:" + socket.toLocal8Bit();
    qputenv("PULSE_SERVER", server);

    platform::QtPlatform qt;
    ErrorOutput errors;
    QVERIFY(app::loadSounds(qt, sounds, WUPPDIX_SOUND_MODULE_FILE));
    qt.playSound(sounds.first().toString()); // no server yet: silent
    QVERIFY(errors.take().startsWith(QStringLiteral("wuppdix: no sound: ")));

    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_scratch.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch.path());
    daemon.setProcessEnvironment(env);
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon.start(pulseaudio,
        { QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=wuppdix"), QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket) });
    QVERIFY(daemon.waitForStarted());
    auto pactlOutput = [&](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(pactl, QStringList { QStringLiteral("--server=") + QString::fromLocal8Bit(server) } + args);
        p.waitForFinished(5000);
        return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!pactlOutput({ QStringLiteral("info") }).isEmpty(), 20000);

    // The next sound: the game becomes a client of the server and plays.
    qt.playSound(sounds.first().toString());
    QTRY_VERIFY_WITH_TIMEOUT(
        !pactlOutput({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs") }).isEmpty(),
        5000);
    daemon.terminate();
    daemon.waitForFinished(5000);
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
