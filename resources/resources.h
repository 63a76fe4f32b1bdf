// Every picture, icon, cursor and sound of Wuppdix, reached by its name
// ("pandaFace", "bulletHoleIcon", "splashSound", ...). All data is embedded
// in the program with the Qt resource system; nothing is read from disk.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace res {

// The picture of a bitmap, icon or photograph at its catalogued pixel size.
// Decoded on first use and shared for the rest of the process. Icons keep
// their transparency (alpha from the AND mask).
const QPixmap &picture(const QString &name);

// The pixel size of a picture without decoding it.
QSize pictureSize(const QString &name);

// A window icon built from every image of an icon resource.
QIcon icon(const QString &name);

// A mouse cursor from one of the crosshair icons, hot spot at its centre.
QCursor cursor(const QString &name);

// The qrc: URL of a sound, for QSoundEffect.
QUrl soundUrl(const QString &name);

// The embedded file exactly as built (BMP, ICO, JPEG or WAV bytes).
QByteArray rawData(const QString &name);

// Every name of the catalogue.
QStringList names();

} // namespace res
