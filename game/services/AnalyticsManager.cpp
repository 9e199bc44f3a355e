/*
 * Counts frames in Update and appends one JSON line for each reported game start or end.
 * OnGameStarted keeps the level and start time that OnGameFinished puts in its own record, so the
 * calls belong in pairs. Both go through Write, which opens the file anew for each line and first
 * moves a full log aside. Without a data directory the counting goes on and only the writing is
 * skipped.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/GameSetup.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace Orvel::Ambit {

void AnalyticsManager::Reflect(es::Reflector<AnalyticsManager>&) {}

int AnalyticsManager::Average(int64_t frames, double seconds) {
    // Also keeps the ad average from dividing by zero before any ad has run.
    if (seconds <= 0 || frames <= 0) return 0;
    // 125 frames in 2 seconds make 62.5, which becomes 62 under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(frames) / seconds));
}

void AnalyticsManager::Update() {
    double dt = es::Time::unscaledDeltaTime;
    ++_frames;
    _seconds += dt;
    OvManager* root = OvManager::instance.Get();
    // Ad frames are counted in the totals as well, which lets GetFpsNoAds work by subtraction.
    if (root && root->adsManager && root->adsManager->IsShowing()) {
        ++_framesAds;
        _secondsAds += dt;
    }
}

std::string AnalyticsManager::FilePath() const {
    const std::string& dir = CurrentGameOptions().dataDirectory;
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / FILE_NAME).string();
}

void AnalyticsManager::OnGameStarted(int level) {
    _level = level;
    _startTime = es::Time::unscaledTime;
    nlohmann::json j{{"event", "game_start"},
                     {"level", level},
                     {"session", es::Time::unscaledTime},
                     {"utc", static_cast<int64_t>(std::time(nullptr))}};
    Write(j.dump());
}

void AnalyticsManager::OnGameFinished(bool levelComplete, int score) {
    // An end without a start reports a duration of 0, along with the level last stored.
    double duration = _startTime >= 0 ? es::Time::unscaledTime - _startTime : 0.0;
    _startTime = -1;
    nlohmann::json j{{"event", "game_end"},
                     {"level", _level},
                     {"complete", levelComplete},
                     {"score", score},
                     {"duration", duration},
                     {"session", es::Time::unscaledTime},
                     {"utc", static_cast<int64_t>(std::time(nullptr))}};
    Write(j.dump());
}

void AnalyticsManager::Write(const std::string& line) {
    std::string path = FilePath();
    if (path.empty()) {
        if (!_warnedNoDirectory) es::Log::Info("[ANALYTICS] no data directory: events are not written");
        _warnedNoDirectory = true;
        return;
    }
    OvManager* root = OvManager::instance.Get();
    // The bound is never below 1024 bytes, whatever the configuration says.
    uintmax_t bound = static_cast<uintmax_t>(std::max(root ? root->Config().analyticsMaxBytes : 0, 1024));
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // The extra 1 is the newline. With a bound of 1024 and 1000 bytes on disk, a line of 23 still
    // fits and one of 24 moves the file. A file that does not exist yet sets ec, which skips the
    // move.
    if (!ec && size + line.size() + 1 > bound) {
        std::filesystem::rename(path, path + ".1", ec);
        if (ec) std::filesystem::remove(path, ec); // never let the log grow past the bound
    }
    // Binary mode keeps the newline at one byte, as the size check assumes.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        es::Log::Warning("[ANALYTICS] cannot write " + path);
        return;
    }
    out << line << '\n';
}

} // namespace Orvel::Ambit
