// Private to the renderer: bad-data reports that a frame loop would otherwise repeat every frame.
#pragma once

#include <string>

namespace es {
// Logs `line` as an error the first time it is seen; false when it was said before.
bool ReportOnce(const std::string& line);
} // namespace es
