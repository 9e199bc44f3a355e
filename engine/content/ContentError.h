// Errors in content files, thrown only while loading and caught by whoever loads.
#pragma once

#include <stdexcept>
#include <string>

namespace es {

class ContentError : public std::runtime_error {
public:
    // `file` is the resource path or file name, `jsonPath` a JSON pointer ("/children/2/components/0").
    ContentError(std::string file, std::string jsonPath, std::string expected);
    const std::string file;
    const std::string jsonPath;
    const std::string expected;
};

} // namespace es
