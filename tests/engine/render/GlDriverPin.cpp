/*
 * Finds the driver libraries by path in the process's own memory map and reopens each with flags
 * that pin it. Call it while they are still loaded.
 */
#include "GlDriverPin.h"

#include <dlfcn.h>
#include <fstream>
#include <string>

namespace engine::test {

void GlDriverPin::PinLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        // Anonymous mappings and names like [heap] have no path.
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find("_dri.so") == std::string::npos && path.find("libgallium") == std::string::npos) continue;
        // NOLOAD only finds the library already there; NODELETE keeps it.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace engine::test
