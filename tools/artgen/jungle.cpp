#include "art.h"
#include "canvas.h"
namespace artgen {
void addJungleArt(Registry &r) {
    r["pandaFace"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["snarlingBear"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["lemurFace"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["shotPanda"] = [] { QImage i(133, 140, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
