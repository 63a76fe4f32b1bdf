#include "art.h"
#include "canvas.h"
namespace artgen {
void addLettering(Registry &r) {
    r["titleLogo"] = [] { QImage i(254, 153, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["titleLogoShot"] = [] { QImage i(254, 153, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["monogramArt"] = [] { QImage i(100, 90, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["startWordArt"] = [] { QImage i(134, 78, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["fischWordArt"] = [] { QImage i(115, 80, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["dschungelWordArt"] = [] { QImage i(211, 76, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["computerWordArt"] = [] { QImage i(262, 69, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["horrorWordArt"] = [] { QImage i(129, 82, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["smileyWordArt"] = [] { QImage i(182, 119, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
    r["loudspeakerPicture"] = [] { QImage i(32, 32, QImage::Format_RGB32); i.fill(Qt::gray); return picture(i); };
}
}
namespace artgen { QImage titleLogoImage() { return QImage(254, 153, QImage::Format_RGB32); } }
