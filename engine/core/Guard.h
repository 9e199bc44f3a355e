// The frame guard: every lifecycle call, notice, routine step and listener runs inside Guarded. An
// empty Ref dereference, a failed engine check or any other exception ends that one call with a
// logged error naming the component and the call; the frame goes on.
#pragma once

#include <exception>
#include <utility>

namespace es {

class Object;

void ReportGuardFailure(const Object* who, const char* call, const char* what);

template <class F> bool Guarded(const Object* who, const char* call, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        ReportGuardFailure(who, call, e.what());
    } catch (...) {
        ReportGuardFailure(who, call, "unknown exception");
    }
    return false;
}

} // namespace es
