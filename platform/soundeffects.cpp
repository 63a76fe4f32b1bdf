// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound module, libwuppdix-sound.so: the game's sounds as QSoundEffects.
// Built apart from the game and loaded by it at run time (see
// platform/soundplayer.h); it exports only its factory.
#include "platform/soundplayer.h"

#include <QSoundEffect>

#include <map>
#include <memory>
#include <type_traits>

namespace {

class SoundEffects : public SoundPlayer
{
public:
    void load(const QString &name, const QUrl &source) override
    {
        if (m_effects.contains(name))
            return;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(source);
        m_effects.emplace(name, std::move(effect));
    }

    void play(const QString &name) override
    {
        const auto it = m_effects.find(name);
        // A sound that is not ready or has no device stays silent; the game goes on.
        if (it == m_effects.end() || it->second->status() == QSoundEffect::Error)
            return;
        it->second->play();
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundPlayer *wuppdix_create_sound_player()
{
    return new SoundEffects;
}

static_assert(std::is_same_v<decltype(&wuppdix_create_sound_player), SoundPlayerFactory>);
