// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What the game decodes and scales, counted at the source: the benchmark
// program is linked with QImageReader::read and QPixmap::scaled wrapped (ld
// --wrap, see bench/CMakeLists.txt), so every picture the game's own code
// decodes or scales passes through here. Calls from inside the Qt
// libraries are not wrapped and not counted.
#pragma once

#include <QStringList>

namespace bench {

// One line per decoded image: "jpeg 1024x768", in order.
QStringList decodedPictures();
// One line per scaling: "1024x768 -> 441x360", in order.
QStringList scaledPictures();

} // namespace bench
