#include "platform/window_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

#ifndef WEXEL_WINDOW_MODULE_FOLDER
#define WEXEL_WINDOW_MODULE_FOLDER "lib/wexel"  // the install's <libdir>/wexel, set by CMake
#endif

namespace {

// Beside the program (the build folder), then the installed place. Only
// folders fixed by the program's own place: no search path, no working
// folder, nothing from the environment decides which code is loaded.
std::vector<fs::path> moduleCandidates()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path folder = program.parent_path();
    return {folder / kWindowModuleName,
            folder.parent_path() / WEXEL_WINDOW_MODULE_FOLDER / kWindowModuleName};
}

}  // namespace

int runInWindowModule(TextScreen& screen, const WindowOptions& options,
                      std::function<void()> program)
{
    std::string reason = "niet gevonden";
    for (const fs::path& candidate : moduleCandidates()) {
        std::error_code error;
        if (!fs::exists(candidate, error))
            continue;
        // Stays loaded until the program ends: the window library keeps
        // threads and handlers of its own.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* text = dlerror();
            reason = text ? text : "kan niet worden geladen";
            continue;
        }
        auto* run = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntryName));
        if (!run) {
            reason = candidate.string() + ": geen " + kWindowModuleEntryName;
            continue;
        }
        return run(screen, options, program);
    }
    std::fprintf(stderr, "wexel: de vensterbibliotheek %s ontbreekt: %s\n", kWindowModuleName,
                 reason.c_str());
    return 1;
}
