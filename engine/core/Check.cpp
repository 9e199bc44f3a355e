/*
 * Builds the messages for failed checks, empty references and exceptions caught by the frame
 * guard, naming the source place, the type, or the object and call.
 */
#include "engine/core/Check.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif
#include <cstdlib>
#include <memory>

#include <string>

namespace es {

void FailCheck(const char* file, int line, const std::string& message) {
    std::string where(file);
    auto slash = where.find_last_of('/');
    if (slash != std::string::npos) where = where.substr(slash + 1);
    throw CheckError(message + " (" + where + ":" + std::to_string(line) + ")");
}

std::string ReadableTypeName(const char* name) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the pointer must release it with std::free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) return readable.get();
#endif
    // Without a demangler, or when it rejects the name, the raw name is returned.
    return name;
}

void ThrowNullReference(const char* typeName) {
    throw NullReferenceError(std::string("null reference: the ") + ReadableTypeName(typeName) +
                             " it refers to was destroyed or never set");
}

void ReportGuardFailure(const Object* who, const char* call, const char* what) {
    std::string name = who ? who->DebugName() : std::string("<engine>");
    Log::Error(std::string(call) + " of '" + name + "' failed: " + what);
}

} // namespace es
