#include "art.h"
#include "canvas.h"
namespace artgen {
void addComputerArt(Registry &r) {
    r["duckSmashesComputer"] = [] { QImage i(314, 247, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["wormDocument"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["grinningComputer"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["colourMonitor"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["computerMouse"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
