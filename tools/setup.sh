#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Installs what Wuppdix needs to build, run and test on Debian 12, then builds
# it into build/. Run as root or with sudo available.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake
    qt6-base-dev qt6-svg-dev libgl-dev libfontconfig-dev libpulse-dev pkgconf
    qt6-qpa-plugins libqt6svg6 fonts-liberation2 fontconfig
    xvfb xauth
    xdotool imagemagick pulseaudio pulseaudio-utils dbus-daemon at-spi2-core python3-pyatspi
    # Tests only: the other sound server the game plays on, PipeWire with its
    # PulseAudio server and its session manager, as Debian's desktops run it.
    pipewire pipewire-pulse wireplumber
    # The game played on a Wayland compositor: headless weston with its
    # screenshooter, and Qt's Wayland platform plugin.
    weston qt6-wayland
    appstream desktop-file-utils dpkg-dev file lintian reuse clang-format
    # Build only: the display faces of the lettering in the game's pictures
    # (tools/artgen draws them at build time; the game reads no font file).
    fonts-yanone-kaffeesatz fonts-league-spartan fonts-leckerli-one fonts-kaushanscript
    fonts-play fonts-gamaliel fonts-cherrybomb
    # Qt's private headers: the place of a mouse event, which the game moves
    # onto the pixel drawn under the pointer (ui/clicks.cpp), and for the
    # tests the object hooks of the soak test and the window-system events of
    # the real-platform test.
    qt6-base-private-dev
    # Tests only: the fallback font of the test without the Liberation fonts.
    fonts-dejavu-core
    # Benchmark only: libxcb for bench_firstmap, the X client that times the
    # first mapped window (bench/README.md).
    libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The default preset (CMakePresets.json): the game, its tests and its benchmarks.
cmake --preset default
cmake --build build -j"$(nproc)"
