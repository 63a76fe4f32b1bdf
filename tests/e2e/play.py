#!/usr/bin/python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Plays the real Wuppdix program as a player would, on a desktop of its own.

It starts an X server (Xvfb), a D-Bus session with the accessibility bus, and
a sound server whose only output is a null sink whose monitor it records.
Then it starts the program and, finding every control through the
accessibility tree and clicking it with xdotool:

  waits for the splash's Start picture and clicks it,
  launches a theme from the main menu, chooses "Klicken", presses Start,
  hits the target several times, goes back to the main menu,
  presses "Ende" and sees the program exit with status 0 about 2.2 s later.

Finally it checks the recording: the splash's four shots, 800 ms apart, then
the theme launch's sound, and nothing else. A screenshot of every step is
saved in the output folder, with the program's log and the recording.

Usage: play.py PROGRAM OUTPUT_FOLDER [--theme NAME] [--hits N]
Exit status 0 when the whole game went as expected; otherwise the first
thing that went wrong is printed.
"""

import argparse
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
    """The X server, the session bus, the sound server and the recorder, with
    the program started on them; stopped again in reverse order."""

    def __init__(self, out):
        self.out = out
        self.tmp = tempfile.mkdtemp(prefix="wuppdix-e2e-")
        self.procs = []  # (name, Popen, whole process group)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("DBUS_", "AT_SPI", "PULSE_", "QT_", "XDG_", "WAYLAND_"))
                    and k not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER")}
        run = os.path.join(self.tmp, "run")
        os.mkdir(run, 0o700)
        self.env.update(HOME=self.tmp, XDG_RUNTIME_DIR=run, LANG="C.UTF-8")
        self.recording = os.path.join(out, "sound.raw")

    def spawn(self, name, argv, group=False, **kw):
        log = open(os.path.join(self.out, f"{name}.log"), "wb")
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                             stdout=kw.pop("stdout", log), stderr=log,
                             start_new_session=group, **kw)
        self.procs.append((name, p, group))
        return p

    def start_x(self):
        need("Xvfb", "xvfb")
        r, w = os.pipe()
        self.spawn("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp", "-noreset"], pass_fds=(w,))
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            raise Failure("Xvfb did not start (see xvfb.log)")
        self.env["DISPLAY"] = ":" + display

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

    def start_program(self, program):
        self.env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.game = self.spawn("wuppdix", [program])
        self.game_started = time.monotonic()
        return self.game

    def screenshot(self, name):
        path = os.path.join(self.out, f"{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"  screenshot {path}")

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
    """Finds the program's controls in the accessibility tree and clicks them."""

    def __init__(self, desktop):
        self.desktop = desktop
        os.environ.update({k: desktop.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                       "XDG_RUNTIME_DIR")})
        for k in list(os.environ):
            if k.startswith("AT_SPI"):
                del os.environ[k]
        try:
            import pyatspi  # reads the environment above when first used
        except ImportError:
            raise Failure(f"{sys.executable} cannot import pyatspi: install the Debian package "
                          "python3-pyatspi (tools/setup.sh does) and run this with /usr/bin/python3")
        self.at = pyatspi
        self.app = wait_for("the program in the accessibility tree", 30, self._find_app, 0.2)

    def _find_app(self):
        if self.desktop.game.poll() is not None:
            raise Failure(f"the program ended early with status {self.desktop.game.returncode}")
        root = self.at.Registry.getDesktop(0)
        root.clearCache()
        for app in root:
            if app is not None and app.name == "Wuppdix":
                return app
        return None

    def _states(self, acc):
        return acc.getState()

    def find(self, name, role="push button", enabled=True):
        """The showing control of that name and role, or None."""
        if self.desktop.game.poll() is not None:
            raise Failure(f"the program ended unexpectedly with status {self.desktop.game.returncode}"
                          " (see wuppdix.log)")
        self.app.clearCache()
        found = []

        def visit(acc):
            for child in acc:
                if child is None:
                    continue
                states = child.getState()
                if not states.contains(self.at.STATE_SHOWING):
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

    def wait(self, name, role="push button", timeout=20):
        return wait_for(f'the {role} "{name}"', timeout, lambda: self.find(name, role))

    def centre(self, acc):
        e = acc.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        if e.width <= 0 or e.height <= 0:
            raise Failure(f'"{acc.name}" has no place on the screen')
        return e.x + e.width // 2, e.y + e.height // 2

    def click(self, acc):
        x, y = self.centre(acc)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       env=self.desktop.env, check=True)
        return x, y

    def hits(self):
        counter = self.find("Treffer", role="text", enabled=False)
        if counter is None:
            raise Failure('the hit counter "Treffer" is not in the accessibility tree')
        text = counter.queryText()
        return int(text.getText(0, text.characterCount))


def play(program, out, theme, wanted_hits):
    d = Desktop(out)
    timings = []
    try:
        d.start_x()
        d.start_bus()
        d.start_sound()
        game = d.start_program(program)
        p = Player(d)
        registered = time.monotonic()
        print("The splash")
        # The program answers the accessibility tree on its one thread; leave
        # it alone while the splash shoots (1.2 s to 3.6 s), so that walking
        # the tree cannot delay a shot.
        time.sleep(4.0)
        start = p.wait("Start", timeout=30)
        start_seen = time.monotonic()
        timings.append(("Start picture found after", start_seen - registered,
                        "s of the program's start (shown at 3.6 s)"))
        d.screenshot("01-splash")
        p.click(start)

        print("The main menu")
        picture = p.wait(theme)
        d.screenshot("02-main-menu")
        # Let the splash's last shot die away, so the launch sound stands
        # apart from it in the recording.
        time.sleep(max(0.0, start_seen + 1.2 - time.monotonic()))
        p.click(picture)

        print(f"The theme window {theme}")
        klicken = p.wait("Klicken")
        d.screenshot("03-theme-window")
        p.click(klicken)
        button = p.wait("Start")
        d.screenshot("04-klicken-chosen")
        p.click(button)
        started = time.monotonic()

        print(f"Hitting the target {wanted_hits} times")
        hits = 0
        misses = 0
        last = None
        # Ten appearances, 1.8 s apart; the level ends 19.8 s after Start
        # with a message box that would hold the window.
        while hits < wanted_hits:
            if time.monotonic() - started > 17:
                raise Failure(f"only {hits} hits of {wanted_hits} in 17 s of level 1")
            target = p.find("Ziel")
            if target is None:
                time.sleep(0.03)
                continue
            where = p.centre(target)
            if where == last:
                time.sleep(0.03)
                continue
            if hits == 0:
                d.screenshot("05-target")
            p.click(target)
            last = where
            try:
                wait_for("the hit counter to count the hit", 1.5, lambda: p.hits() > hits)
            except Failure:
                # The target may have jumped away just before the click.
                misses += 1
                print(f"  missed at {where}, {time.monotonic() - started:.1f} s after Start")
                if misses > 2:
                    raise Failure(f"{misses} clicks on the target were not counted")
                last = None
                continue
            hits = p.hits()
            print(f"  hit {hits} at {where}, {time.monotonic() - started:.1f} s after Start")
        timings.append((f"{hits} hits within", time.monotonic() - started, "s of Start"))
        d.screenshot("06-hits")
        if p.hits() != hits:
            raise Failure(f"the hit counter reads {p.hits()} after {hits} hits")

        print("Back to the main menu")
        p.click(p.wait("Zurück"))
        ende = p.wait("Ende")
        p.wait(theme)
        d.screenshot("07-main-menu-again")

        print("Ende")
        p.click(ende)
        clicked = time.monotonic()
        time.sleep(1.2)
        d.screenshot("08-credits")
        wait_for("the program to end after Ende", 20, lambda: game.poll() is not None, 0.01)
        ended = time.monotonic() - clicked
        timings.append(("program ended after Ende", ended, "s (nominal 2.2 s)"))
        if game.returncode != 0:
            raise Failure(f"the program ended with status {game.returncode}, not 0")
        if not 1.8 <= ended <= 4.5:
            raise Failure(f"the program ended {ended:.2f} s after Ende, not about 2.2 s")
        time.sleep(0.3)  # the last samples reach the recorder
    finally:
        d.stop()
    print("Timings:")
    for what, value, unit in timings:
        print(f"  {what} {value:.3f} {unit}")
    check_sound(d.recording)


def onsets(samples, window=0.005):
    """Times in seconds where sound starts after at least 120 ms of quiet."""
    step = int(RATE * window)
    levels = [max(abs(v) for v in samples[i:i + step]) for i in range(0, len(samples) - step, step)]
    peak = max(levels, default=0)
    if peak < 3000:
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


def check_sound(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    times, peak = onsets(samples)
    print(f"Sounds start at {', '.join(f'{t:.3f}' for t in times)} s of the recording (peak {peak})")
    if len(times) != 5:
        raise Failure(f"heard {len(times)} sounds, not the splash's four shots and the launch sound")
    # The splash's clock ticks every 400 ms and shoots on every second tick.
    # A busy machine delays a single tick or sound start by up to a quarter
    # of a second; shots on the wrong ticks are 0.4 s or 1.2 s apart.
    gaps = [b - a for a, b in zip(times, times[1:4])]
    print("Gaps between the shots: " + ", ".join(f"{g:.3f}" for g in gaps) + " s")
    if any(abs(g - 0.8) > 0.3 for g in gaps) or abs(times[3] - times[0] - 2.4) > 0.3:
        raise Failure(f"the splash's shots are {', '.join(f'{g:.3f}' for g in gaps)} s apart, not 0.8 s")
    if times[4] - times[3] < 1.0:
        raise Failure(f"the fifth sound came {times[4] - times[3]:.3f} s after the last shot: "
                      "the splash played more than four")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("out")
    parser.add_argument("--theme", default="Fisch")
    parser.add_argument("--hits", type=int, default=5)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for tool, package in (("xdotool", "xdotool"), ("import", "imagemagick"), ("pactl", "pulseaudio-utils")):
        need(tool, package)
    try:
        play(os.path.abspath(args.program), os.path.abspath(args.out), args.theme, args.hits)
    except Failure as e:
        print(f"FAILED: {e}\n(screenshots, logs and the recording are in {args.out})", file=sys.stderr)
        return 1
    print("The game went as a player expects.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
