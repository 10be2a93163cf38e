#include "app/runtime/memory_trim.h"

#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/engine/log.h"

namespace sky {

void returnFreedMemory() {
#if defined(__GLIBC__)
    // glibc keeps freed blocks in its arenas; a scene load frees megabytes of parsed data and
    // mesh temporaries at once, which would otherwise stay resident for the rest of the run.
    malloc_trim(0);
#endif
}

void logMemory(const std::string& when) {
#if defined(__GLIBC__)
    const struct mallinfo2 mi = mallinfo2();
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(f, "%ld %ld", &size, &pages) != 2) pages = 0;
        std::fclose(f);
    }
    char line[200];
    std::snprintf(line, sizeof line, "memory %s: heap %.1f MiB in use, %.1f MiB free, %.1f MiB resident",
                  when.c_str(), static_cast<double>(mi.uordblks + mi.hblkhd) / (1 << 20),
                  static_cast<double>(mi.fordblks) / (1 << 20), static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20));
    log::info(line);
#else
    (void)when;
#endif
}

}  // namespace sky
