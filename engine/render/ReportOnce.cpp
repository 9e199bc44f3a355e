/*
 * Logs each distinct line once per process by remembering it in a set that a mutex guards across
 * threads.
 */
#include "engine/render/ReportOnce.h"

#include "engine/core/Log.h"

#include <mutex>
#include <unordered_set>

namespace es {

bool ReportOnce(const std::string& line) {
    static std::mutex m;
    static std::unordered_set<std::string> said;
    std::lock_guard<std::mutex> lock(m);
    if (!said.insert(line).second) return false;
    Log::Error(line);
    return true;
}

} // namespace es
