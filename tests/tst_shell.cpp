// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The end of the game and the two dialogs, on the virtual clock: the credits
// screen runs its time line tick by tick and ends the process once, whatever
// window it came from and whatever the player does meanwhile; the rules and
// info dialogs exist once, start fresh after closing, close by their OK
// buttons (and "info" by Enter and Esc), and outlive the window that opened
// them.
#include "game/themewindow.h"
#include "gamefixture.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/credits.h"
#include "shell/dialogs.h"
#include "shell/mainmenu.h"

#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void creditsTimeline_data();
    void creditsTimeline();
    void creditsIgnoreThePlayer();
    void dialogsAreSingleAndFresh_data();
    void dialogsAreSingleAndFresh();
    void infoClosesOnEnterAndEsc_data();
    void infoClosesOnEnterAndEsc();
    void dialogsOutliveTheirOpener();
    void closingMenuThroughFrame_data();
    void closingMenuThroughFrame();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
    void windowFrames_data();
    void windowFrames();
    void closingSplashThroughFrame();
    void firstPlaceOnScreen_data();
    void firstPlaceOnScreen();
    void windowsOpenUnderTheirNames();
    void nothingOverTheLogoCutsALetter_data();
    void nothingOverTheLogoCutsALetter();
};

namespace {

const QString menu = QStringLiteral("Hauptmenü");

// The name of a window's "Infos" item: Computer spells it "infos".
QString infosItem(const QString &window)
{
    if (auto *theme = shell::Windows::find<game::ThemeWindow>(window))
        return theme->themeSpec().infosItemName;
    return QStringLiteral("Infos");
}

// Everything a player could tell apart in a window's design state.
QStringList snapshot(ui::FormWindow *w)
{
    QStringList lines { w->windowTitle() };
    for (QWidget *c : w->client()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto *l = qobject_cast<QLabel *>(c))
            text = l->text();
        else if (auto *b = qobject_cast<QPushButton *>(c))
            text = b->text();
        lines << QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8")
                     .arg(c->objectName())
                     .arg(ui::twipsLeft(c))
                     .arg(ui::twipsTop(c))
                     .arg(ui::twipsWidth(c))
                     .arg(ui::twipsHeight(c))
                     .arg(c->isHidden() ? "hidden" : "shown", c->isEnabled() ? "enabled" : "disabled", text);
    }
    return lines;
}

// A string literal as a template argument, for checking names at compile time.
template <std::size_t size> struct Literal
{
    constexpr Literal(const char (&text)[size]) { std::copy_n(text, size, this->text); }
    char text[size];
};

// Whether a window name written as this literal compiles.
template <Literal name>
concept windowName = requires
{
    typename std::integral_constant<bool, (shell::Windows::Name(name.text), true)>;
};

static_assert(windowName<"Hauptmenü"> && windowName<"info"> && windowName<"Smiley">);
static_assert(!windowName<"Hauptmenu"> && !windowName<"Info"> && !windowName<"Smileys"> && !windowName<"">);

int topLevelsNamed(const QString &name)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            ++n;
    return n;
}

// How a label lays out its text as it paints it: the lines it breaks the
// text into at its width, the widest of them, and the pixel row below the
// lowest ink (the descenders of the last line).
struct Wrapped
{
    QStringList lines;
    qreal widest = 0;
    int inkBottom = 0;
};

Wrapped wrap(const QLabel *label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    Wrapped w;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->width());
        line.setPosition(QPointF(0, y));
        const QString text = label->text().mid(line.textStart(), line.textLength()).trimmed();
        w.lines << text;
        w.widest = qMax(w.widest, line.naturalTextWidth());
        w.inkBottom
            = qRound(line.y() + line.ascent()) + QFontMetrics(label->font()).tightBoundingRect(text).bottom() + 1;
        y += line.height();
    }
    layout.endLayout();
    return w;
}

} // namespace

// The end from the main menu (button or menu item) and from theme windows:
// the window that was left is gone, the process does not end in between,
// and the two halves of the credit line follow their timers tick by tick
// until the process ends, once, at 2200 ms, taking along the hidden main menu
// and the dialogs that are still open.
void TestShell::creditsTimeline_data()
{
    QTest::addColumn<QString>("theme"); // empty: ended from the main menu
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("main menu, button") << QString() << QString() << true;
    QTest::newRow("main menu, menu item") << QString() << QString() << false;
    QTest::newRow("Computer") << QStringLiteral("Computer") << QStringLiteral("Image3") << false;
    QTest::newRow("Fisch") << QStringLiteral("Fisch") << QStringLiteral("Image1") << false;
}

void TestShell::creditsTimeline()
{
    QFETCH(QString, theme);
    QFETCH(QString, picture);
    QFETCH(bool, byButton);
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    const QString origin = theme.isEmpty() ? menu : theme;
    if (!theme.isEmpty())
        QVERIFY(f.click(menu, picture));
    QVERIFY(f.window(origin)->isVisible());
    QVERIFY(f.choose(origin, QStringLiteral("Regeln")));
    QVERIFY(f.choose(origin, infosItem(origin)));

    QVERIFY(byButton ? f.click(origin, QStringLiteral("Command1")) : f.choose(origin, QStringLiteral("Ende")));
    const qint64 openedAt = f.vp.now();
    QVERIFY(!f.window(origin));
    QVERIFY(f.window(QStringLiteral("Ende1")) && f.window(QStringLiteral("Ende1"))->isVisible());
    QCOMPARE(f.vp.endCount, 0);

    // The credit line's halves: the lead-in words "Ein Spiel der" on the
    // clock Timer2 and the name "Wuppdixer" on Timer1.
    const QString credits = QStringLiteral("Ende1");
    auto *leadIn = f.control<QLabel>(credits, QStringLiteral("Label1"));
    auto *name = f.control<QLabel>(credits, QStringLiteral("Label2"));
    auto *nameTimer = f.control<platform::Timer>(credits, QStringLiteral("Timer1"));
    auto *leadInTimer = f.control<platform::Timer>(credits, QStringLiteral("Timer2"));
    for (int tick = 0; tick <= 22; ++tick) {
        if (tick > 0)
            f.advance(100);
        const int ms = tick * 100;
        // Timer2 ticks from 100 ms to 1300 ms; Timer1 from 600 ms on.
        const int leadInTicks = qMin(tick, 13);
        const int nameTicks = qMax(0, tick - 5);
        const QByteArray at = QByteArray::number(ms) + " ms";
        QVERIFY2(f.text(credits, QStringLiteral("Text2")) == QString::number(leadInTicks), at);
        QVERIFY2(f.text(credits, QStringLiteral("Text1")) == QString::number(nameTicks), at);
        QVERIFY2(leadInTimer->isRunning() == (leadInTicks < 13), at);
        QVERIFY2(nameTimer->isRunning() == (ms >= 500), at);
        QVERIFY2(leadIn->isVisible() == (leadInTicks >= 1), at);
        QVERIFY2(name->isVisible() == (nameTicks >= 1), at);
        QVERIFY2(ui::twipsTop(leadIn) == 2520 - 120 * qBound(0, leadInTicks - 3, 10), at);
        QVERIFY2(ui::twipsTop(name) == 2400 - 120 * qBound(0, nameTicks - 2, 9), at);
        QVERIFY2(f.vp.endCount == (ms == 2200 ? 1 : 0), at);
    }
    QCOMPARE(f.vp.endedAt, openedAt + 2200);
    QCOMPARE(ui::twipsTop(leadIn), 1320);
    QCOMPARE(ui::twipsTop(name), 1320);
    QCOMPARE(ui::twipsLeft(leadIn), 120);
    QCOMPARE(ui::twipsLeft(name), 2160);
    // Everything still there went with the process.
    QCOMPARE(f.window(menu) != nullptr, !theme.isEmpty());
    if (!theme.isEmpty())
        QVERIFY(!f.window(menu)->isVisible());
    QVERIFY(f.window(QStringLiteral("Regel")) && f.window(QStringLiteral("info")));
    f.advance(1000);
    QCOMPARE(f.vp.endCount, 1);
}

// Clicks, keys and a close request from the window manager neither close
// nor hurry the credits.
void TestShell::creditsIgnoreThePlayer()
{
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    QVERIFY(f.click(menu, QStringLiteral("Command1")));
    const qint64 openedAt = f.vp.now();
    f.advance(1000);
    QPointer<ui::FormWindow> w = f.window(QStringLiteral("Ende1"));
    for (const char *name : { "Label1", "Label2", "Image1", "Image2", "Image3" })
        QVERIFY2(f.click(QStringLiteral("Ende1"), QString::fromLatin1(name)), name);
    QTest::mouseClick(w->client(), Qt::LeftButton, {}, QPoint(5, 5));
    for (Qt::Key key : { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Q })
        QTest::keyClick(w, key);
    QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
    w->close();
    f.vp.settle();
    QVERIFY(w && w->isVisible());
    QCOMPARE(f.window(QStringLiteral("Ende1")), w.data());
    QCOMPARE(f.vp.endCount, 0);
    f.advance(1199);
    QCOMPARE(f.vp.endCount, 0);
    f.advance(1);
    QCOMPARE(f.vp.endCount, 1);
    QCOMPARE(f.vp.endedAt, openedAt + 2200);
}

// A second "Regeln" or "Infos" shows the same window; after its OK button or
// its close box it is gone, and the next opening is the design state again.
void TestShell::dialogsAreSingleAndFresh_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Regel, OK") << "Regel"
                               << "Regeln"
                               << "Command1" << false;
    QTest::newRow("Regel, close box") << "Regel"
                                      << "Regeln"
                                      << "Command1" << true;
    QTest::newRow("info, OK") << "info"
                              << "Infos"
                              << "cmdOK" << false;
    QTest::newRow("info, close box") << "info"
                                     << "Infos"
                                     << "cmdOK" << true;
}

void TestShell::dialogsAreSingleAndFresh()
{
    QFETCH(QString, dialog);
    QFETCH(QString, item);
    QFETCH(QString, okButton);
    QFETCH(bool, byCloseBox);
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    QVERIFY(f.choose(menu, item));
    QPointer<ui::FormWindow> first = f.window(dialog);
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->focusWidget(), f.control(dialog, okButton));
    const QStringList design = snapshot(first);

    QVERIFY(f.choose(menu, item));
    QCOMPARE(f.window(dialog), first.data());
    QCOMPARE(topLevelsNamed(dialog), 1);

    // Disturb the dialog, then close it.
    QWidget *someLabel = f.control(dialog, QStringLiteral("Label1"));
    ui::setTop(someLabel, ui::twipsTop(someLabel) + 120);
    f.control(dialog, QStringLiteral("Image2"))->hide();
    first->move(first->pos() + QPoint(40, 30));
    QVERIFY(snapshot(first) != design);
    if (byCloseBox) {
        first->close();
        f.vp.settle();
    } else {
        QVERIFY(f.click(dialog, okButton));
    }
    QVERIFY(!first);
    QVERIFY(!f.window(dialog));
    QCOMPARE(f.vp.endCount, 0); // the main menu is still there

    QVERIFY(f.choose(menu, item));
    ui::FormWindow *second = f.window(dialog);
    QVERIFY(second && second->isVisible());
    QCOMPARE(snapshot(second), design);
    QCOMPARE(second->focusWidget(), f.control(dialog, okButton));
    QCOMPARE(topLevelsNamed(dialog), 1);
}

// Enter and Esc close "info", whether the OK button or the window gets the
// key; other keys do not.
void TestShell::infoClosesOnEnterAndEsc_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toButton");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return to the button") << int(Qt::Key_Return) << 0 << true << true;
    QTest::newRow("Return to the window") << int(Qt::Key_Return) << 0 << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
    QTest::newRow("Esc to the button") << int(Qt::Key_Escape) << 0 << true << true;
    QTest::newRow("Esc to the window") << int(Qt::Key_Escape) << 0 << false << true;
    QTest::newRow("a letter") << int(Qt::Key_X) << 0 << true << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << true << false;
}

void TestShell::infoClosesOnEnterAndEsc()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toButton);
    QFETCH(bool, closes);
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    QVERIFY(f.choose(menu, QStringLiteral("Infos")));
    ui::FormWindow *info = f.window(QStringLiteral("info"));
    QWidget *target = toButton ? info->focusWidget() : static_cast<QWidget *>(info);
    QCOMPARE(info->focusWidget(), f.control(QStringLiteral("info"), QStringLiteral("cmdOK")));
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    f.vp.settle();
    QCOMPARE(f.window(QStringLiteral("info")) == nullptr, closes);
    QVERIFY(f.window(menu)->isVisible());
    QCOMPARE(f.vp.endCount, 0);
}

// Dialogs opened from a theme window stay open over the back button and the
// next theme launch, and the next theme's "Regeln" finds the same dialog.
void TestShell::dialogsOutliveTheirOpener()
{
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    QVERIFY(f.click(menu, QStringLiteral("Image3"))); // Computer
    const QString computer = QStringLiteral("Computer");
    QVERIFY(f.choose(computer, QStringLiteral("Regeln")));
    QVERIFY(f.choose(computer, infosItem(computer)));
    QPointer<ui::FormWindow> regel = f.window(QStringLiteral("Regel"));
    QPointer<ui::FormWindow> info = f.window(QStringLiteral("info"));
    QVERIFY(regel && info);

    QVERIFY(f.click(computer, shell::Windows::find<game::ThemeWindow>(computer)->themeSpec().klickenLabelName));
    QVERIFY(f.click(computer, QStringLiteral("Command2")));
    QVERIFY(!f.window(computer));
    QVERIFY(f.window(menu)->isVisible());
    QVERIFY(regel && regel->isVisible());
    QVERIFY(info && info->isVisible());

    QVERIFY(f.click(menu, QStringLiteral("Image4"))); // Horror
    QVERIFY(regel && regel->isVisible() && info && info->isVisible());
    QVERIFY(f.choose(QStringLiteral("Horror"), QStringLiteral("Regeln")));
    QCOMPARE(f.window(QStringLiteral("Regel")), regel.data());
    QCOMPARE(topLevelsNamed(QStringLiteral("Regel")), 1);
    QCOMPARE(f.vp.endCount, 0);
}

// Closing the main menu through its frame is no "&Ende": no credits. With no
// dialog open the process ends at once; an open dialog keeps it going until
// its OK button closes the last window.
void TestShell::closingMenuThroughFrame_data()
{
    QTest::addColumn<QString>("dialog"); // empty: none open
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("okButton");
    QTest::newRow("no dialog") << QString() << QString() << QString();
    QTest::newRow("Regel open") << "Regel"
                                << "Regeln"
                                << "Command1";
    QTest::newRow("info open") << "info"
                               << "Infos"
                               << "cmdOK";
}

void TestShell::closingMenuThroughFrame()
{
    QFETCH(QString, dialog);
    QFETCH(QString, item);
    QFETCH(QString, okButton);
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    if (!dialog.isEmpty())
        QVERIFY(f.choose(menu, item));
    f.advance(500);
    f.window(menu)->close();
    f.vp.settle();
    QVERIFY(!f.window(menu));
    QVERIFY(!f.window(QStringLiteral("Ende1")));
    if (!dialog.isEmpty()) {
        QCOMPARE(f.vp.endCount, 0);
        f.advance(3000);
        QCOMPARE(f.vp.endCount, 0);
        QVERIFY(f.click(dialog, okButton));
    }
    QCOMPARE(f.vp.endCount, 1);
    QCOMPARE(f.vp.endedAt, f.vp.now());
}

// Every label of the dialogs, and the credit line at rest, shows its exact
// text in its font at its place, whole: no line cut off at the bottom or the
// right, "Vorein- stellung" on two lines broken after the hyphen, and each
// half of the credit line on one line.
void TestShell::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QStringList>("lines"); // empty: not checked
    const QFont dialogFont = ui::defaultFont();
    const QFont keyword = ui::arial(9.75, ui::FontStyle::Bold);
    const QString rules = QStringLiteral("Regel");
    const QString info = QStringLiteral("info");
    const QString credits = QStringLiteral("Ende1");
    QTest::newRow("Regel Label1") << rules << "Label1"
                                  << "Regeln" << ui::arial(48) << QPoint(720, 120) << QStringList { "Regeln" };
    QTest::newRow("Regel Label2") << rules << "Label2"
                                  << "Bei diesem Spiel ist es das Ziel die Bilder die auf dem Bildschirm "
                                     "Auftauchen zu treffen."
                                  << dialogFont << QPoint(960, 1320) << QStringList();
    QTest::newRow("Regel Label3") << rules << "Label3"
                                  << "Ziel" << keyword << QPoint(240, 1320) << QStringList();
    QTest::newRow("Regel Label4") << rules << "Label4"
                                  << QStringLiteral("Es gibt insgesamt 4 Level, um in die nächste Level zu "
                                                    "gelangen, muss man alle 10 Bilder, die auf dem Bildschirm "
                                                    "erscheinen anklicken. Schafft man dies nicht, so können sie "
                                                    "einen neuen Versuch starten. Viel Spass!!!")
                                  << dialogFont << QPoint(960, 1800) << QStringList();
    QTest::newRow("Regel Label5") << rules << "Label5"
                                  << "Regeln" << keyword << QPoint(120, 1800) << QStringList();
    QTest::newRow("Regel Label6") << rules << "Label6"
                                  << "Vorein- stellung" << ui::arial(9, ui::FontStyle::Bold) << QPoint(120, 2880)
                                  << QStringList { "Vorein-", "stellung" };
    QTest::newRow("Regel Label7") << rules << "Label7"
                                  << "Zu Beginn des Spiels starten sie immer im mittleren Schwierigkeitsgrad."
                                  << dialogFont << QPoint(960, 2880) << QStringList();
    QTest::newRow("info lblTitle") << info << "lblTitle"
                                   << "Wuppdix" << ui::arial(15.75, ui::FontStyle::Italic) << QPoint(120, 120)
                                   << QStringList { "Wuppdix" };
    QTest::newRow("info Label1") << info << "Label1"
                                 << "Version 1.0" << ui::arial(8.25) << QPoint(120, 480)
                                 << QStringList { "Version 1.0" };
    QTest::newRow("info lblDescription") << info << "lblDescription"
                                         << "Ein Spiel der Wuppdixer" << ui::arial(8.25) << QPoint(120, 1080)
                                         << QStringList();
    QTest::newRow("info Label2") << info << "Label2"
                                 << "Dieses Spiel ist FREEWARE" << keyword << QPoint(120, 1680)
                                 << QStringList { "Dieses Spiel ist FREEWARE" };
    QTest::newRow("Ende1 Label1") << credits << "Label1"
                                  << "Ein Spiel der" << ui::arial(15.75) << QPoint(120, 1320)
                                  << QStringList { "Ein Spiel der" };
    QTest::newRow("Ende1 Label2") << credits << "Label2"
                                  << "Wuppdixer" << ui::arial(20.25) << QPoint(2160, 1320)
                                  << QStringList { "Wuppdixer" };
}

void TestShell::labelsShowTheirWholeText()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QPoint, place);
    QFETCH(QStringList, lines);
    // The places are made for Arial's metrics, which Liberation Sans shares.
    const QString family = QFontInfo(ui::defaultFont()).family();
    if (family != QStringLiteral("Arial") && family != QStringLiteral("Liberation Sans"))
        QSKIP("Arial resolves to a font of other metrics");
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(menu));
    if (window == QStringLiteral("Ende1")) {
        QVERIFY(f.click(menu, QStringLiteral("Command1")));
        f.advance(2100); // the credit line at rest
    } else {
        shell::Windows::open(shell::Windows::Name(window));
    }
    auto *label = f.control<QLabel>(window, name);
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(font).family());
    QCOMPARE(label->font().pixelSize(), font.pixelSize());
    QCOMPARE(label->font().bold(), font.bold());
    QCOMPARE(label->font().italic(), font.italic());
    QCOMPARE(QPoint(ui::twipsLeft(label), ui::twipsTop(label)), place);

    // The part of the label the window shows.
    const QRect visible = label->geometry().intersected(label->parentWidget()->rect());
    const Wrapped wrapped = wrap(label);
    if (!lines.isEmpty())
        QCOMPARE(wrapped.lines, lines);
    QVERIFY2(wrapped.widest <= visible.width(),
        qPrintable(QStringLiteral("%1 px wide, %2 shown").arg(wrapped.widest).arg(visible.width())));
    QVERIFY2(wrapped.inkBottom <= visible.height(),
        qPrintable(QStringLiteral("%1 lines reach %2 px, %3 shown")
                       .arg(wrapped.lines.size())
                       .arg(wrapped.inkBottom)
                       .arg(visible.height())));
}

// The frames: "Regel" sizable with only a close box, in the task bar; "info"
// a fixed dialog out of the task bar; "Ende1" with no frame at all.
void TestShell::windowFrames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("inTaskbar");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("sizable");
    QTest::addColumn<QSize>("clientPixels");
    QTest::addColumn<QColor>("back");
    QTest::newRow("Regel") << "Regel"
                           << "Regeln" << true << true << true << QSize(333, 258) << QColor(0, 255, 0);
    QTest::newRow("info") << "info"
                          << "Info" << false << true << false << QSize(263, 143) << QColor(Qt::white);
    QTest::newRow("Ende1") << "Ende1"
                           << "" << false << false << false << QSize(319, 177) << QColor(0, 0, 255);
}

void TestShell::windowFrames()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(bool, inTaskbar);
    QFETCH(bool, framed);
    QFETCH(bool, sizable);
    QFETCH(QSize, clientPixels);
    QFETCH(QColor, back);
    GameFixture f;
    ui::FormWindow *w = shell::Windows::open(shell::Windows::Name(window));
    const Qt::WindowFlags flags = w->windowFlags();
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->windowIcon().isNull(), !framed);
    QCOMPARE(w->windowType() == Qt::Window, inTaskbar);
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), !framed);
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), framed);
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->client()->size(), clientPixels);
    QCOMPARE(w->minimumSize() != w->maximumSize(), sizable);
    QCOMPARE(w->client()->palette().color(QPalette::Window), back);
}

// The window manager's close request (Alt+F4) on the splash ends the
// program, as leaving the last window does; the splash is a window type
// that window managers let the player close and give the keyboard.
void TestShell::closingSplashThroughFrame()
{
    GameFixture f;
    ui::FormWindow *splash = shell::Windows::open("Start");
    QVERIFY(splash->windowType() != Qt::SplashScreen);
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    f.advance(1000);
    splash->close();
    f.vp.settle();
    QVERIFY(shell::Windows::existing().isEmpty());
    QCOMPARE(f.vp.endCount, 1);
    QCOMPARE(f.vp.endedAt, f.vp.now());
}

// A window's first place: centred on the screen's available area, its frame
// kept inside; a frame larger than the area has its top-left corner on it.
void TestShell::firstPlaceOnScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("place");
    const QRect vga(0, 0, 640, 480);
    QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << QSize(480, 560) << QPoint(400, 232);
    QTest::newRow("a panel at the top") << QRect(0, 30, 1280, 994) << QSize(480, 560) << QPoint(400, 247);
    QTest::newRow("taller than the screen") << vga << QSize(480, 580) << QPoint(80, 0);
    QTest::newRow("wider and taller") << vga << QSize(700, 500) << QPoint(0, 0);
    QTest::newRow("just fits") << vga << QSize(640, 480) << QPoint(0, 0);
    QTest::newRow("a second screen") << QRect(1280, 24, 640, 456) << QSize(480, 500) << QPoint(1360, 24);
}

void TestShell::firstPlaceOnScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, frame);
    QFETCH(QPoint, place);
    QCOMPARE(ui::centredPlace(available, frame), place);
}

// Every window of the game opens under the name the window rules know it by;
// a name outside the set is none (written as a literal, it does not compile:
// see windowName above).
void TestShell::windowsOpenUnderTheirNames()
{
    GameFixture f;
    QStringList names { "Start", "Hauptmenü", "Ende1", "Regel", "info" };
    for (const game::ThemeSpec &s : game::themeCatalogue())
        names << s.name.toString();
    for (const QString &name : std::as_const(names)) {
        const std::optional<shell::Windows::Name> known = shell::Windows::Name::find(name);
        QVERIFY2(known, qPrintable(name));
        QCOMPARE(known->toString(), name);
        QCOMPARE(shell::Windows::open(*known)->objectName(), name);
    }
    QCOMPARE(shell::Windows::existing().size(), names.size());
    for (const char *unknown : { "Hauptmenu", "hauptmenü", "Ende", "Info", "Fisch ", "" })
        QVERIFY2(!shell::Windows::Name::find(QString::fromUtf8(unknown)), unknown);
}

// The bullet holes that the splash and the main menu set over the title logo
// each stand on a square of opaque white, and the splash's credit line runs
// over the logo's foot: the lettering leaves white room under every one of
// them, in the picture and in its sharper drawing, so none cuts a notch out
// of a letter or runs over one.
void TestShell::nothingOverTheLogoCutsALetter_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("over");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : { 1.0, 2.0 }) {
        QTest::addRow("Start@%g", ratio) << QStringLiteral("Start") << QStringLiteral("Image1")
                                         << QStringLiteral("titleLogo")
                                         << QStringList { "Image2", "Image3", "Image4", "Label1" } << ratio;
        QTest::addRow("Hauptmenü@%g", ratio)
            << menu << QStringLiteral("Image6") << QStringLiteral("titleLogoShot") << QStringList { "Image7" } << ratio;
    }
}

void TestShell::nothingOverTheLogoCutsALetter()
{
    QFETCH(QString, window);
    QFETCH(QString, logo);
    QFETCH(QString, picture);
    QFETCH(QStringList, over);
    QFETCH(qreal, ratio);
    GameFixture f;
    shell::Windows::open(shell::Windows::Name(window));
    auto *image = f.control<ui::ImageControl>(window, logo);
    QVERIFY(image);
    const QImage pixels = res::picture(picture, ratio).toImage();
    QCOMPARE(pixels.size(), image->size() * ratio);
    for (const QString &name : over) {
        QWidget *control = f.control(window, name);
        QVERIFY(control);
        const QRect under = control->geometry().intersected(image->geometry()).translated(-image->pos());
        QVERIFY2(!under.isEmpty(), qPrintable(name + QStringLiteral(" does not lie over the logo")));
        int inked = 0;
        for (int y = int(under.top() * ratio); y < int((under.bottom() + 1) * ratio); ++y)
            for (int x = int(under.left() * ratio); x < int((under.right() + 1) * ratio); ++x) {
                const QRgb c = pixels.pixel(x, y);
                if (qRed(c) < 245 || qGreen(c) < 245 || qBlue(c) < 245)
                    ++inked;
            }
        QVERIFY2(inked == 0, qPrintable(QStringLiteral("%1 covers %2 inked pixels").arg(name).arg(inked)));
    }
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
