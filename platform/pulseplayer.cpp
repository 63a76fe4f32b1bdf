// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The sound module, libwuppdix-sound.so: the game's sounds through libpulse,
// which both PulseAudio and PipeWire's pulse server speak. Built apart from
// the game and loaded by it at run time (see platform/soundplayer.h); it
// exports only its factory.
//
// Everything that talks to the sound server runs on libpulse's own thread
// (a pa_threaded_mainloop). The game's thread only hands it messages through
// a queue and an eventfd: it never takes libpulse's lock and never waits for
// the server, so a server that hangs, dies or restarts cannot hold up a
// single frame.
//
// Each sound is uploaded once into the server's sample cache under a fixed
// name and played from there (pa_context_play_sample): the server mixes it,
// one short message a play, with no stream to set up.
#include "platform/soundplayer.h"

#include <QGuiApplication>
#include <QtEndian>

// libpulse's one header for all of it: the threaded loop, the context, the
// sample cache, streams and the server's statistics.
#include <pulse/pulseaudio.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

namespace {

// How long the sound server has for one answer before the game takes it for
// hung; how long after one attempt to reach it the next may be made; how
// late after it was asked for a sound may still start (later, it would no
// longer go with what the player sees).
constexpr pa_usec_t answerTime = 3 * PA_USEC_PER_SEC;
constexpr pa_usec_t tryAgainAfter = 5 * PA_USEC_PER_SEC;
constexpr pa_usec_t stillInTime = 250 * PA_USEC_PER_MSEC;
// How long the program, at its end, gives the server to take the game's
// sounds out of its cache. Only a server that hangs takes it.
constexpr std::chrono::milliseconds farewellTime { 500 };

// The name each sound has in the server's cache: the same in every run and
// every instance, so that they replace one another instead of piling up.
std::string cacheName(const std::string &sound)
{
    return "wuppdix." + sound;
}

// A wave file's samples and their format, or nothing if it is not the
// uncompressed 16-bit PCM the game's sounds are.
// libpulse's own name for a sample format (encoding, rate, channels).
using SampleFormat = pa_sample_spec;

struct Wave
{
    SampleFormat format {};
    QByteArray samples;
};

std::optional<Wave> readWave(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Wave> wave;
    bool formatRead = false;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(file.size() - body))
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            const char *fmt = file.constData() + body;
            const auto encoding = qFromLittleEndian<quint16>(fmt);
            const auto channels = qFromLittleEndian<quint16>(fmt + 2);
            const auto rate = qFromLittleEndian<quint32>(fmt + 4);
            const auto bits = qFromLittleEndian<quint16>(fmt + 14);
            if (encoding != 1 || bits != 16)
                return std::nullopt;
            wave.emplace();
            wave->format = { PA_SAMPLE_S16LE, rate, static_cast<uint8_t>(channels) };
            formatRead = channels >= 1 && channels <= PA_CHANNELS_MAX && rate > 0 && rate <= PA_RATE_MAX;
        } else if (id == "data" && formatRead) {
            wave->samples = file.mid(body, size);
            return wave->samples.isEmpty() ? std::nullopt : wave;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// What the server shows of the game: its name and icon in a volume mixer,
// and that its sounds are a game's.
struct Identity
{
    std::string name;
    std::string id;
};

pa_proplist *newProperties(const Identity &identity, const std::string &mediaName = {})
{
    pa_proplist *properties = pa_proplist_new();
    if (!identity.name.empty())
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, identity.name.c_str());
    if (!identity.id.empty()) {
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, identity.id.c_str());
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, identity.id.c_str());
    }
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    if (!mediaName.empty())
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, mediaName.c_str());
    return properties;
}

// A message from the game's thread to libpulse's.
struct Message
{
    enum class Kind { Load, Play, Farewell };
    Kind kind;
    std::string sound;
    Wave wave = {}; // Load
    pa_usec_t askedAt = 0; // Play
};

class PulsePlayer : public SoundPlayer
{
public:
    PulsePlayer()
        : m_identity { QGuiApplication::applicationDisplayName().toStdString(),
            QGuiApplication::desktopFileName().toStdString() }
        , m_loop(pa_threaded_mainloop_new())
        , m_wakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        if (!m_loop || m_wakeUp < 0) {
            noSound("cannot start the sound thread");
            return;
        }
        // Set up before the loop's thread runs, so without its lock.
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        m_wakeUpEvent = api->io_new(api, m_wakeUp, PA_IO_EVENT_INPUT, &PulsePlayer::wokenUp, this);
        m_deadline = api->time_new(api, nullptr, &PulsePlayer::timeUp, this);
        if (!m_wakeUpEvent || !m_deadline || pa_threaded_mainloop_start(m_loop) < 0) {
            noSound("cannot start the sound thread");
            return;
        }
        m_running = true;
    }

    ~PulsePlayer() override
    {
        if (m_running) {
            post({ Message::Kind::Farewell, {} });
            std::unique_lock lock(m_mutex);
            m_farewellDone.wait_for(lock, farewellTime, [this] { return m_saidFarewell; });
            lock.unlock();
            pa_threaded_mainloop_stop(m_loop);
        }
        // The loop's thread has ended: the rest is undone here.
        if (m_context)
            dropContext();
        if (m_loop) {
            pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
            if (m_deadline)
                api->time_free(m_deadline);
            if (m_wakeUpEvent)
                api->io_free(m_wakeUpEvent);
            pa_threaded_mainloop_free(m_loop);
        }
        if (m_wakeUp >= 0)
            close(m_wakeUp);
    }

    PulsePlayer(const PulsePlayer &) = delete;
    PulsePlayer &operator=(const PulsePlayer &) = delete;

    void load(const QString &name, const QByteArray &wave) override
    {
        std::optional<Wave> read = readWave(wave);
        if (!read) {
            // A fault of the build, not of the machine: said at once.
            std::fprintf(stderr, "wuppdix: no sound %s: no 16-bit PCM wave\n", qPrintable(name));
            return;
        }
        post({ Message::Kind::Load, name.toStdString(), std::move(*read) });
    }

    void play(const QString &name) override { post({ Message::Kind::Play, name.toStdString(), {}, pa_rtclock_now() }); }

private:
    // On the game's thread: hands a message to the loop's thread and
    // returns at once.
    void post(Message message)
    {
        if (!m_running)
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_messages.push_back(std::move(message));
        }
        const std::uint64_t one = 1;
        // Never blocks; a full counter still wakes the loop.
        [[maybe_unused]] const ssize_t written = write(m_wakeUp, &one, sizeof one);
    }

    // One line on the error output each time the sound changes: it goes,
    // for a reason, or it comes back. Never a line a sound.
    void say(const std::string &line)
    {
        if (line == m_lastSaid)
            return;
        m_lastSaid = line;
        std::fprintf(stderr, "wuppdix: %s\n", line.c_str());
    }

    void noSound(const std::string &reason) { say("no sound: " + reason); }

    // The server last tried, after a blank; libpulse tries the usual places
    // in turn when none is named.
    std::string server() const
    {
        const char *name = m_context ? pa_context_get_server(m_context) : nullptr;
        return name ? std::string(" ") + name : std::string();
    }

    // Everything below runs on the loop's thread.

    static void wokenUp(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        std::uint64_t count;
        [[maybe_unused]] const ssize_t drained = read(fd, &count, sizeof count);
        std::deque<Message> messages;
        {
            const std::lock_guard lock(self->m_mutex);
            messages.swap(self->m_messages);
        }
        for (Message &message : messages)
            self->handle(std::move(message));
    }

    void handle(Message message)
    {
        switch (message.kind) {
        case Message::Kind::Load:
            m_sounds[message.sound].wave = std::move(message.wave);
            if (m_ready)
                upload(message.sound);
            // The first sound loaded connects, so that the server has the
            // sounds before the first is asked for.
            else if (m_lastTry == 0 && !m_context)
                connect();
            break;
        case Message::Kind::Play:
            if (!m_sounds.contains(message.sound))
                return;
            // A newer sound replaces one that still waits.
            m_waiting = std::move(message);
            if (m_ready)
                askWhetherTheServerAnswers();
            else if (!m_context && (m_lastTry == 0 || pa_rtclock_now() - m_lastTry >= tryAgainAfter))
                connect();
            else if (!m_context)
                m_waiting.reset();
            break;
        case Message::Kind::Farewell:
            farewell();
            break;
        }
    }

    void connect()
    {
        m_lastTry = pa_rtclock_now();
        pa_proplist *properties = newProperties(m_identity);
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), nullptr, properties);
        pa_proplist_free(properties);
        if (!m_context) {
            noSound("cannot make a sound server connection");
            return;
        }
        pa_context_set_state_callback(m_context, &PulsePlayer::contextChanged, this);
        // Never starts a server of its own.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            lose("cannot connect to the sound server");
            return;
        }
        armDeadline();
    }

    static void contextChanged(pa_context *context, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        if (context != self->m_context)
            return;
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            self->connected();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->lose(self->m_ready ? "lost the sound server" : "cannot connect to the sound server");
            break;
        default: // connecting, authorizing, setting the name
            break;
        }
    }

    void connected()
    {
        disarmDeadline();
        m_ready = true;
        if (!m_lastSaid.empty())
            say("sound again, through the sound server" + server());
        // Uploaded anew at every connection: the server may be a new one,
        // or another instance of the game may have taken them out.
        for (auto &[name, sound] : m_sounds)
            upload(name);
        serveWaiting();
    }

    // The server refused or went: the game goes on silent. A server that
    // went after it had answered (a restart) is asked again at the next
    // sound; one that refused, only at the next sound after tryAgainAfter.
    void lose(const std::string &what)
    {
        if (!m_context)
            return;
        noSound(what + server() + ": " + pa_strerror(pa_context_errno(m_context)));
        if (m_ready)
            m_lastTry = 0;
        dropContext();
    }

    // The server does not answer: asked again at the next sound after
    // tryAgainAfter.
    void hangs()
    {
        noSound("the sound server" + server() + " does not answer within "
            + std::to_string(answerTime / PA_USEC_PER_SEC) + " s");
        m_lastTry = pa_rtclock_now();
        dropContext();
    }

    // Undoes a connection, on the loop's thread or, once it has ended, on
    // the game's; nothing of it calls back afterwards.
    void dropContext()
    {
        disarmDeadline();
        for (auto &[name, sound] : m_sounds) {
            if (sound.upload) {
                pa_stream_set_state_callback(sound.upload, nullptr, nullptr);
                pa_stream_unref(sound.upload);
                sound.upload = nullptr;
            }
            sound.uploaded = false;
        }
        pa_context *context = std::exchange(m_context, nullptr);
        m_ready = false;
        m_asking = false;
        m_waiting.reset();
        m_lastPlayed.reset();
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }

    struct Sound
    {
        Wave wave;
        pa_stream *upload = nullptr;
        bool uploaded = false;
    };

    // Into the server's cache: a stream that carries the samples once.
    void upload(const std::string &name)
    {
        Sound &sound = m_sounds.at(name);
        if (sound.upload || sound.uploaded)
            return;
        pa_proplist *properties = newProperties(m_identity, name);
        sound.upload
            = pa_stream_new_with_proplist(m_context, cacheName(name).c_str(), &sound.wave.format, nullptr, properties);
        pa_proplist_free(properties);
        if (!sound.upload)
            return;
        pa_stream_set_state_callback(sound.upload, &PulsePlayer::uploadChanged, this);
        if (pa_stream_connect_upload(sound.upload, size_t(sound.wave.samples.size())) < 0)
            endUpload(sound, false);
    }

    static void uploadChanged(pa_stream *stream, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        for (auto &[name, sound] : self->m_sounds) {
            if (sound.upload != stream)
                continue;
            switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                // Copied by libpulse.
                pa_stream_write(stream, sound.wave.samples.constData(), size_t(sound.wave.samples.size()), nullptr, 0,
                    PA_SEEK_RELATIVE);
                pa_stream_finish_upload(stream);
                break;
            case PA_STREAM_TERMINATED: // in the cache
                self->endUpload(sound, true);
                break;
            case PA_STREAM_FAILED:
                self->endUpload(sound, false);
                break;
            default:
                break;
            }
            return;
        }
    }

    void endUpload(Sound &sound, bool uploaded)
    {
        pa_stream_set_state_callback(sound.upload, nullptr, nullptr);
        pa_stream_unref(sound.upload);
        sound.upload = nullptr;
        sound.uploaded = uploaded;
        serveWaiting();
    }

    // A sound is played only right after the server has answered a
    // question: a server that has stopped (a debugger, SIGSTOP) would
    // otherwise play every sound sent meanwhile when it goes on, late.
    void askWhetherTheServerAnswers()
    {
        if (m_asking)
            return;
        pa_operation *question = pa_context_stat(m_context, &PulsePlayer::answered, this);
        if (!question) {
            lose("lost the sound server");
            return;
        }
        pa_operation_unref(question);
        m_asking = true;
        armDeadline();
    }

    static void answered(pa_context *context, const pa_stat_info *, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        if (context != self->m_context)
            return;
        self->m_asking = false;
        self->disarmDeadline();
        self->serveWaiting();
    }

    void serveWaiting()
    {
        if (!m_waiting || !m_ready || m_asking)
            return;
        const Sound &sound = m_sounds.at(m_waiting->sound);
        if (sound.upload)
            return; // served when it is in the cache
        const Message asked = *std::exchange(m_waiting, std::nullopt);
        if (!sound.uploaded || pa_rtclock_now() - asked.askedAt > stillInTime)
            return;
        pa_proplist *properties = newProperties(m_identity, asked.sound);
        pa_operation *play = pa_context_play_sample_with_proplist(
            m_context, cacheName(asked.sound).c_str(), nullptr, PA_VOLUME_NORM, properties, &PulsePlayer::played, this);
        pa_proplist_free(properties);
        if (play) {
            pa_operation_unref(play);
            m_lastPlayed = asked;
        }
    }

    // What the server made of a play. Another instance of the game that
    // ended has taken the sound out of the cache: it goes in again, and
    // plays if that is still in time.
    static void played(pa_context *context, uint32_t sinkInput, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        if (context != self->m_context || sinkInput != PA_INVALID_INDEX || pa_context_errno(context) != PA_ERR_NOENTITY
            || !self->m_lastPlayed)
            return;
        const Message asked = *std::exchange(self->m_lastPlayed, std::nullopt);
        self->m_sounds.at(asked.sound).uploaded = false;
        self->m_waiting = asked;
        self->upload(asked.sound);
    }

    // Armed only with a connection: the time is on its monotonic clock.
    void armDeadline() { pa_context_rttime_restart(m_context, m_deadline, pa_rtclock_now() + answerTime); }

    void disarmDeadline() { pa_threaded_mainloop_get_api(m_loop)->time_restart(m_deadline, nullptr); }

    static void timeUp(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        if (self->m_context)
            self->hangs();
    }

    // The program ends: the game's sounds leave the server's cache.
    void farewell()
    {
        if (!m_ready) {
            farewellDone();
            return;
        }
        for (auto &[name, sound] : m_sounds) {
            if (!sound.uploaded)
                continue;
            if (pa_operation *removal
                = pa_context_remove_sample(m_context, cacheName(name).c_str(), &PulsePlayer::removed, this)) {
                pa_operation_unref(removal);
                ++m_removals;
            }
        }
        if (m_removals == 0)
            farewellDone();
    }

    static void removed(pa_context *context, int, void *userdata)
    {
        auto *self = static_cast<PulsePlayer *>(userdata);
        if (context == self->m_context && --self->m_removals == 0)
            self->farewellDone();
    }

    void farewellDone()
    {
        const std::lock_guard lock(m_mutex);
        m_saidFarewell = true;
        m_farewellDone.notify_all();
    }

    const Identity m_identity;
    pa_threaded_mainloop *m_loop;
    int m_wakeUp;
    bool m_running = false;

    // Shared by both threads, under m_mutex.
    std::mutex m_mutex;
    std::deque<Message> m_messages;
    bool m_saidFarewell = false;
    std::condition_variable m_farewellDone;

    // The loop's thread's own.
    pa_io_event *m_wakeUpEvent = nullptr;
    pa_time_event *m_deadline = nullptr;
    std::map<std::string, Sound> m_sounds;
    pa_context *m_context = nullptr;
    bool m_ready = false;
    bool m_asking = false;
    pa_usec_t m_lastTry = 0;
    std::optional<Message> m_waiting;
    std::optional<Message> m_lastPlayed;
    int m_removals = 0;
    std::string m_lastSaid;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::SoundPlayer *wuppdix_create_sound_player()
{
    return new platform::PulsePlayer;
}

static_assert(std::is_same_v<decltype(&wuppdix_create_sound_player), platform::SoundPlayerFactory>);
