// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound module, libwuppdix-sound.so: the game's sounds as QSoundEffects.
// Built apart from the game and loaded by it at run time (see
// platform/soundplayer.h); it exports only its factory.
#include "platform/soundplayer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSoundEffect>

#include <dlfcn.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <type_traits>

namespace platform {

namespace {

// Whether the sound server answers now, asked through libpulse, which Qt
// Multimedia plays through. Qt Multimedia asks the server only once, when it
// is first used, and does not ask again if there was none: the player
// therefore touches it only once the server answers here.
class SoundServer
{
public:
    SoundServer()
        : m_lib(dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_lib)
            return;
        resolve(m_mainloopNew, "pa_mainloop_new");
        resolve(m_mainloopApi, "pa_mainloop_get_api");
        resolve(m_mainloopFree, "pa_mainloop_free");
        resolve(m_mainloopIterate, "pa_mainloop_iterate");
        resolve(m_contextNew, "pa_context_new");
        resolve(m_contextConnect, "pa_context_connect");
        resolve(m_contextState, "pa_context_get_state");
        resolve(m_contextErrno, "pa_context_errno");
        resolve(m_contextDisconnect, "pa_context_disconnect");
        resolve(m_contextUnref, "pa_context_unref");
        resolve(m_strerror, "pa_strerror");
    }
    ~SoundServer()
    {
        if (m_lib)
            dlclose(m_lib);
    }
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Connects and disconnects at once; empty if the server answered,
    // otherwise why not. Without libpulse it cannot tell, and lets Qt try.
    QByteArray ask()
    {
        if (!m_resolved)
            return {};
        void *loop = m_mainloopNew();
        if (!loop)
            return "cannot ask the sound server";
        void *context = m_contextNew(m_mainloopApi(loop), "Wuppdix");
        QByteArray reason;
        if (!context) {
            reason = "cannot ask the sound server";
        } else {
            int state = m_contextConnect(context, nullptr, 0, nullptr) < 0 ? failed : m_contextState(context);
            QElapsedTimer clock;
            clock.start();
            // Connecting, authorizing, setting the name: a second at most.
            while (state > unconnected && state < ready && clock.elapsed() < 1000) {
                m_mainloopIterate(loop, 0, nullptr);
                state = m_contextState(context);
                if (state > unconnected && state < ready)
                    pause();
            }
            if (state != ready)
                reason = QByteArray("the sound server does not answer: ") + m_strerror(m_contextErrno(context));
            m_contextDisconnect(context);
            m_contextUnref(context);
        }
        m_mainloopFree(loop);
        return reason;
    }

private:
    enum State { unconnected = 0, ready = 4, failed = 5 };

    template <typename F> void resolve(F &f, const char *name)
    {
        f = reinterpret_cast<F>(dlsym(m_lib, name));
        m_resolved = m_resolved && f;
    }
    // A millisecond for the server to answer.
    static void pause()
    {
        const timespec millisecond { 0, 1000000 };
        nanosleep(&millisecond, nullptr);
    }

    void *m_lib;
    bool m_resolved = true;
    void *(*m_mainloopNew)() = nullptr;
    void *(*m_mainloopApi)(void *) = nullptr;
    void (*m_mainloopFree)(void *) = nullptr;
    int (*m_mainloopIterate)(void *, int, int *) = nullptr;
    void *(*m_contextNew)(void *, const char *) = nullptr;
    int (*m_contextConnect)(void *, const char *, int, const void *) = nullptr;
    int (*m_contextState)(const void *) = nullptr;
    int (*m_contextErrno)(const void *) = nullptr;
    void (*m_contextDisconnect)(void *) = nullptr;
    void (*m_contextUnref)(void *) = nullptr;
    const char *(*m_strerror)(int) = nullptr;
};

// Qt Multimedia's own lines about a missing server or device
// ("PulseAudioService: ...", "No audio device detected") are not passed on:
// the player says what matters once, in the program's words.
QtMessageHandler previousHandler = nullptr;

bool fromMultimedia(const QMessageLogContext &context, const QString &text)
{
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    return category.startsWith("qt.multimedia") || text.startsWith(QLatin1String("PulseAudioService"))
        || text.startsWith(QLatin1String("No audio device detected")) || text.startsWith(QLatin1String("QAudioSink"))
        || text.startsWith(QLatin1String("QSoundEffect"));
}

void quietMultimedia(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtFatalMsg && fromMultimedia(context, text))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        qt_message_output(type, context, text);
}

class SoundEffects : public SoundPlayer
{
public:
    SoundEffects()
    {
        static const bool installed = [] {
            previousHandler = qInstallMessageHandler(quietMultimedia);
            return true;
        }();
        Q_UNUSED(installed);
    }

    void load(const QString &name, const QUrl &source) override
    {
        if (m_sources.contains(name))
            return;
        m_sources.emplace(name, source);
        if (m_serverAnswered || serverAnswers())
            makeEffect(name, source);
    }

    void play(const QString &name) override
    {
        // Without a server the game stays silent and asks again at the next
        // sound: a server that comes back brings the sound back.
        if (!m_serverAnswered) {
            if (!serverAnswers())
                return;
            for (const auto &[n, source] : m_sources)
                makeEffect(n, source);
        }
        const auto it = m_effects.find(name);
        // A sound that is not ready or has no device stays silent; the game goes on.
        if (it == m_effects.end() || it->second->status() == QSoundEffect::Error)
            return;
        it->second->play();
    }

private:
    bool serverAnswers()
    {
        const QByteArray reason = m_server.ask();
        m_serverAnswered = reason.isEmpty();
        if (!m_serverAnswered && !m_said) {
            m_said = true;
            std::fprintf(stderr, "wuppdix: no sound: %s\n", reason.constData());
        }
        return m_serverAnswered;
    }

    void makeEffect(const QString &name, const QUrl &source)
    {
        if (m_effects.contains(name))
            return;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(source);
        m_effects.emplace(name, std::move(effect));
    }

    SoundServer m_server;
    bool m_serverAnswered = false;
    bool m_said = false;
    std::map<QString, QUrl> m_sources;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::SoundPlayer *wuppdix_create_sound_player()
{
    return new platform::SoundEffects;
}

static_assert(std::is_same_v<decltype(&wuppdix_create_sound_player), platform::SoundPlayerFactory>);
