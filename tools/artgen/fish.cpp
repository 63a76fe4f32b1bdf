#include "art.h"
#include "canvas.h"
namespace artgen {
void addFishArt(Registry &r) {
    r["fishLeft"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["fishRight"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["coolShark"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["aquarium"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["hookedFish"] = [] { QImage i(180, 172, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["spottedFishShot"] = [] { QImage i(157, 140, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
