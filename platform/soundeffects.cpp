// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound module, libwuppdix-sound.so: the game's sounds as QSoundEffects.
// Built apart from the game and loaded by it at run time (see
// platform/soundplayer.h); it exports only its factory.
#include "platform/soundplayer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QSoundEffect>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

namespace {

// How long the sound server has for one answer, and how long after one
// question the next may be asked while it does not answer.
constexpr pa_usec_t answerTime = 3 * PA_USEC_PER_SEC;
constexpr qint64 askAgainAfterMs = 5000;
// A sound asked for while the server was being asked plays when the answer
// comes this soon; later, it would no longer go with what the player sees.
constexpr qint64 stillInTimeMs = 250;

// One question to the sound server, whether it answers: a connection through
// libpulse (which Qt Multimedia plays through), made and waited for on
// libpulse's own thread, that starts no server of its own. A server that
// works answers in milliseconds; one that hangs is given up after
// answerTime. The answer is delivered to `answered` by `receiver`'s event
// loop: empty if the server is ready, otherwise why not. Destroying the
// question before it is answered cancels it.
class ServerQuestion
{
public:
    using Answer = std::function<void(const QByteArray &reason)>;

    ServerQuestion(QObject *receiver, Answer answered)
        : m_receiver(receiver)
        , m_answered(std::move(answered))
        , m_name(QGuiApplication::applicationDisplayName().toUtf8())
        , m_loop(pa_threaded_mainloop_new())
    {
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            answer("cannot start asking the sound server");
            return;
        }
        m_running = true;
        // Even the connection is made on the loop's thread: a server named
        // by its host would have its name looked up there.
        pa_threaded_mainloop_lock(m_loop);
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(m_loop), &ServerQuestion::ask, this);
        pa_threaded_mainloop_unlock(m_loop);
    }

    ~ServerQuestion()
    {
        if (!m_loop)
            return;
        // Ends the loop's thread, which waits for nothing once woken; the
        // rest is undone on this thread.
        if (m_running)
            pa_threaded_mainloop_stop(m_loop);
        if (m_deadline)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_deadline);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
    }

    ServerQuestion(const ServerQuestion &) = delete;
    ServerQuestion &operator=(const ServerQuestion &) = delete;

private:
    // On the loop's thread, from here on.
    static void ask(pa_mainloop_api *, void *userdata)
    {
        auto *self = static_cast<ServerQuestion *>(userdata);
        self->m_context = pa_context_new(pa_threaded_mainloop_get_api(self->m_loop), self->m_name.constData());
        if (!self->m_context) {
            self->answer("cannot start asking the sound server");
            return;
        }
        pa_context_set_state_callback(self->m_context, &ServerQuestion::stateChanged, self);
        if (pa_context_connect(self->m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            self->refused();
            return;
        }
        self->m_deadline
            = pa_context_rttime_new(self->m_context, pa_rtclock_now() + answerTime, &ServerQuestion::timeUp, self);
    }

    static void stateChanged(pa_context *context, void *userdata)
    {
        auto *self = static_cast<ServerQuestion *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            self->answer({});
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->refused();
            break;
        default: // connecting, authorizing, setting the name
            break;
        }
    }

    static void timeUp(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
    {
        auto *self = static_cast<ServerQuestion *>(userdata);
        self->answer("the sound server" + self->server() + " does not answer within "
            + QByteArray::number(answerTime / PA_USEC_PER_SEC) + " s");
    }

    void refused()
    {
        const int error = pa_context_errno(m_context);
        answer("cannot connect to the sound server" + server() + ": " + pa_strerror(error));
    }

    // The server last tried, after a blank; libpulse tries the usual places
    // in turn when none is named.
    QByteArray server() const
    {
        const char *name = pa_context_get_server(m_context);
        return name ? QByteArray(" ") + name : QByteArray();
    }

    // The first answer only: a server that fails after its time is up has
    // been answered for.
    void answer(const QByteArray &reason)
    {
        if (m_answerGiven)
            return;
        m_answerGiven = true;
        QMetaObject::invokeMethod(
            m_receiver, [answered = m_answered, reason] { answered(reason); }, Qt::QueuedConnection);
    }

    QObject *m_receiver;
    Answer m_answered;
    const QByteArray m_name;
    pa_threaded_mainloop *m_loop;
    bool m_running = false;
    pa_context *m_context = nullptr;
    pa_time_event *m_deadline = nullptr;
    bool m_answerGiven = false;
};

// A volume mixer names the game's sounds after the client that plays them;
// Qt Multimedia calls its client "QtPulseAudio:<pid>" and gives no icon.
// libpulse takes both from the environment of every connection made
// afterwards, the name only as an override of Qt's. What the player has set
// there is left as it is.
void nameTheSoundClient()
{
    const char overrideName[] = "PULSE_PROP_OVERRIDE_application.name";
    const char name[] = "PULSE_PROP_application.name";
    const char iconName[] = "PULSE_PROP_application.icon_name";
    if (!qEnvironmentVariableIsSet(overrideName)) {
        const QByteArray chosen = qgetenv(name);
        const QString ours = QGuiApplication::applicationDisplayName();
        if (!chosen.isEmpty())
            qputenv(overrideName, chosen);
        else if (!ours.isEmpty())
            qputenv(overrideName, ours.toUtf8());
    }
    const QString icon = QGuiApplication::desktopFileName();
    if (!qEnvironmentVariableIsSet(iconName) && !qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE_application.icon_name")
        && !icon.isEmpty())
        qputenv(iconName, icon.toUtf8());
}

// Qt Multimedia's own lines about a missing server or device
// ("PulseAudioService: ...", "No audio device detected", "Stream error: ..."
// when the server goes away during play) are not passed on:
// the player says what matters once, in the program's words.
QtMessageHandler previousHandler = nullptr;

bool fromMultimedia(const QMessageLogContext &context, const QString &text)
{
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    return category.startsWith("qt.multimedia") || text.startsWith(QLatin1String("PulseAudioService"))
        || text.startsWith(QLatin1String("No audio device detected")) || text.startsWith(QLatin1String("QAudioSink"))
        || text.startsWith(QLatin1String("QSoundEffect")) || text.startsWith(QLatin1String("Stream error: "))
        || text.startsWith(QLatin1String("\"Stream error: "));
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

// Qt Multimedia connects to the sound server when the first effect is made,
// on the thread that makes it, and waits there for as long as the server
// takes. The player therefore makes its effects only once a question of its
// own, off this thread, has found the server answering; until then every
// sound is silent, and a sound asks again, no more often than every
// askAgainAfterMs, so that a server that comes late brings the sound back.
// Once connected, Qt Multimedia connects again by itself, every 3 s, after
// it has lost the server (a restart): the player asks no more.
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
        nameTheSoundClient();
        ask();
    }

    void load(const QString &name, const QUrl &source) override
    {
        if (m_sources.contains(name))
            return;
        m_sources.emplace(name, source);
        if (m_serverAnswered)
            makeEffect(name, source);
    }

    void play(const QString &name) override
    {
        if (!m_serverAnswered) {
            m_waiting = name;
            m_waitingSince.start();
            if (!m_question && m_asked.elapsed() >= askAgainAfterMs)
                ask();
            return;
        }
        const auto it = m_effects.find(name);
        // A sound that is not ready or has no device stays silent; the game goes on.
        if (it == m_effects.end() || it->second->status() == QSoundEffect::Error)
            return;
        it->second->play();
    }

private:
    void ask()
    {
        m_asked.start();
        m_question
            = std::make_unique<ServerQuestion>(&m_receiver, [this](const QByteArray &reason) { answered(reason); });
    }

    void answered(const QByteArray &reason)
    {
        m_question.reset();
        if (!reason.isEmpty()) {
            if (!m_said)
                std::fprintf(stderr, "wuppdix: no sound: %s\n", reason.constData());
            m_said = true;
            return;
        }
        m_serverAnswered = true;
        for (const auto &[name, source] : m_sources)
            makeEffect(name, source);
        const std::optional<QString> waiting = std::exchange(m_waiting, std::nullopt);
        if (waiting && m_waitingSince.elapsed() <= stillInTimeMs)
            play(*waiting);
    }

    void makeEffect(const QString &name, const QUrl &source)
    {
        if (m_effects.contains(name))
            return;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(source);
        m_effects.emplace(name, std::move(effect));
    }

    bool m_serverAnswered = false;
    bool m_said = false;
    std::map<QString, QUrl> m_sources;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    // The answers arrive through this object's event loop; declared before
    // the question, it outlives it, and answers still on their way when the
    // player goes are dropped with it.
    QObject m_receiver;
    std::unique_ptr<ServerQuestion> m_question;
    QElapsedTimer m_asked;
    std::optional<QString> m_waiting;
    QElapsedTimer m_waitingSince;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::SoundPlayer *wuppdix_create_sound_player()
{
    return new platform::SoundEffects;
}

static_assert(std::is_same_v<decltype(&wuppdix_create_sound_player), platform::SoundPlayerFactory>);
