#!/usr/bin/python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Plays the real Wuppdix program natively on a Wayland compositor.

It starts weston with its headless back end and its debug protocol, a D-Bus
session with the accessibility bus, and a sound server whose only output is
a null sink whose monitor it records. Then it starts the program with Qt's
Wayland platform plugin and, since a Wayland client cannot move another
client's pointer, plays it through the accessible "Press" action of every
control, as a screen reader would:

  waits for the splash's Start picture and presses it,
  opens "Infos" from the main menu and closes it again,
  launches a theme, chooses "Klicken", presses Start,
  hits the target ten times and so wins the first level (a game in which
  it missed an appearance it ends with "Neu" and starts anew), closes the
  level's message box,
  goes back to the main menu,
  presses "Ende" and sees the program exit with status 0, no sooner than
  the credits' 2.2 s.

At every step it asks the compositor for its scene graph and checks what the
program asked of it: every window a top-level of the program's desktop
entry, the splash and the credits without a frame, the framed windows with
one, the message box above its window and, in the program's log of its
Wayland requests, named as that window's child. Finally it checks the recording as
the X11 test does. A screenshot of every step (weston-screenshooter), the
scene graphs and the logs are saved in the output folder.

Usage: wayland.py PROGRAM OUTPUT_FOLDER [--theme NAME] [--scale FACTOR]
With --scale, the program runs with QT_SCALE_FACTOR set to it. Exit status 0
when the whole game went as expected; otherwise the first thing that went
wrong is printed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import Desktop, Failure, Player, need, report, wait_for, wait_for_end

APP_ID = "io.github.wuppdix.Wuppdix"
TWIPS_PER_PIXEL = 15
# Client areas in twips. The splash draws a raised border of 3 pixels around
# its client area itself; the credits screen has none.
SPLASH = (4470, 4065, 3)
CREDITS = (4785, 2655, 0)

VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), surface ID \d+, top-level window "
                  r"(?:'(.*)'|\(untitled\))(?: of (\S+))?, 0x[0-9a-f]+\):\n"
                  r"\s+position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


class Window:
    """One top-level window as the compositor shows it."""

    def __init__(self, m):
        self.pid = int(m.group(1))
        self.title = m.group(2) or ""
        self.app_id = m.group(3)
        x1, y1, x2, y2 = (int(m.group(i)) for i in range(4, 8))
        self.x, self.y, self.width, self.height = x1, y1, x2 - x1, y2 - y1

    def size(self):
        return self.width, self.height

    def __repr__(self):
        return f"'{self.title}' {self.width}x{self.height} at ({self.x}, {self.y})"


class WaylandDesktop(Desktop):
    """The shared desktop on a headless weston of its own."""

    SOCKET = "wuppdix-e2e"

    def start_weston(self, width=1280, height=1024):
        need("weston", "weston")
        need("weston-screenshooter", "weston")
        need("weston-debug", "weston")
        # No animations: a screenshot shows the windows as they are, not a
        # window fading out. The machine's own weston.ini is not read.
        config = os.path.join(self.tmp, "weston.ini")
        with open(config, "w") as f:
            f.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                    "focus-animation=none\n")
        # --debug offers the screenshooter and the scene graph to clients.
        self.spawn("weston", ["weston", "--backend=headless-backend.so", "--use-pixman",
                              f"--socket={self.SOCKET}", "--debug", f"--config={config}",
                              f"--width={width}", f"--height={height}"])
        self.env["WAYLAND_DISPLAY"] = self.SOCKET
        self.output = (width, height)
        self.shots = 0
        # Ready once its shell has put up the desktop's background.
        wait_for("weston's desktop", 30, lambda: "background for output" in self._scene_text(), 0.2)

    def _scene_text(self):
        weston = next(p for name, p, _ in self.procs if name == "weston")
        if weston.poll() is not None:
            raise Failure(f"weston ended with status {weston.returncode} (see weston.log)")
        r = subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                           text=True, timeout=20)
        return r.stdout if r.returncode == 0 else ""

    def windows(self, step):
        """The program's top-level windows, topmost first, as the compositor
        stacks them; the whole scene graph is kept as <step>.scene.txt."""
        text = self._scene_text()
        with open(os.path.join(self.out, f"{step}.scene.txt"), "w") as f:
            f.write(text)
        return [w for w in map(Window, VIEW.finditer(text)) if w.pid == self.game.pid]

    def newest_toplevel(self):
        """From the program's log of its requests: the id of the top-level
        it made last, and the parent it named for it (None without)."""
        with open(os.path.join(self.out, "wuppdix.log"), errors="replace") as f:
            log = f.read()
        made = re.findall(r"get_toplevel\(new id xdg_toplevel@(\d+)\)", log)
        if not made:
            raise Failure("the program's log shows no top-level window (see wuppdix.log)")
        parent = re.search(rf"xdg_toplevel@{made[-1]}\.set_parent\(xdg_toplevel@(\d+)\)",
                           log[log.rindex(f"new id xdg_toplevel@{made[-1]})"):])
        return made[-1], parent and parent.group(1)

    def screenshot(self, name):
        # The screenshooter names its file by the second it was taken, in
        # the folder it runs in: a fresh folder for each shot.
        folder = tempfile.mkdtemp(dir=self.tmp)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shots = os.listdir(folder)
        if len(shots) != 1:
            raise Failure(f"weston-screenshooter left {shots}, not one picture")
        path = os.path.join(self.out, f"{name}.png")
        shutil.move(os.path.join(folder, shots[0]), path)
        print(f"  screenshot {path}")


class WaylandCheck:
    """What the compositor shows of the program, checked at each step."""

    def __init__(self, desktop, scale):
        self.desktop = desktop
        self.scale = scale

    def pixels(self, twips):
        # Logical pixels to the nearest, then the program's scale factor.
        return round(twips / TWIPS_PER_PIXEL) * self.scale

    def windows(self, step, titles, frameless=None):
        """The program's windows after a step: their titles, topmost first,
        each a top-level of the program's desktop entry. With frameless (a
        client area and border), the topmost is that frameless window."""
        def settled():
            ws = self.desktop.windows(step)
            if [w.title for w in ws] != titles:
                return None
            return ws if not frameless or self.frameless_size(frameless) == ws[0].size() else None
        try:
            ws = wait_for(f"the windows {titles}", 30, settled, 0.2)
        except Failure:
            raise Failure(f"after {step} the compositor shows {self.desktop.windows(step)}, "
                          f"not windows titled {titles}")
        for w in ws:
            print(f"  window {w}")
            if w.app_id != APP_ID:
                raise Failure(f"the window {w} belongs to {w.app_id}, not to {APP_ID}: "
                              "the desktop cannot match it to its entry and icon")
        return ws

    def frameless_size(self, client):
        """A frameless window is exactly its client area and its own border."""
        width, height, border = client
        return self.pixels(width) + 2 * border * self.scale, self.pixels(height) + 2 * border * self.scale

    def framed(self, w, client_width):
        """A framed window is wider than its client area by its frame, which
        Qt draws itself on weston, and has a title bar."""
        if w.width <= self.pixels(client_width) or w.height <= 20 * self.scale:
            raise Failure(f"the window {w} has no frame around its client area")


def play(program, out, theme, scale):
    d = WaylandDesktop(out)
    check = WaylandCheck(d, scale)
    timings = []
    try:
        # Room for the windows at their scale.
        d.start_weston(1280 * scale, 1024 * scale)
        d.start_bus()
        d.start_sound()
        # The program's requests to the compositor are logged: they show
        # which window it asked to be the parent of which.
        extra = {"WAYLAND_DEBUG": "client"}
        if scale != 1:
            extra["QT_SCALE_FACTOR"] = str(scale)
        game = d.start_program(program, "wayland", extra_env=extra)
        p = Player(d)
        print("The splash")
        # The program answers the accessibility tree on its one thread; leave
        # it alone until the splash's four shots have been heard, so that
        # walking the tree cannot delay a shot. The Start picture comes with
        # the last.
        d.wait_for_sounds("the splash's four shots", 4, then=0.7)
        start = p.wait("Start")
        d.screenshot("01-splash")
        # The frameless splash and credits: had anything drawn a frame around
        # them, they would be larger than their client areas.
        check.windows("01-splash", ["Wuppdix"], frameless=SPLASH)
        p.press(start)

        print("The main menu")
        picture = p.wait(theme)
        [menu] = check.windows("02-main-menu", ["Wuppdix"])
        check.framed(menu, 6780)
        d.screenshot("02-main-menu")

        print("Infos")
        infos = p.find("Infos", role="menu item", enabled=True, showing=False)
        if infos is None:
            raise Failure('the main menu has no menu item "Infos"')
        p.press(infos)
        ok = p.wait("OK")
        info, menu = check.windows("03-info", ["Info", "Wuppdix"])
        check.framed(info, 3945)
        d.screenshot("03-info")
        p.press(ok)
        check.windows("03-info-closed", ["Wuppdix"])

        # Let the splash's last shot die away, so the launch sound stands
        # apart from it in the recording.
        d.wait_for_sounds("the quiet after the splash's shots", 4, then=1.2)
        p.press(picture)

        print(f"The theme window {theme}")
        klicken = p.wait("Klicken")
        [window] = check.windows("04-theme-window", ["Wuppdix"])
        check.framed(window, 6780)
        window_id, _ = d.newest_toplevel()
        d.screenshot("04-theme-window")
        p.press(klicken)
        p.wait("Start")
        d.screenshot("05-klicken-chosen")

        print("Hitting the target ten times: the first level")
        # Ten appearances, 1.8 s apart; each hit hides the target until the
        # next. The tenth hit ends the level with a message box.
        started = time.monotonic()
        games = p.play_klicken(10, p.press)
        timings.append((f"10 hits in game {games}, within", time.monotonic() - started, "s of the first Start"))

        print("The level's message box")
        ok = p.wait("OK")
        box, window = check.windows("07-message-box", ["Wuppdix", "Wuppdix"])
        if box.width >= window.width or box.height >= window.height:
            raise Failure(f"the topmost window {box} is not the message box over its window {window}")
        # The box tells the compositor whose it is: it stays above that
        # window, and a desktop may place it there and dim the window.
        box_id, parent = d.newest_toplevel()
        if parent != window_id:
            raise Failure(f"the message box (xdg_toplevel@{box_id}) names {parent} as its parent, "
                          f"not its theme window (xdg_toplevel@{window_id})")
        d.screenshot("07-message-box")
        if p.hits() != 10:
            raise Failure(f"the hit counter reads {p.hits()} after ten hits")
        p.press(ok)
        p.wait("Level 2", role="label")
        check.windows("08-level-2", ["Wuppdix"])
        d.screenshot("08-level-2")
        # The first target of level 2, 2.8 s after the box was closed.
        p.wait("Ziel")
        d.screenshot("08-level-2-target")

        print("Back to the main menu")
        p.back_to_menu(p.press)
        ende = p.wait("Ende")
        p.wait(theme)
        [menu] = check.windows("09-main-menu-again", ["Wuppdix"])
        check.framed(menu, 6780)
        d.screenshot("09-main-menu-again")

        print("Ende")
        clicked = time.monotonic()
        p.press(ende)
        check.windows("10-credits", ["Wuppdix"], frameless=CREDITS)
        d.screenshot("10-credits")
        wait_for_end(game, clicked, timings)
    finally:
        d.stop()
    report(timings, d.recording)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("out")
    parser.add_argument("--theme", default="Fisch")
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    need("pactl", "pulseaudio-utils")
    try:
        play(os.path.abspath(args.program), os.path.abspath(args.out), args.theme, args.scale)
    except Failure as e:
        print(f"FAILED: {e}\n(screenshots, scene graphs, logs and the recording are in {args.out})",
              file=sys.stderr)
        return 1
    print("The game went as a player expects.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
