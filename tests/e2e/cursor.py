#!/usr/bin/python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Where the crosshair aims, as the X server has it, at several scales.

For each scale it starts an X server (Xvfb), a D-Bus session with the
accessibility bus, and the program with QT_SCALE_FACTOR set. It puts the
pointer over the splash's Start picture, then, after pressing Start,
launching Fisch and choosing "Klicken", over the playfield, and each time
reads the cursor the X server shows (XFixes: its image and its hot spot):

  the image is the crosshair of that window, drawn at the scale (32 pixels
  times the scale, every pixel solid or clear), and
  the hot spot lies within one device pixel of the crosshair's centre.

A screenshot of each step and the image of each cursor land in the output
folder, with the program's log.

Usage: cursor.py PROGRAM OUTPUT_FOLDER [--scales 1,1.5,2]
       cursor.py PROGRAM OUTPUT_FOLDER --scale S  (one scale)
Exit status 0 when every cursor aims at its centre.
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import subprocess
import sys
import time

from desktop import Failure, need, wait_for
from play import XDesktop, XPlayer

MAGENTA = 0xFF00FF  # the splash's crosshair
RED = 0xFF0000  # the Fisch playfield's crosshair


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class CursorReader:
    """The X server's current cursor, through Xlib's XFixes client."""

    def __init__(self, display):
        def lib(name, package):
            path = ctypes.util.find_library(name)
            if not path:
                raise Failure(f"lib{name} is missing: install the Debian package {package}")
            return ctypes.CDLL(path)
        self.x11 = lib("X11", "libx11-6")
        self.xfixes = lib("Xfixes", "libxfixes3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                     ctypes.POINTER(ctypes.c_int)]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure(f"cannot open the display {display}")
        event, error = ctypes.c_int(), ctypes.c_int()
        if not self.xfixes.XFixesQueryExtension(self.dpy, ctypes.byref(event), ctypes.byref(error)):
            raise Failure("the X server has no XFixes")

    def read(self):
        """(width, height, hot x, hot y, rows of ARGB pixels)."""
        p = self.xfixes.XFixesGetCursorImage(self.dpy)
        if not p:
            raise Failure("XFixesGetCursorImage gave nothing")
        c = p.contents
        rows = [[c.pixels[y * c.width + x] & 0xFFFFFFFF for x in range(c.width)] for y in range(c.height)]
        result = (c.width, c.height, c.xhot, c.yhot, rows)
        self.x11.XFree(p)
        return result

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def save_cursor(path, width, height, rows):
    """The cursor's image as a PAM file (RGB with alpha), for a look."""
    with open(path, "wb") as f:
        f.write(f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL 255\n"
                "TUPLTYPE RGB_ALPHA\nENDHDR\n".encode())
        for row in rows:
            f.write(bytes(b for v in row for b in ((v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24)))


def check_cursor(reader, where, scale, colour, out):
    """Waits for the crosshair of that colour at that scale, then checks
    its pixels and its hot spot; returns a line for the report."""
    side = math.ceil(32 * scale)

    def crosshair():
        width, height, xhot, yhot, rows = reader.read()
        colours = {v & 0xFFFFFF for row in rows for v in row if v >> 24}
        if (width, height) == (side, side) and colours == {colour}:
            return width, height, xhot, yhot, rows
        return None

    try:
        width, height, xhot, yhot, rows = wait_for(f"the crosshair over the {where}", 60, crosshair, 0.1)
    except Failure:
        width, height, xhot, yhot, rows = reader.read()
        save_cursor(os.path.join(out, f"cursor-{where}.pam"), width, height, rows)
        raise Failure(f"over the {where} the cursor is {width} x {height} with colours "
                      f"{sorted({f'{v & 0xFFFFFF:06x}' for row in rows for v in row if v >> 24})}, "
                      f"not the {side} x {side} crosshair #{colour:06x}")
    save_cursor(os.path.join(out, f"cursor-{where}.pam"), width, height, rows)
    half = [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row) if 0 < v >> 24 < 255]
    if half:
        raise Failure(f"over the {where} the crosshair has {len(half)} half-clear pixels, e.g. {half[0]}")
    xs = [x for row in rows for x, v in enumerate(row) if v >> 24]
    ys = [y for y, row in enumerate(rows) for v in row if v >> 24]
    centre = ((min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2)
    hot = (xhot + 0.5, yhot + 0.5)
    line = (f"scale {scale:g}, {where}: cursor {width} x {height}, hot spot ({xhot}, {yhot}), "
            f"crosshair centre ({centre[0]:g}, {centre[1]:g})")
    print("  " + line)
    if abs(hot[0] - centre[0]) > 1 or abs(hot[1] - centre[1]) > 1:
        raise Failure(line + ": the hot spot is off the centre by more than one pixel")
    return line


def run(program, out, scale):
    d = XDesktop(out)
    lines = []
    try:
        d.start_x()
        d.start_bus()
        d.start_program(program, "xcb", extra_env={"QT_SCALE_FACTOR": f"{scale:g}"})
        p = XPlayer(d)
        reader = CursorReader(d.env["DISPLAY"])

        def point_at(acc, logical_width):
            # Qt reports the controls' places in logical or in device pixels,
            # depending on its version: the control's width tells which.
            e = acc.queryComponent().getExtents(p.at.DESKTOP_COORDS)
            factor = scale if abs(e.width - logical_width) < abs(e.width - logical_width * scale) else 1
            x, y = int((e.x + e.width / 2) * factor), int((e.y + e.height / 2) * factor)
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=d.env, check=True)

        print(f"Scale {scale:g}: the splash")
        start = p.wait("Start")
        point_at(start, 134)
        lines.append(check_cursor(reader, "splash", scale, MAGENTA, out))
        d.screenshot("01-splash")
        p.press(start)

        print(f"Scale {scale:g}: a playfield")
        p.press(p.wait("Fisch"))
        klicken = p.wait("Klicken")
        point_at(klicken, 89)
        p.press(klicken)
        p.wait("Start")
        lines.append(check_cursor(reader, "playfield", scale, RED, out))
        d.screenshot("02-playfield")
        reader.close()
    finally:
        d.stop()
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("out")
    parser.add_argument("--scales", default="1,1.5,2")
    parser.add_argument("--scale", type=float, help="one scale only, in this process")
    args = parser.parse_args()
    for tool, package in (("xdotool", "xdotool"), ("import", "imagemagick")):
        need(tool, package)
    if args.scale is None:
        # Each scale in a process of its own: the accessibility bindings stay
        # with the session bus they first met.
        failed = False
        for scale in args.scales.split(","):
            failed |= subprocess.run([sys.executable, os.path.abspath(__file__), args.program, args.out,
                                      "--scale", scale]).returncode != 0
        return 1 if failed else 0
    out = os.path.join(os.path.abspath(args.out), f"scale{args.scale:g}")
    os.makedirs(out, exist_ok=True)
    try:
        lines = run(os.path.abspath(args.program), out, args.scale)
    except Failure as e:
        print(f"FAILED: {e}\n(screenshots, cursor images and logs are in {out})", file=sys.stderr)
        return 1
    print(f"At scale {args.scale:g} every crosshair aims at its centre.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
