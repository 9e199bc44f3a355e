#include "engine/platform/MainLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// On the desktop the loop runs here: frames until one says stop, then the end, before returning.
TEST(MainLoop, RunsFramesUntilOneStopsThenEndsBeforeReturning) {
    ASSERT_FALSE(es::MainLoopReturnsEarly());
    std::string calls;
    int frames = 0;
    es::RunMainLoop(
        [&] {
            calls += 'f';
            return ++frames < 3;
        },
        [&] { calls += 'd'; });
    calls += 'r';
    EXPECT_EQ(calls, "fffdr");
}

} // namespace
