#pragma once

#include <fstream>
#include <string>

// What the kernel reports of this process's memory, for the benchmarks that
// weigh a model or a tab against the size of its file.
namespace bench {

// A size from /proc/self/status, in KiB: "VmRSS:" the resident size,
// "VmHWM:" its peak since resetPeak(); -1 where the field is missing.
inline long long statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(field.size()));
    }
    return -1;
}

// Linux sets the peak back to the present size on "5"; false where the
// kernel does not take it.
inline bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

} // namespace bench
