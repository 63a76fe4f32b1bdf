// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound side of the real platform. It lives in a module of its own,
// libwuppdix-sound.so (platform/pulseplayer.cpp, on libpulse), so that the
// program does not link libpulse and the audio libraries under it: they are
// loaded once the first window is on the screen, not before main().
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Gets a sound ready to play under its name, from the bytes of a WAV
    // file of 16-bit PCM.
    virtual void load(const QString &name, const QByteArray &wave) = 0;
    // Plays a loaded sound from its start, and returns at once: the player
    // talks to the sound server on a thread of its own, and the caller never
    // waits for it. A sound that is not loaded, that the server cannot take
    // at once, or that would start late, stays silent; the game goes on.
    virtual void play(const QString &name) = 0;
};

// The module's one entry point, a plain C function: a new player, owned by
// the caller. The module must stay loaded while the player lives.
#define WUPPDIX_SOUND_PLAYER_FACTORY "wuppdix_create_sound_player"
extern "C" {
using SoundPlayerFactory = SoundPlayer *(*)();
}

} // namespace platform
