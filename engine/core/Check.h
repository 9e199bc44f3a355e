// Engine checks. ES_ASSERT is for a caller's misuse of the engine: it throws a CheckError whose
// message says what the caller did wrong. Inside a frame the engine's guard catches it, logs it
// with the component and the call, and the frame goes on (see Guard.h).
#pragma once

#include <stdexcept>
#include <string>

namespace es {

// A failed engine check.
class CheckError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Dereferencing an empty Ref (its target was destroyed or never set).
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void FailCheck(const char* file, int line, const std::string& message);

// A C++ type name as written in code ("es::Transform"), from the compiler's typeid name.
std::string ReadableTypeName(const char* typeidName);

} // namespace es

#define ES_ASSERT(cond, message)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::es::FailCheck(__FILE__, __LINE__, (message));                                         \
    } while (0)
