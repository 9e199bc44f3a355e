#include "engine/platform/MainLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace es {

#ifdef __EMSCRIPTEN__

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void RunFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    // The loop is over: nothing calls back into it, so it can go once `done` has run.
    std::unique_ptr<Loop> owned(loop);
    owned->done();
}
} // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    auto* loop = new Loop{std::move(frame), std::move(done)};
    // 0 fps: the browser's animation frames pace the loop. No simulated infinite loop: the caller
    // returns normally and keeps its state alive itself.
    emscripten_set_main_loop_arg(&RunFrame, loop, 0, 0);
}

#else

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

#endif

} // namespace es
