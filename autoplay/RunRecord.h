// What the bot's run came to, level by level: wins with their times, losses, retries. A lost level
// is played again at once, as a player would; the run gives up when one level is lost
// GIVE_UP_LOSSES times in a row. At the end it sums the run up: wins, losses, retries and the
// median time of the won levels per group of five (levels 1-5, 6-10, ...), so the difficulty curve
// reads off one line.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace autoplay {

class RunRecord {
public:
    static constexpr int GIVE_UP_LOSSES = 3;
    static constexpr int GROUP = 5;       // levels per group in the summary
    static constexpr int MAX_ROOM = 1024; // wins reserved at most

    // Room for the wins is taken now: recording one during play allocates nothing.
    explicit RunRecord(int wins) : _wanted(wins) { _times.reserve(size_t(std::clamp(wins, 0, MAX_ROOM))); }

    void Won(int level, double seconds);
    void Lost(int level);

    int wins() const { return static_cast<int>(_times.size()); }
    int losses() const { return _losses; }
    // Levels played again after a loss (the loss that made the run give up is followed by none).
    int retries() const { return _losses - (GaveUp() ? 1 : 0); }
    bool Done() const { return wins() >= _wanted || GaveUp(); }
    bool GaveUp() const { return _lossesInARow >= GIVE_UP_LOSSES; }
    bool AllWon() const { return wins() >= _wanted; }
    // The closing lines: "summary: 35 won, 2 lost, 2 retries", then the medians, e.g.
    // "median time: levels 1-5 14.2 s, levels 6-10 21.0 s", and the give-up when there was one.
    std::vector<std::string> Summary() const;

private:
    struct Win {
        int level;
        double seconds;
    };
    int _wanted;
    std::vector<Win> _times;
    int _losses = 0;
    int _lossesInARow = 0;
    int _lastLost = 0; // the level of the last loss
};

} // namespace autoplay
