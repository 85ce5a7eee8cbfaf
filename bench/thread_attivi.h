#pragma once

// The threads of this process, from /proc: what the stop benchmarks count
// before and after a walk, to show that none is left behind.

#include <dirent.h>

namespace rubricanto::banco {

inline int ThreadAttivi() {
    DIR* d = opendir("/proc/self/task");
    if (d == nullptr) return -1;
    int n = 0;
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
}

}  // namespace rubricanto::banco
