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
  hits the target several times (the first time with a miss just beside it
  and at once a click just inside its edge; a game in which it cannot make
  them any more it ends with "Neu" and starts anew), goes back to the main
  menu, presses "Ende" and sees the program exit with status 0, no sooner
  than the credits' 2.2 s.

Finally it checks the recording: the splash's four shots, 800 ms apart, then
the theme launch's sound, and nothing else. A screenshot of every step is
saved in the output folder, with the program's log and the recording.

Usage: play.py PROGRAM OUTPUT_FOLDER [--theme NAME] [--hits N]
Exit status 0 when the whole game went as expected; otherwise the first
thing that went wrong is printed.
"""

import argparse
import os
import subprocess
import sys
import time

from desktop import Desktop, Failure, Player, need, report, wait_for, wait_for_end


class XDesktop(Desktop):
    """The shared desktop on an X server of its own."""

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

    def screenshot(self, name):
        path = os.path.join(self.out, f"{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"  screenshot {path}")


class XPlayer(Player):
    """Clicks the controls it finds with the X pointer, as a player would."""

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

    def click_beside_then_inside(self, acc):
        """A miss 2 px left of the control, then at once a click 2 px inside
        its left edge: the window system makes the second press a double
        click, which must count as a click all the same."""
        e = acc.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        y = e.y + e.height // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(e.x - 2), str(y), "click", "1",
                        "mousemove", "--sync", str(e.x + 2), str(y), "click", "1"],
                       env=self.desktop.env, check=True)
        return e.x + 2, y


def credits_shown(p):
    try:
        return p.find("Wuppdixer", role="label") is not None
    except Failure:  # the program ended meanwhile
        return "ended"


def play(program, out, theme, wanted_hits):
    d = XDesktop(out)
    timings = []
    try:
        d.start_x()
        d.start_bus()
        d.start_sound()
        game = d.start_program(program, "xcb")
        p = XPlayer(d)
        print("The splash")
        # The program answers the accessibility tree on its one thread; leave
        # it alone until the splash's four shots have been heard, so that
        # walking the tree cannot delay a shot. The Start picture comes with
        # the last.
        d.wait_for_sounds("the splash's four shots", 4, then=0.7)
        start = p.wait("Start")
        d.screenshot("01-splash")
        p.click(start)

        print("The main menu")
        picture = p.wait(theme)
        d.screenshot("02-main-menu")
        # Let the splash's last shot die away, so the launch sound stands
        # apart from it in the recording.
        d.wait_for_sounds("the quiet after the splash's shots", 4, then=1.2)
        p.click(picture)

        print(f"The theme window {theme}")
        klicken = p.wait("Klicken")
        d.screenshot("03-theme-window")
        p.click(klicken)
        p.wait("Start")
        d.screenshot("04-klicken-chosen")

        print(f"Hitting the target {wanted_hits} times")
        # Ten appearances, 1.8 s apart; the level ends 19.8 s after Start.
        started = time.monotonic()
        # The first hit comes as the second of two quick clicks.
        games = p.play_klicken(wanted_hits, p.click,
                               strike=lambda t, hits: (p.click_beside_then_inside if hits == 0 else p.click)(t))
        timings.append((f"{wanted_hits} hits in game {games}, within", time.monotonic() - started,
                        "s of the first Start"))
        if p.hits() != wanted_hits:
            raise Failure(f"the hit counter reads {p.hits()} after {wanted_hits} hits")

        # The hit markers and the next target (or the level's end).
        wait_for("the target or the level's end", 60, p.target_event)
        d.screenshot("06-hits")

        print("Back to the main menu")
        p.back_to_menu(p.click)
        ende = p.wait("Ende")
        p.wait(theme)
        d.screenshot("07-main-menu-again")

        print("Ende")
        clicked = time.monotonic()
        p.click(ende)
        # The second half of the credit line shows 0.6 s into the credits;
        # on a busy machine the program may have ended before it is seen.
        if wait_for("the credits or the program's end", 20,
                    lambda: "ended" if game.poll() is not None else credits_shown(p)) != "ended":
            d.screenshot("08-credits")
        wait_for_end(game, clicked, timings)
    finally:
        d.stop()
    report(timings, d.recording)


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
