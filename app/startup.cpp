// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "app/startup.h"

#include "platform/qtplatform.h"
#include "platform/soundplayer.h"
#include "resources/resources.h"

#include <QCoreApplication>
#include <QEvent>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace app {

FontConfiguration::FontConfiguration()
    : m_thread([] { FcInit(); })
{ }

FontConfiguration::~FontConfiguration()
{
    wait();
}

void FontConfiguration::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

namespace {

// Watches every event of the application until the first paint begins, then
// runs its function once that paint is over, and goes.
class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(std::function<void()> fn)
        : QObject(QCoreApplication::instance())
        , m_fn(std::move(fn))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_fn) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the rest of the window is painted and shown first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::exchange(m_fn, {})();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

bool noSound(const std::string &reason)
{
    std::string line = reason;
    for (char &c : line)
        if (c == '\n')
            c = ' ';
    std::fprintf(stderr, "wuppdix: no sound: %s\n", line.c_str());
    return false;
}

} // namespace

void afterFirstPaint(std::function<void()> fn)
{
    new AfterFirstPaint(std::move(fn));
}

bool loadSounds(QtPlatform &platform, const QStringList &names, const char *module)
{
    // dlopen() called from here searches the program's own RUNPATH.
    void *handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return noSound(dlerror());
    dlerror();
    auto factory = reinterpret_cast<SoundPlayerFactory>(dlsym(handle, WUPPDIX_SOUND_PLAYER_FACTORY));
    if (!factory) {
        const char *error = dlerror();
        const std::string reason = error ? error : std::string(module) + ": " WUPPDIX_SOUND_PLAYER_FACTORY " is null";
        dlclose(handle);
        return noSound(reason);
    }
    std::unique_ptr<SoundPlayer> player(factory());
    if (!player) {
        dlclose(handle);
        return noSound(std::string(module) + ": made no sound player");
    }
    for (const QString &name : names)
        player->load(name, res::soundUrl(name));
    // The module stays loaded for as long as the process runs.
    platform.setSoundPlayer(std::move(player));
    return true;
}

} // namespace app
