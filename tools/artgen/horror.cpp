#include "art.h"
#include "canvas.h"
namespace artgen {
void addHorrorArt(Registry &r) {
    r["skull"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["ghost"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["lightningBolt"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["gravestoneHand"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["skullPattern"] = [] { QImage i(254, 197, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
