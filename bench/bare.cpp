// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The baseline of the start-up and memory figures: a bare Qt program of the
// same build type that shows one empty window of the splash window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    // The splash: 4470 x 4065 twips of client area (298 x 271 pixels) in a
    // border of 3 pixels.
    window.resize(304, 277);
    window.show();
    return app.exec();
}
