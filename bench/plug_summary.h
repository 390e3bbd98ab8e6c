#pragma once

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

// The closing line of the plug-latency benchmarks: the mean and the worst of
// the first and of the last message's time after the port appeared, in ms.
// Plug is any record with double members first_ms and last_ms; `plugs` must
// not be empty.
template <class Plug>
void print_plug_summary(const std::vector<Plug>& plugs) {
    const auto mean = [&](auto field) {
        return std::accumulate(plugs.begin(), plugs.end(), 0.0,
                               [&](double sum, const Plug& p) { return sum + p.*field; }) /
               static_cast<double>(plugs.size());
    };
    const auto worst = [&](auto field) {
        const auto it = std::max_element(plugs.begin(), plugs.end(),
                                         [&](const Plug& a, const Plug& b) { return a.*field < b.*field; });
        return (*it).*field;
    };
    std::printf("%zu plugs: first message mean %.1f ms, worst %.1f ms; last message mean %.1f ms, worst %.1f ms\n",
                plugs.size(), mean(&Plug::first_ms), worst(&Plug::first_ms), mean(&Plug::last_ms),
                worst(&Plug::last_ms));
}
