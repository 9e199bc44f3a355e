/*
 * Sends each line to stderr, a bounded record and the registered sinks. Info, Warning and Error
 * all pass through Write, and the searches read the record, so they miss lines already dropped or
 * cleared.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <utility>

namespace es::Log {
namespace {
struct State {
    std::vector<LogLine> lines;
    std::vector<std::pair<int, std::function<void(const LogLine&)>>> sinks;
    int nextSink = 1;
    bool echo = true;
};
// Never destroyed, so objects torn down at exit may still log.
State& S() {
    static State* s = new State;
    return *s;
}
constexpr size_t MAX_LINES = 4096;
} // namespace

void Write(LogLevel level, std::string_view text) {
    State& s = S();
    LogLine line{level, std::string(text)};
    if (s.echo) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", tag, line.text.c_str());
    }
    // A full record loses its oldest half at once: at 4096 lines, 2048 go and the new one makes
    // 2049, so the shift is rare.
    if (s.lines.size() >= MAX_LINES) s.lines.erase(s.lines.begin(), s.lines.begin() + MAX_LINES / 2);
    s.lines.push_back(line);
    auto sinks = s.sinks; // a sink may remove itself
    // Sinks get the local line, not the stored one, because a sink that logs can make the record
    // reallocate.
    for (auto& [id, sink] : sinks)
        sink(line);
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

const std::vector<LogLine>& Lines() {
    return S().lines;
}
void ClearLines() {
    S().lines.clear();
}

bool Contains(std::string_view fragment) {
    return Count(fragment) > 0;
}
int Count(std::string_view fragment) {
    int n = 0;
    for (auto& l : S().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int AddSink(std::function<void(const LogLine&)> sink) {
    State& s = S();
    s.sinks.emplace_back(s.nextSink, std::move(sink));
    return s.nextSink++;
}
// Unknown ids are ignored. Ids count up from 1 without reuse, so an old id cannot remove a newer
// sink.
void RemoveSink(int id) {
    auto& v = S().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}
void SetEcho(bool echo) {
    S().echo = echo;
}

} // namespace es::Log
