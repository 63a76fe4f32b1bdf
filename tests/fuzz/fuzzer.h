// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A model-based fuzzer for the whole game on the virtual clock. It plays
// random sequences of everything a player or the clock can do (clicks on
// every control, every menu item, the close box of every window, time
// running in spans from 1 ms to many seconds, message boxes left open for a
// while) on the real windows and handlers, and checks the game's rules after
// every step. A sequence that breaks a rule is cut down to the shortest one
// found that still breaks it, and printed with the seed that made it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace game {
class ThemeWindow;
} // namespace game

namespace fuzz {

enum class Kind : std::uint8_t {
    Advance, // the clock runs for ms
    SpanNext, // the next message box stays open for ms
    SpanDefault, // message boxes stay open for ms from now on
    Click, // a real mouse click on a control; refused if hidden or disabled
    Choose, // a menu item as the player picks it; refused if greyed out
    CloseBox, // the close box of a visible window's frame
    Key, // Enter or Esc pressed in a window (control "Enter" or "Esc")
    HiddenHit, // a click delivered to Picture1 while it is hidden
    PressRelease, // press on a visible target, ms pass, then the release
    Press, // a screen reader's Press on any control or menu item of any window
    PressInBox, // the same Press, made while the next message box is open
    DoubleClick, // Click, then at once a second press at the same place, which comes as a double click
};

// One step of a sequence. The window "Theme" is whichever theme window is
// open; the controls "klickenLabel", "hitMarker" and "Infos" of a theme
// window are resolved through its ThemeSpec. An action that cannot be done
// in the state it meets changes nothing.
struct Action
{
    Kind kind = Kind::Advance;
    QString window;
    QString control;
    int ms = 0;
};

QString describe(const Action &a);

// Counters over a run, for the report of a long run.
struct Stats
{
    std::uint64_t sequences = 0;
    std::uint64_t steps = 0; // actions played
    std::uint64_t effective = 0; // actions that were not refused
    std::uint64_t ticks = 0;
    std::uint64_t launches = 0;
    std::uint64_t games = 0; // Start presses
    std::uint64_t hits = 0;
    std::uint64_t levelUps = 0;
    std::uint64_t wins = 0;
    std::uint64_t losses = 0;
    std::uint64_t credits = 0; // processes ended by the credits
    std::uint64_t lastWindow = 0; // processes ended by closing the last window
    qint64 virtualMs = 0;
    void add(const Stats &o);
    QString summary() const;
};

class World;

// Plays actions on a fresh game started as the program starts (the splash
// window open) and checks every rule after each action.
class Session
{
public:
    explicit Session(std::uint64_t drawSeed);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Plays one action; false if it was refused.
    bool apply(const Action &a);
    // The first rule broken so far, if any: "rule: detail".
    std::optional<QString> check();
    bool ended() const;
    const Stats &stats() const;

    // A test may plant a fault here: called after every action.
    std::function<void(const Action &)> afterAction;

    World &world();

private:
    std::unique_ptr<World> m_world;
};

// Picks the next action from what the live windows offer, weighted so that
// a sequence reaches the menus, the themes and the later levels.
class Generator
{
public:
    explicit Generator(std::uint64_t seed);
    Action next(Session &s);

private:
    int pick(int lo, int hi);
    double uniform();
    bool chance(double p) { return uniform() < p; }
    int advanceSpan();
    int messageSpan();

    std::mt19937_64 m_rng;
    double m_diligence; // how keenly this player hits every target
};

struct Failure
{
    QString rule; // "rule: detail"
    std::vector<Action> actions; // the shortest sequence found
    int originalLength = 0;
};

struct RunResult
{
    Stats stats;
    std::optional<Failure> failure;
    std::uint64_t failedSequence = 0;
};

// Plays sequence `index` of `seed`; on a broken rule shrinks it.
std::optional<Failure> runSequence(std::uint64_t seed, std::uint64_t index, int maxSteps, Stats &stats,
    const std::function<void(Session &)> &prepare = {});

// Replays a fixed sequence; the first broken rule, if any.
std::optional<QString> replay(
    const std::vector<Action> &actions, std::uint64_t drawSeed, const std::function<void(Session &)> &prepare = {});

// Cuts a failing sequence down while it keeps breaking the same rule.
std::vector<Action> shrink(std::vector<Action> actions, std::uint64_t drawSeed, const QString &rule,
    const std::function<void(Session &)> &prepare = {});

// Plays `count` sequences from `seed` on; stops at the first failure.
RunResult run(std::uint64_t seed, std::uint64_t first, std::uint64_t count, int maxSteps,
    const std::function<void(const Stats &)> &progress = {});

QString report(std::uint64_t seed, std::uint64_t index, const Failure &f);

// Keeps the offscreen platform's notes on what it cannot do (raise a window,
// pass on size hints) out of the log,
// which the fuzzer would otherwise fill with it.
void quietOffscreenNotes();

// The seed of the random draws of the game in sequence `index` of `seed`.
std::uint64_t drawSeedFor(std::uint64_t seed, std::uint64_t index);

} // namespace fuzz
