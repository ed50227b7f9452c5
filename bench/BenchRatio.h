#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// Measures a piece of work against its floor (the least work that could do
// the same job) side by side in one run, and prints the ratio of the medians.
// Rounds alternate between the two so that both see the same machine noise.
namespace bench {

inline double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline double timeMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

// target <= 0 means the ratio is only reported.
inline double ratio(const char* name, const std::function<void()>& measured,
    const std::function<void()>& floor, double target, int rounds = 7)
{
    measured(); // warm caches and lazy initialisation
    floor();
    std::vector<double> m, f;
    for (int i = 0; i < rounds; ++i) {
        m.push_back(timeMs(measured));
        f.push_back(timeMs(floor));
    }
    const double mm = medianMs(m), fm = medianMs(f);
    const double r = fm > 0 ? mm / fm : 0;
    if (target > 0)
        std::printf("%s: %.2fx (%.2f ms against floor %.2f ms; target at most %gx%s)\n", name, r, mm, fm,
            target, r <= target ? "" : ", MISSED");
    else
        std::printf("%s: %.2fx (%.2f ms against floor %.2f ms)\n", name, r, mm, fm);
    std::fflush(stdout);
    return r;
}

} // namespace bench
