// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What the program does to put its first window on the screen early, no
// later than a bare Qt program would.
#pragma once

#include "resources/resources.h"

#include <QList>

#include <thread>

namespace platform {
class QtPlatform;
} // namespace platform

namespace app {

// Fontconfig reads its configuration when the first text is laid out, which
// takes about as long as connecting to the window system: this reads it on a
// second thread meanwhile, so that the splash's texts find it ready. Start it
// first thing; wait() before the first text is laid out.
class FontConfiguration
{
public:
    FontConfiguration();
    ~FontConfiguration();
    void wait();

private:
    std::thread m_thread;
};

// Turns Qt's pixmap cache off. The style draws its bevels and frames anew at
// each paint; the cache, where it would keep them, runs a flush timer that
// wakes an idle window every half minute for as long as it holds anything.
void noPixmapCache();

// The sound module's file name. The program finds it on its own library path
// (its RUNPATH): in the build tree where it is built, once installed in
// lib/games/wuppdix.
inline constexpr char soundModule[] = "libwuppdix-sound.so";

// Loads the sound module, which brings libpulse and the audio libraries under
// it with it (about twenty libraries, a few megabytes and milliseconds the
// first window does not wait for), and hands the platform a player with the named sounds. If the module
// cannot be loaded, the game stays silent and this says why in one line on
// the error output. Returns whether the platform has its player.
bool loadSounds(platform::QtPlatform &platform, const QList<res::Name> &names, const char *module = soundModule);

} // namespace app
