#include "art.h"
#include "canvas.h"
namespace artgen {
void addPhotos(Registry &r) {
    r["circuitBoardBackground"] = [] { QImage i(800, 600, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["jungleBackground"] = [] { QImage i(1024, 768, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["coralReefBackground"] = [] { QImage i(1024, 768, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["libraryBackground"] = [] { QImage i(800, 600, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["stationBackground"] = [] { QImage i(800, 600, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
namespace artgen {
const QImage &circuitBoardPhoto() { static QImage i(800, 600, QImage::Format_RGB32); return i; }
const QImage &coralReefPhoto() { static QImage i(1024, 768, QImage::Format_RGB32); return i; }
}
