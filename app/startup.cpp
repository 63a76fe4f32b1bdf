// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "app/startup.h"

#include "platform/qtplatform.h"
#include "platform/soundplayer.h"
#include "resources/resources.h"

#include <QPixmapCache>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

FontConfiguration::FontConfiguration()
    : m_thread([] { FcInit(); })
{ }

FontConfiguration::~FontConfiguration()
{
    wait();
}

void FontConfiguration::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

namespace {

// The module's file: the first of the program's own library folders (its
// RUNPATH as the dynamic linker expands it, after LD_LIBRARY_PATH) that holds
// it, or the name as given. Looked up here rather than by dlopen(), which
// searches the RUNPATH of whoever calls it: under AddressSanitizer that is
// the sanitizer's runtime, which intercepts dlopen().
std::string moduleFile(const char *module)
{
    if (std::strchr(module, '/'))
        return module;
    void *program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size {};
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return module;
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto *info = reinterpret_cast<Dl_serinfo *>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return module;
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        const std::string file = std::string(info->dls_serpath[i].dls_name) + '/' + module;
        if (access(file.c_str(), F_OK) == 0)
            return file;
    }
    return module;
}

bool noSound(const std::string &reason)
{
    std::string line = reason;
    for (char &c : line)
        if (c == '\n')
            c = ' ';
    std::fprintf(stderr, "wuppdix: no sound: %s\n", line.c_str());
    return false;
}

} // namespace

void noPixmapCache()
{
    QPixmapCache::setCacheLimit(0);
}

bool loadSounds(platform::QtPlatform &platform, const QList<res::Name> &names, const char *module)
{
    void *handle = dlopen(moduleFile(module).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return noSound(dlerror());
    dlerror();
    auto factory = reinterpret_cast<platform::SoundPlayerFactory>(dlsym(handle, WUPPDIX_SOUND_PLAYER_FACTORY));
    if (!factory) {
        const char *error = dlerror();
        const std::string reason = error ? error : std::string(module) + ": " WUPPDIX_SOUND_PLAYER_FACTORY " is null";
        dlclose(handle);
        return noSound(reason);
    }
    std::unique_ptr<platform::SoundPlayer> player(factory());
    if (!player) {
        dlclose(handle);
        return noSound(std::string(module) + ": made no sound player");
    }
    for (const res::Name name : names)
        player->load(name.toString(), res::rawData(name.toString()));
    // The module stays loaded for as long as the process runs.
    platform.setSoundPlayer(std::move(player));
    return true;
}

} // namespace app
