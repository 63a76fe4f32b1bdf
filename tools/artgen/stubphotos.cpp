/*
 * Gives artgen's renderStation a plain picture with no drawn content.
 */
#include "photos.h"
namespace artgen {



// An 800 by 600 RGB32 image, filled entirely with gray.
QImage renderStation() { QImage i(800, 600, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
}
