/*
 * Keeps the won levels with their times and the current streak of losses, and turns them into the
 * closing lines. The streak decides when the run gives up, so a win clears it.
 */
#include "autoplay/RunRecord.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace autoplay {

void RunRecord::Won(int level, double seconds) {
    _times.push_back({level, seconds});
    _lossesInARow = 0;
}

void RunRecord::Lost(int level) {
    ++_losses;
    // Losing level 3 twice gives a streak of 2; losing level 4 next starts again at 1.
    _lossesInARow = level == _lastLost ? _lossesInARow + 1 : 1;
    _lastLost = level;
}

std::vector<std::string> RunRecord::Summary() const {
    std::vector<std::string> lines;
    char text[160];
    std::snprintf(text, sizeof text, "summary: %d won, %d lost, %d %s", wins(), _losses, retries(),
                  retries() == 1 ? "retry" : "retries");
    lines.push_back(text);
    std::map<int, std::vector<double>> groups; // by the group's first level
    // Integer division finds the group: level 7 gives 6 / 5 * 5 + 1 = 6, the group 6-10. Levels
    // below 1 count as level 1.
    for (const Win& w : _times)
        groups[(std::max(w.level, 1) - 1) / GROUP * GROUP + 1].push_back(w.seconds);
    std::string medians;
    for (auto& [first, times] : groups) {
        std::sort(times.begin(), times.end());
        size_t n = times.size();
        // Needs the sorted times. An even count takes the mean of the middle two: 10 and 20 give
        // 15.
        double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        std::snprintf(text, sizeof text, "%slevels %d-%d %.1f s", medians.empty() ? "" : ", ", first,
                      first + GROUP - 1, median);
        medians += text;
    }
    if (!medians.empty()) lines.push_back("median time: " + medians);
    if (GaveUp()) {
        std::snprintf(text, sizeof text, "gave up: level %d lost %d times in a row", _lastLost,
                      _lossesInARow);
        lines.push_back(text);
    }
    return lines;
}

} // namespace autoplay
