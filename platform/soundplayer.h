// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound side of the real platform. It lives in a module of its own,
// libwuppdix-sound.so (platform/soundeffects.cpp, QSoundEffect), so that the
// program does not link Qt Multimedia and the audio libraries under it: they
// are loaded once the first window is on the screen, not before main().
#pragma once

#include <QString>
#include <QUrl>

namespace platform {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Gets a sound ready to play under its name, from a WAV file.
    virtual void load(const QString &name, const QUrl &source) = 0;
    // Plays a loaded sound from its start; never fails loudly. A sound that
    // is not loaded, or that no device plays, stays silent, and so does every
    // sound until the sound server has answered: the player asks it on a
    // thread of its own and never waits for it. (Once it has answered, Qt
    // Multimedia opens each sound's stream on the calling thread, a matter of
    // milliseconds with a server that works.)
    virtual void play(const QString &name) = 0;
};

// The module's one entry point, a plain C function: a new player, owned by
// the caller. The module must stay loaded while the player lives.
#define WUPPDIX_SOUND_PLAYER_FACTORY "wuppdix_create_sound_player"
extern "C" {
using SoundPlayerFactory = SoundPlayer *(*)();
}

} // namespace platform
