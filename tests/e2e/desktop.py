# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""What the end-to-end tests share, whatever window system they play on.

A desktop of their own: a D-Bus session with the accessibility bus, a sound
server whose only output is a null sink, and a recorder on its monitor; the
program started on it; a player that finds the program's controls in the
accessibility tree and reads or presses them; and the check of the recorded
sound. The window system itself (an X server, a Wayland compositor) and how
the player clicks and takes screenshots are up to each test.
"""

import array
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RATE = 22050  # samples per second of the recording, one channel


class Failure(Exception):
    pass


def need(tool, package):
    path = shutil.which(tool)
    if not path:
        raise Failure(f"{tool} is missing: install the Debian package {package} (tools/setup.sh does)")
    return path


def wait_for(what, timeout, probe, interval=0.05):
    """Calls probe until it returns something true; returns that, or fails."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Desktop:
    """The session bus, the sound server and the recorder, with the program
    started on them; stopped again in reverse order. A subclass adds the
    window system before the bus starts, so that the bus's services see it."""

    def __init__(self, out):
        self.out = out
        self.tmp = tempfile.mkdtemp(prefix="wuppdix-e2e-")
        self.procs = []  # (name, Popen, whole process group)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("DBUS_", "AT_SPI", "PULSE_", "QT_", "XDG_", "WAYLAND_"))
                    and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER")}
        self.run_dir = os.path.join(self.tmp, "run")
        os.mkdir(self.run_dir, 0o700)
        self.env.update(HOME=self.tmp, XDG_RUNTIME_DIR=self.run_dir, LANG="C.UTF-8")
        self.recording = os.path.join(out, "sound.raw")
        self.game = None

    def spawn(self, name, argv, group=False, **kw):
        log = open(os.path.join(self.out, f"{name}.log"), "wb")
        p = subprocess.Popen(argv, env=kw.pop("env", self.env), stdin=subprocess.DEVNULL,
                             stdout=kw.pop("stdout", log), stderr=log,
                             start_new_session=group, **kw)
        self.procs.append((name, p, group))
        return p

    def start_bus(self):
        need("dbus-daemon", "dbus")
        bus = os.path.join(self.tmp, "bus")
        # Its own process group: the accessibility bus and registry that it
        # starts on demand go with it.
        p = self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                f"--address=unix:path={bus}", "--print-address=1"],
                       group=True, stdout=subprocess.PIPE)
        if not p.stdout.readline():
            raise Failure("dbus-daemon did not start (see dbus.log)")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"

    def start_sound(self):
        need("pulseaudio", "pulseaudio")
        need("parec", "pulseaudio-utils")
        sock = os.path.join(self.tmp, "pulse.sock")
        # -n: no default configuration, only the null sink and our socket.
        # Runs as root too (it warns); --disallow-exit keeps clients from
        # stopping it.
        self.spawn("pulseaudio", ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                                  "--disallow-exit", "--use-pid-file=no", "--log-target=stderr",
                                  "-L", "module-null-sink sink_name=wuppdix",
                                  "-L", f"module-native-protocol-unix socket={sock} auth-anonymous=1"])
        self.env["PULSE_SERVER"] = f"unix:{sock}"
        wait_for("the sound server", 20, lambda: subprocess.run(
            ["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0, interval=0.2)
        # Raw samples: a recorder that is stopped leaves every one behind.
        with open(self.recording, "wb") as f:
            self.spawn("parec", ["parec", "--raw", "--device=wuppdix.monitor", "--format=s16le",
                                 f"--rate={RATE}", "--channels=1", "--latency-msec=20"], stdout=f)
        wait_for("the recorder", 20, lambda: os.path.getsize(self.recording) > RATE // 5)

    def heard(self):
        """The sounds heard so far: their onsets, in seconds of the
        recording, and how many seconds the recording holds."""
        samples = read_samples(self.recording)
        return onsets(samples, silent_ok=True)[0], len(samples) / RATE

    def wait_for_sounds(self, what, count, then=0.0, timeout=60):
        """Waits until the recording holds count sounds and then seconds of
        it after the onset of the last of them: times on the recording's own
        clock, which a busy machine does not stretch. Returns the onsets."""
        def enough():
            times, length = self.heard()
            return times if len(times) >= count and length >= times[count - 1] + then else None
        try:
            return wait_for(what, timeout, enough, 0.2)
        except Failure:
            times, _ = self.heard()
            raise Failure(f"heard {len(times)} sounds within {timeout} s, waiting for {what}")

    def start_program(self, program, platform, log="wuppdix", extra_env=None):
        """Starts the program on the Qt platform plugin given, with its
        accessibility bridge on; its output goes to <log>.log."""
        env = dict(self.env, QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.update(extra_env or {})
        self.game = self.spawn(log, [program], env=env)
        self.game_started = time.monotonic()
        return self.game

    def stop(self):
        for name, p, group in reversed(self.procs):
            if p.poll() is None:
                if group:
                    os.killpg(p.pid, signal.SIGTERM)
                else:
                    p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    if group:
                        os.killpg(p.pid, signal.SIGKILL)
                    else:
                        p.kill()
                    p.wait()
            elif group:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        shutil.rmtree(self.tmp, ignore_errors=True)


class Player:
    """Finds the running program's controls in the accessibility tree, reads
    them and presses them through their accessible actions."""

    def __init__(self, desktop):
        self.desktop = desktop
        for k in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            if k in desktop.env:
                os.environ[k] = desktop.env[k]
            else:
                os.environ.pop(k, None)
        for k in list(os.environ):
            if k.startswith("AT_SPI"):
                del os.environ[k]
        try:
            import pyatspi  # reads the environment above when first used
        except ImportError:
            raise Failure(f"{sys.executable} cannot import pyatspi: install the Debian package "
                          "python3-pyatspi (tools/setup.sh does) and run this with /usr/bin/python3")
        self.at = pyatspi
        self.app = wait_for("the program in the accessibility tree", 60, self._find_app, 0.2)

    def _find_app(self):
        game = self.desktop.game
        if game.poll() is not None:
            raise Failure(f"the program ended early with status {game.returncode}")
        root = self.at.Registry.getDesktop(0)
        root.clearCache()
        for app in root:
            # By its process too: an earlier run may linger in the registry.
            if app is not None and app.name == "Wuppdix" and app.get_process_id() == game.pid:
                return app
        return None

    def find(self, name, role="push button", enabled=True, showing=True):
        """The control of that name and role, or None; by default only one
        that is showing (a menu item is not while its menu is closed)."""
        if self.desktop.game.poll() is not None:
            raise Failure(f"the program ended unexpectedly with status {self.desktop.game.returncode}"
                          " (see its log)")
        self.app.clearCache()
        found = []

        def visit(acc):
            for child in acc:
                if child is None:
                    continue
                states = child.getState()
                if showing and not states.contains(self.at.STATE_SHOWING):
                    continue
                if child.name == name and child.getRoleName() == role and (
                        not enabled or states.contains(self.at.STATE_ENABLED)):
                    found.append(child)
                visit(child)

        try:
            visit(self.app)
        except Exception:  # the tree changed while we walked it; ask again
            return None
        return found[0] if found else None

    def wait(self, name, role="push button", timeout=60):
        return wait_for(f'the {role} "{name}"', timeout, lambda: self.find(name, role))

    def press(self, acc):
        """Runs the control's "Press" action, as a screen reader would, and
        returns at once. Qt answers the call only once the action is over,
        and a press that opens a message box is over when the box closes:
        the test sees what the press did in the program's controls."""
        action = acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise Failure(f'"{acc.name}" offers no Press action, only {names}')
        self._a11y_bus().call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action", "DoAction",
                              self.GLib.Variant("(i)", (names.index("Press"),)), None,
                              self.Gio.DBusCallFlags.NONE, -1, None, None)

    def _a11y_bus(self):
        if not hasattr(self, "_bus"):
            from gi.repository import Gio, GLib
            self.Gio, self.GLib = Gio, GLib
            session = Gio.bus_get_sync(Gio.BusType.SESSION)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                        None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000,
                                        None).unpack()[0]
            flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                     | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
            self._bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        return self._bus

    def text(self, name, role="text"):
        acc = self.find(name, role=role, enabled=False)
        if acc is None:
            raise Failure(f'the {role} "{name}" is not in the accessibility tree')
        text = acc.queryText()
        return text.getText(0, text.characterCount)

    def hits(self):
        return int(self.text("Treffer"))

    def box(self):
        """The message box that is open, or None: a top-level window of the
        program that is an alert or a dialog, showing, with an OK button."""
        self.app.clearCache()
        try:
            for top in self.app:
                if (top is not None and top.getRoleName() in ("alert", "dialog")
                        and top.getState().contains(self.at.STATE_SHOWING)):
                    ok = self.at.findDescendant(
                        top, lambda a: a is not None and a.name == "OK" and a.getRoleName() == "push button")
                    if ok is not None:
                        return ok
        except Exception:  # the box closed while we looked
            return None
        return None

    def play_klicken(self, wanted, act, games=6, strike=None):
        """Plays the mode "Klicken" of the theme window on the screen, from
        its Start button, until one game has counted `wanted` hits in its
        first level; act(control) presses or clicks a control. The test
        keeps no time: it waits for what the game does. It strikes each
        appearance of the target once it sees it, then waits for the hit
        counter to count the hit, or for the target's next place, or for the
        level's end, whichever comes first. A busy machine may make the test
        miss an appearance now and then: it takes a strike as missed only
        once the target has shown at its next place, or the level has ended,
        without the counter counting it. A game that can no longer reach
        `wanted` (a level is won only if its ten appearances give ten hits)
        is ended by "Neu", and a new one started; a program that does not
        count its hits wins none. strike(target, hits) strikes the target
        where a test strikes it in a way of its own (by default act(target));
        a strike that is to be counted must come again until it is. Returns
        the number of games played."""
        for game in range(1, games + 1):
            act(self.wait("Start"))
            if self._play_one_game(wanted, act, strike or (lambda target, hits: act(target))):
                return game
            # No hit can be told from no game: the counter reads 0 after Neu.
            self.press(wait_for('the menu item "Neu"', 60,
                                lambda: self.find("Neu", role="menu item", showing=False)))
            wait_for("the new game", 20, lambda: self.hits() == 0 and self.find("Start"))
        raise Failure(f"no game of {games} counted {wanted} hits (see the log above)")

    def _play_one_game(self, wanted, act, strike):
        counter = wait_for("the hit counter", 60, lambda: self.find("Treffer", role="text", enabled=False))
        target = None
        struck = None  # where the appearance last struck was
        hits = misses = 0
        started = time.monotonic()

        def read_hits():
            counter.clearCache()
            text = counter.queryText()
            return int(text.getText(0, text.characterCount))

        def place():
            """Where the target shows, or None while it is hidden."""
            target.clearCache()
            if not target.getState().contains(self.at.STATE_SHOWING):
                return None
            e = target.queryComponent().getExtents(self.at.WINDOW_COORDS)
            return e.x, e.y, e.width, e.height

        def next_appearance():
            if target is None:
                return self.target_event()
            where = place()
            if where is not None and where != struck:
                return "target", target
            return None if where is not None else self.box_event()

        def after_strike():
            if read_hits() > hits:
                return "hit", None
            where = place()
            if where is not None:
                return ("moved", None) if where != struck else None
            return self.box_event()

        while hits < wanted:
            what, acc = wait_for("the target or the level's end", 60, next_appearance, 0.02)
            if what == "box":
                print(f"  level lost with {hits} hits, {time.monotonic() - started:.1f} s after Start")
                act(acc)
                return False
            target = acc
            struck = place()
            if struck is None:
                continue  # gone again before we looked
            strike(target, hits)
            what, acc = wait_for("the hit, the target's next place or the level's end", 60, after_strike, 0.02)
            if what == "hit":
                hits = read_hits()
                print(f"  hit {hits}, {time.monotonic() - started:.1f} s after Start")
                continue
            misses += 1
            print(f"  missed an appearance, {time.monotonic() - started:.1f} s after Start")
            if what == "box":
                act(acc)
                return False
            if misses > 10 - wanted:
                return False
        return True

    def box_event(self):
        box = self.box()
        return ("box", box) if box else None

    def back_to_menu(self, act):
        """Goes back from the theme window to the main menu with "Zurück",
        pressed or clicked by act(control). The running level may end with
        its loss message first, which holds the window until it is closed."""
        back = self.wait("Zurück")
        while True:
            act(back)
            what, acc = wait_for("the main menu or a message box", 60,
                                 lambda: ("menu", None) if self.find("Ende") else self.box_event())
            if what == "menu":
                return
            print("  a message box came first (the level's end): closed")
            act(acc)

    def target_event(self):
        """The target where it shows, or the message box that ended its level."""
        target = self.find("Ziel")
        return ("target", target) if target else self.box_event()


def read_samples(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def onsets(samples, window=0.005, silent_ok=False):
    """Times in seconds where sound starts after at least 120 ms of quiet."""
    step = int(RATE * window)
    levels = [max(abs(v) for v in samples[i:i + step]) for i in range(0, len(samples) - step, step)]
    peak = max(levels, default=0)
    if peak < 3000:
        if silent_ok:
            return [], peak
        raise Failure(f"the recording is silent (peak {peak} of 32767)")
    threshold = peak / 10
    times, quiet = [], 10**9
    for i, level in enumerate(levels):
        if level >= threshold:
            if quiet * window >= 0.12:
                times.append(i * window)
            quiet = 0
        else:
            quiet += 1
    return times, peak


def wait_for_end(game, clicked, timings):
    """Waits for the program to end after Ende was pressed; clicked is the
    monotonic time just before the press. It ends with status 0, on its own,
    after the credits' 22 ticks of 100 ms. A busy machine can only make that
    longer (their 2.2 s have taken 5 s beside a compositor taking a
    screenshot on a loaded machine), so the time allowed beyond them is
    generous; a program that ends early, or that never ends by itself, or
    whose credits run at a sixth of their pace, fails."""
    wait_for("the program to end after Ende", 30, lambda: game.poll() is not None, 0.01)
    ended = time.monotonic() - clicked
    timings.append(("program ended after Ende", ended, "s (nominal 2.2 s)"))
    if game.returncode != 0:
        raise Failure(f"the program ended with status {game.returncode}, not 0")
    if not 1.8 <= ended <= 12.0:
        raise Failure(f"the program ended {ended:.2f} s after Ende, not about 2.2 s")
    time.sleep(0.3)  # the last samples reach the recorder


def report(timings, recording):
    """Prints the timings of the play, then checks the recorded shots."""
    print("Timings:")
    for what, value, unit in timings:
        print(f"  {what} {value:.3f} {unit}")
    check_sound(recording)


def check_sound(path):
    """The recording holds the splash's four shots, 800 ms apart, then the
    theme launch's sound, and nothing else."""
    times, peak = onsets(read_samples(path))
    print(f"Sounds start at {', '.join(f'{t:.3f}' for t in times)} s of the recording (peak {peak})")
    if len(times) != 5:
        raise Failure(f"heard {len(times)} sounds, not the splash's four shots and the launch sound")
    # The splash's clock ticks every 400 ms and shoots on every second tick,
    # so the shots lie on a grid of 0.8 s; a shot on a wrong tick lies 0.4 s
    # or more off it. Qt's timer keeps its pace when a tick comes late, and
    # a busy machine can only delay a sound, never bring it forward (the
    # first the most, while its stream is set up): the grid is placed at the
    # earliest shot of all, and every shot must lie at most 0.35 s after it.
    gaps = [b - a for a, b in zip(times, times[1:4])]
    print("Gaps between the shots: " + ", ".join(f"{g:.3f}" for g in gaps) + " s")
    offsets = [t - 0.8 * k for k, t in enumerate(times[:4])]
    late = [o - min(offsets) for o in offsets]
    print("Each shot after the grid of 0.8 s: " + ", ".join(f"{d:.3f}" for d in late) + " s")
    if max(late) > 0.35:
        raise Failure(f"the splash's shots are {', '.join(f'{g:.3f}' for g in gaps)} s apart, not 0.8 s")
    if times[4] - times[3] < 1.0:
        raise Failure(f"the fifth sound came {times[4] - times[3]:.3f} s after the last shot: "
                      "the splash played more than four")
