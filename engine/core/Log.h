// Engine log: one place every module writes its lines to. The game's own debug lines
// go through Log::Info; engine problems through Warning and Error. Tests install a sink
// (or read Log::Lines()) to check what was said.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace es {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Every line is kept in a bounded in-memory record (the newest 4096) for tests and tools.
const std::vector<LogLine>& Lines();
void ClearLines();
// True when a kept line contains `fragment`.
bool Contains(std::string_view fragment);
// Count of kept lines containing `fragment`.
int Count(std::string_view fragment);

// Extra receivers of every line (a file, a test). Returns an id for RemoveSink.
int AddSink(std::function<void(const LogLine&)> sink);
void RemoveSink(int id);
// Printing to stderr; on by default, tests may turn it off.
void SetEcho(bool echo);
} // namespace Log

} // namespace es
