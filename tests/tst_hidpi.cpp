// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Pictures on a high-density screen; CTest runs this at QT_SCALE_FACTOR 2
// and 1.5. Every kind of control that shows a picture paints it from the
// drawing made for the screen's device pixel ratio, not from the 1x picture
// blown up, and keeps the picture's 1x size in logical pixels.

#include "resources/resources.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// A pixmap's own pixels, whatever its device pixel ratio.
QImage pixels(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// The mean absolute difference of the colour channels, in levels of 255,
// over the area both images cover.
double meanDifference(const QImage &a, const QImage &b)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * w * h);
}

// A picture drawn over a ground colour, in device pixels.
QImage over(const QPixmap &picture, const QColor &ground)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ground);
    QImage image = picture.toImage();
    image.setDevicePixelRatio(1);
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

using MakeControl = std::function<QWidget *(QWidget *parent)>;

} // namespace

Q_DECLARE_METATYPE(MakeControl)

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlPaintsSharperDrawing_data();
    void controlPaintsSharperDrawing();
};

void TestHiDpi::initTestCase()
{
    QVERIFY2(qApp->devicePixelRatio() > 1.0, "run with QT_SCALE_FACTOR above 1");
}

void TestHiDpi::controlPaintsSharperDrawing_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QSize>("twips");

    auto row = [](const char *name, const char *picture, const QColor &ground, QSize twips, MakeControl make) {
        QTest::newRow(name) << make << QString(picture) << ground << twips;
    };
    // A control as large as its picture.
    auto pictureTwips = [](const char *picture) { return res::pictureSize(picture) * ui::twipsPerPixel; };
    row("image control", "snarlingBear", Qt::white, pictureTwips("snarlingBear"),
        [](QWidget *p) { return new ui::ImageControl(p, "Image3", "snarlingBear", ui::ImageFit::NaturalSize); });
    row("stretched image control", "titleLogoShot", Qt::white, pictureTwips("titleLogoShot"),
        [](QWidget *p) { return new ui::ImageControl(p, "Image1", "titleLogoShot", ui::ImageFit::Stretched); });
    // The box is larger than its icon: the rest and the icon's std::nullopt
    // parts show the box's colour.
    row("picture box", "smileyIcon", Qt::black, { 495, 495 },
        [](QWidget *p) { return new ui::PictureBox(p, "Picture1", "smileyIcon", Qt::black); });
    row("sound object", "loudspeakerPicture", Qt::white, pictureTwips("loudspeakerPicture"),
        [](QWidget *p) { return new ui::SoundObject(p, "OLE1", "splashSound"); });
}

void TestHiDpi::controlPaintsSharperDrawing()
{
    QFETCH(MakeControl, make);
    QFETCH(QString, picture);
    QFETCH(QColor, ground);
    QFETCH(QSize, twips);

    QWidget window;
    window.resize(400, 300);
    QWidget *control = make(&window);
    ui::setBounds(control, 0, 0, twips.width(), twips.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = control->devicePixelRatioF();
    QCOMPARE(ratio, qApp->devicePixelRatio());

    const QImage shown = pixels(control->grab());
    const QImage sharp = over(res::picture(picture, ratio), ground);
    // The 1x picture blown up to the same device pixels: what the screen
    // showed before the sharper drawings.
    const QPixmap &one = res::picture(picture);
    const QImage blownUp = over(one.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), ground);

    // Pixel for pixel the sharper drawing (the grab and the drawing may
    // round the last row differently at 1.5), far from the blown-up 1x.
    const double fromSharp = meanDifference(shown, sharp), fromBlownUp = meanDifference(shown, blownUp);
    QVERIFY2(fromSharp < 0.5, qPrintable(QString("%1 levels from the sharper drawing").arg(fromSharp)));
    QVERIFY2(fromBlownUp > 4 * fromSharp + 1,
        qPrintable(QString("%1 levels from the 1x picture blown up, %2 from the sharper drawing")
                       .arg(fromBlownUp)
                       .arg(fromSharp)));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
