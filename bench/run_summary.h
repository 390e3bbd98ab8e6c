#pragma once

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

// A benchmark's figure over its repeated runs: the median of the runs' values
// with the smallest and the largest, so that a figure shows how far the
// host's load moved it.
class RunSummary {
public:
    void add(double value) { values_.push_back(value); }

    // "M ms (L-H)", to 0.1; "none" before the first run.
    std::string text() const {
        if (values_.empty()) return "none";
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        char line[96];
        std::snprintf(line, sizeof line, "%.1f ms (%.1f-%.1f)", median, sorted.front(), sorted.back());
        return line;
    }

private:
    std::vector<double> values_;
};

// The mean and the worst of one figure of a run's plugs, in ms; `field`
// reads it from a plug (a double). `plugs` must not be empty.
struct PlugFigures {
    double mean;
    double worst;
};

template <class Plug, class Field>
PlugFigures figures(const std::vector<Plug>& plugs, Field field) {
    const double sum = std::accumulate(plugs.begin(), plugs.end(), 0.0,
                                       [&](double total, const Plug& plug) { return total + field(plug); });
    const auto worst =
        std::max_element(plugs.begin(), plugs.end(), [&](const Plug& a, const Plug& b) { return field(a) < field(b); });
    return {sum / static_cast<double>(plugs.size()), field(*worst)};
}
