// Game start and end reports written as JSON lines to "analytics.jsonl" in the data directory
// (GameOptions::dataDirectory; nothing is written without one). Before a line would take the file
// past OvConfig::analyticsMaxBytes it is moved to "analytics.jsonl.1" (replacing the older one), so
// the log never holds more than about twice the bound. Also counts frames for the frame-rate
// averages: over all frames, over frames while an ad shows, and over the others.
//
//   {"event":"game_start","level":3,"session":41.2,"utc":1718000000}
//   {"event":"game_end","level":3,"complete":true,"score":0,"duration":55.0,"session":96.2,"utc":1718000055}
#pragma once

#include "game/frame/OvBehaviour.h"

#include <cstdint>
#include <string>

namespace Orvel::Ambit {

class AnalyticsManager : public OvBehaviour {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, int score);

    // Frames per real second since the start, rounded to the nearest integer (halves to even);
    // 0 before any time was counted.
    int GetFps() const { return Average(_frames, _seconds); }
    int GetFpsAds() const { return Average(_framesAds, _secondsAds); }
    int GetFpsNoAds() const { return Average(_frames - _framesAds, _seconds - _secondsAds); }

    // The log file, or empty when there is no data directory.
    std::string FilePath() const;

    void Update() override;

    static void Reflect(es::Reflector<AnalyticsManager>& r);

private:
    static int Average(int64_t frames, double seconds);
    void Write(const std::string& line);

    int64_t _frames = 0, _framesAds = 0;
    double _seconds = 0, _secondsAds = 0;
    int _level = 0;
    double _startTime = -1; // real seconds at the last game start; < 0 when none is running
    bool _warnedNoDirectory = false;
};

} // namespace Orvel::Ambit
