// A second reference for the start-up and memory figures: what Qt itself
// needs to put the splash's first picture on the screen, without any of the
// game. One window of the splash's size, white, with the credit line in the
// game's font and the loudspeaker bitmap decoded from the game's own file,
// in a program linked to Qt Multimedia as the game is (which it needs for its
// sounds) but making no sound. Like the splash, it takes its crosshair
// cursor from the game's icon file right after its first paint.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QSoundEffect>
#include <QWidget>

#include <cmath>

namespace {

QImage read(const char *file)
{
    QImageReader reader(QStringLiteral(WUPPDIX_ART_DIR "/") + QLatin1String(file));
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
            this,
            [this] { setCursor(QCursor(QPixmap::fromImage(read("magentaCrosshairCursor.ico")), 16, 16)); },
            Qt::QueuedConnection);
    }

private:
    QPixmap m_speaker;
    bool m_cursorSet = false;
};

} // namespace

// Keeps Qt Multimedia among the libraries the program loads at its start.
QSoundEffect *makeSoundEffect()
{
    return new QSoundEffect;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Splash window;
    window.resize(304, 277);
    window.show();
    return app.exec();
}
