// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Every click counts. A press that comes soon after another, near it,
// reaches the control as a double click and is a press all the same; and a
// click lands on the control drawn under the pointer, to the device pixel.
// CTest runs the hit area at device pixel ratios 1, 1.25, 1.5 and 2.
#include "themegame.h"

#include "ui/clicks.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <functional>

class TestClicks : public QObject
{
    Q_OBJECT
private slots:
    void pressesMakeClicks_data();
    void pressesMakeClicks();
    void quickSecondClickCounts_data();
    void quickSecondClickCounts();
    void hitAreaIsTheDrawnTarget_data();
    void hitAreaIsTheDrawnTarget();
};

namespace {

// The mouse as the window system moves it: the left button pressed and
// released at a device pixel of a window, at a time in milliseconds. Qt
// makes a double click of a second press that comes soon after the first
// and near it, as it does for the player's mouse.
class Mouse
{
public:
    explicit Mouse(QWidget *window)
        : m_window(window->windowHandle())
    {
        QVERIFY(m_window);
    }

    // A click some milliseconds after the last one; a new Mouse starts well
    // apart from every click before it.
    void click(QPoint devicePixel, int after = 1000)
    {
        clock += after;
        const QPointF local = QPointF(devicePixel) / m_window->devicePixelRatio();
        const QPointF global = m_window->mapToGlobal(local);
        qt_handleMouseEvent(
            m_window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, clock);
        qt_handleMouseEvent(
            m_window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, clock + 8);
    }

private:
    QWindow *m_window;
    static inline int clock = 1000000;
};

// The device pixels a control is drawn on at a device pixel ratio of 1: its
// rectangle in the window.
QRect placeInWindow(QWidget *control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// The window as it stands on the screen, in device pixels.
QImage screenImage(QWidget *window)
{
    window->repaint();
    return window->screen()
        ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The device pixels the control covers where it is drawn: those that change
// when it is hidden.
QRect drawnRect(QWidget *control)
{
    QWidget *window = control->window();
    const QImage shown = screenImage(window);
    control->hide();
    const QImage hidden = screenImage(window);
    control->show();
    QRect r;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != hidden.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Counts the double clicks a control is sent.
class DoubleClicks : public QObject
{
public:
    explicit DoubleClicks(QWidget *control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MouseButtonDblClick;
        return false;
    }
};

using Setup = std::function<QWidget *(ThemeGame &)>; // the control, ready to be clicked
using Check = std::function<void(ThemeGame &)>; // what its click must have done

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Check)

// The mouse events a clickable label receives, and the clicks they make:
// one click for each press, whether it came as a press or as a double click,
// and never two for one press.
void TestClicks::pressesMakeClicks_data()
{
    QTest::addColumn<QList<int>>("events"); // press, double click, release (left button); right-button double click
    QTest::addColumn<int>("clicks");
    constexpr int press = QEvent::MouseButtonPress, dbl = QEvent::MouseButtonDblClick,
                  release = QEvent::MouseButtonRelease, rightDbl = -QEvent::MouseButtonDblClick;
    QTest::newRow("press, release") << QList<int> { press, release } << 1;
    QTest::newRow("a double click as Qt delivers it") << QList<int> { press, release, dbl, release } << 2;
    QTest::newRow("the double click alone") << QList<int> { dbl, release } << 1;
    QTest::newRow("press and double click for one press") << QList<int> { press, dbl, release } << 1;
    QTest::newRow("double click of the right button") << QList<int> { rightDbl, release } << 0;
}

void TestClicks::pressesMakeClicks()
{
    QFETCH(QList<int>, events);
    QFETCH(int, clicks);
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Fangen"), &window);
    label->setGeometry(10, 10, 97, 33);
    int clicked = 0;
    connect(ui::clicks(label), &ui::Clicks::clicked, label, [&clicked] { ++clicked; });
    window.show();
    const QPointF at(5, 5);
    const QPointF global = label->mapToGlobal(at);
    for (int e : events) {
        const Qt::MouseButton button = e < 0 ? Qt::RightButton : Qt::LeftButton;
        const auto type = QEvent::Type(std::abs(e));
        QMouseEvent event(
            type, at, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
    QCOMPARE(clicked, clicks);
}

// A miss just beside a control, then at once a click just inside its edge:
// the second press comes as a double click and must count as the player's
// click, on the targets, the choice labels, a button and the splash's Start.
void TestClicks::quickSecondClickCounts_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Check>("check");

    QTest::newRow("Klicken: target") << "Computer" << Setup([](ThemeGame &g) {
        g.start(GameMode::Click);
        g.advance(1800); // the first appearance
        return g.control("Picture1");
    }) << Check([](ThemeGame &g) { QCOMPARE(g.text("Text2"), "1"); });
    QTest::newRow("Fangen: target") << "Fisch" << Setup([](ThemeGame &g) {
        g.start(GameMode::Catch);
        g.advance(15); // the first slide step shows it
        return g.control("Picture2");
    }) << Check([](ThemeGame &g) { QCOMPARE(g.text("Text2"), "1"); });
    QTest::newRow("choice \"Klicken\"") << "Dschungel"
                                        << Setup([](ThemeGame &g) { return g.control(g.themeSpec.klickenLabelName); })
                                        << Check([](ThemeGame &g) {
                                               QVERIFY(!g.shown("Frame2"));
                                               QVERIFY(g.item(g.name, "Klicken")->isChecked());
                                           });
    QTest::newRow("choice \"Fangen\"") << "Horror" << Setup([](ThemeGame &g) { return g.control("Label4"); })
                                       << Check([](ThemeGame &g) {
                                              QVERIFY(!g.shown("Frame2"));
                                              QVERIFY(g.item(g.name, "Fangen")->isChecked());
                                          });
    QTest::newRow("button Start") << "Smiley" << Setup([](ThemeGame &g) {
        g.click(g.themeSpec.klickenLabelName);
        return g.control("Command1");
    }) << Check([](ThemeGame &g) { QCOMPARE(g.text("Label2"), "Level 1"); });
    QTest::newRow("splash: Start picture") << QString() << Setup([](ThemeGame &g) {
        shell::Windows::open("Start");
        g.advance(4000); // the Start picture shows
        return g.GameFixture::control("Start", "Image5");
    }) << Check([](ThemeGame &) { QVERIFY(shell::Windows::find("Hauptmenü")); });
}

void TestClicks::quickSecondClickCounts()
{
    QFETCH(QString, theme);
    QFETCH(Setup, setup);
    QFETCH(Check, check);
    ThemeGame g(theme.isEmpty() ? QStringLiteral("Computer") : theme);
    if (theme.isEmpty())
        shell::Windows::close(g.name);
    QWidget *control = setup(g);
    QVERIFY(control && control->isVisible());
    QWidget *window = control->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    g.vp.settle();
    const DoubleClicks doubleClicks(control);
    const QRect place = placeInWindow(control);
    const int middle = place.center().y();

    Mouse mouse(window);
    mouse.click({ place.left() - 2, middle }); // a miss beside it
    g.vp.settle();
    mouse.click({ place.left() + 2, middle }, 50); // at once, just inside
    g.vp.settle();
    QCOMPARE(doubleClicks.count, 1);
    check(g);
}

// Each corner pixel of the target counts as a hit, the pixel just outside
// each edge does not: the hit area is the drawn target, at the ratio CTest
// gives (QT_SCALE_FACTOR). The places put the target on odd and even
// logical pixels, whose edges fall between device pixels at 1.25 and 1.5.
void TestClicks::hitAreaIsTheDrawnTarget_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    for (int left : { 120, 135 })
        for (int top : { 1560, 1575 })
            QTest::addRow("at %d, %d twips", left, top) << left << top;
}

void TestClicks::hitAreaIsTheDrawnTarget()
{
    QFETCH(int, left);
    QFETCH(int, top);
    ThemeGame g("Computer");
    g.start(GameMode::Click);
    g.advance(1800); // the first appearance; no tick moves it while we click
    QWidget *target = g.control("Picture1");
    QVERIFY(target->isVisible());
    ui::setLeft(target, left);
    ui::setTop(target, top);
    QVERIFY(QTest::qWaitForWindowExposed(g.window));
    const qreal ratio = g.window->windowHandle()->devicePixelRatio();
    QCOMPARE(ratio, qApp->devicePixelRatio());

    const QRect drawn = drawnRect(target);
    // 33 logical pixels wide and high, to a device pixel.
    QVERIFY2(std::abs(drawn.width() - 33 * ratio) <= 1 && std::abs(drawn.height() - 33 * ratio) <= 1,
        qPrintable(QString("drawn %1 x %2 at ratio %3").arg(drawn.width()).arg(drawn.height()).arg(ratio)));

    const QPoint c = drawn.center();
    const struct
    {
        const char *where;
        QPoint pixel;
        bool hit;
    } probes[] = {
        { "top left corner", drawn.topLeft(), true },
        { "top right corner", drawn.topRight(), true },
        { "bottom left corner", drawn.bottomLeft(), true },
        { "bottom right corner", drawn.bottomRight(), true },
        { "left of the left edge", { drawn.left() - 1, c.y() }, false },
        { "right of the right edge", { drawn.right() + 1, c.y() }, false },
        { "above the top edge", { c.x(), drawn.top() - 1 }, false },
        { "below the bottom edge", { c.x(), drawn.bottom() + 1 }, false },
    };
    Mouse mouse(g.window);
    for (const auto &probe : probes) {
        target->show(); // a hit hides it
        const int before = g.hits();
        mouse.click(probe.pixel);
        g.vp.settle();
        QVERIFY2(g.hits() == before + (probe.hit ? 1 : 0),
            qPrintable(QString("%1 (device pixel %2, %3 of the target drawn on %4, %5 to %6, %7): %8")
                           .arg(probe.where)
                           .arg(probe.pixel.x())
                           .arg(probe.pixel.y())
                           .arg(drawn.left())
                           .arg(drawn.top())
                           .arg(drawn.right())
                           .arg(drawn.bottom())
                           .arg(probe.hit ? "no hit" : "a hit")));
    }
}

QTEST_MAIN(TestClicks)
#include "tst_clicks.moc"
