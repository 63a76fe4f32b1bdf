#include "art.h"
#include "canvas.h"
namespace artgen {
void addSmileyArt(Registry &r) {
    r["smileyOnBlack"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["laughingSmiley"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["sketchedFace"] = [] { QImage i(32, 33, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["smileyPattern"] = [] { QImage i(253, 198, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
