#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

namespace es {

void FailCheck(const char* file, int line, const std::string& message) {
    std::string where(file);
    auto slash = where.find_last_of('/');
    if (slash != std::string::npos) where = where.substr(slash + 1);
    throw CheckError(message + " (" + where + ":" + std::to_string(line) + ")");
}

void ThrowNullReference(const char* typeName) {
    throw NullReferenceError(std::string("null reference: the ") + typeName +
                             " it refers to was destroyed or never set");
}

void ReportGuardFailure(const Object* who, const char* call, const char* what) {
    std::string name = who ? who->DebugName() : std::string("<engine>");
    Log::Error(std::string(call) + " of '" + name + "' failed: " + what);
}

} // namespace es
