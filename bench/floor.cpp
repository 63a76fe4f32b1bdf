// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A second reference for the start-up and memory figures: what Qt itself
// needs to put the splash's first picture on the screen, without any of the
// game. One window of the splash's size, white, with the credit line in the
// game's font and the loudspeaker bitmap decoded from the game's own file,
// linked to Qt Widgets only, as the game's program is (its sounds come from
// a module it loads later). Like the splash, it takes its crosshair cursor
// from the game's icon file right after its first paint.
//
// Started as "bench_floor slide SECONDS" it is instead the reference of the
// slide's processor time: plain Qt moving a box of the target's size 4
// pixels (60 twips) to the right every 10 ms, on a precise QTimer, over a
// picture of the playfield's size, in a window of a theme window's size.
#include "bench/procfs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace {

QImage read(const char *file)
{
    const QString path = QStringLiteral(WUPPDIX_ART_DIR "/") + QLatin1String(file);
    QImageReader reader(path, path.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

class Splash : public QWidget
{
public:
    Splash()
    {
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::white));
        m_speaker = QPixmap::fromImage(read("loudspeakerPicture.bmp"));
        auto *credit = new QLabel(QStringLiteral("© Wuppdix-Team"), this);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(static_cast<int>(std::lround(8.25 * 4.0 / 3.0)));
        credit->setFont(font);
        credit->setGeometry(171, 155, 89, 17);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(251, 219, m_speaker);
        if (m_cursorSet)
            return;
        m_cursorSet = true;
        QMetaObject::invokeMethod(
            this, [this] { setCursor(QCursor(QPixmap::fromImage(read("magentaCrosshairCursor.ico")), 16, 16)); },
            Qt::QueuedConnection);
    }

private:
    QPixmap m_speaker;
    bool m_cursorSet = false;
};

class Picture : public QWidget
{
public:
    Picture(QWidget *parent, const QPixmap &picture)
        : QWidget(parent)
        , m_picture(picture)
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};

class Box : public QWidget
{
public:
    explicit Box(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0xFF, 0x80, 0x00)); }
};

int slide(int seconds)
{
    QWidget window;
    window.resize(452, 503);
    QImage playfield(441, 360, QImage::Format_RGB32);
    for (int y = 0; y < playfield.height(); ++y)
        for (int x = 0; x < playfield.width(); ++x)
            playfield.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    auto *picture = new Picture(&window, QPixmap::fromImage(playfield));
    picture->setGeometry(8, 104, 441, 360);
    auto *box = new Box(&window);
    box->setGeometry(8, 104, 33, 33);
    window.show();

    int ticks = 0;
    bool counting = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        box->move(box->x() + 4 > 400 ? 8 : box->x() + 4, box->y());
        ticks += counting ? 1 : 0;
    });
    timer.start(10);
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();

    counting = true;
    const double cpuBefore = bench::processorTimeMs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = double(wall.nsecsElapsed()) / 1e6;
    std::printf("floorslide.ticks_per_s %.3f\n", 1000.0 * ticks / ms);
    std::printf("floorslide.cpu_pct %.3f\n", 100.0 * (bench::processorTimeMs() - cpuBefore) / ms);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("slide"))
        return slide(app.arguments().value(2).toInt());
    Splash window;
    window.resize(304, 277);
    window.show();
    return app.exec();
}
