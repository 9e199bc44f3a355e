// FrameStats: what --stats prints when the run ends, one line per figure: frames, simulation and
// render time per frame, draw calls per frame, heap allocations per steady frame (all of them, then
// split into the graphics driver's, the libraries' threads' and the rest, the game's), UI layout
// passes per frame, peak memory.
//
// A frame is steady when the world's make-up did not change in it (World::SceneChanges: no object
// created, instantiated, activated, deactivated or destroyed, no Start run); level rebuilds and
// spawns are thereby left out by what happened in the frame, never by the size of its figures.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace app {

// Running totals the world keeps, read when a frame begins and when it ends.
struct WorldCounts {
    uint64_t sceneChanges = 0; // World::SceneChanges
    uint64_t uiLayouts = 0;    // canvas layout passes (UiRenderer::LayoutCount)
    uint64_t uiObjects = 0;    // objects those passes walked
};

class FrameStats {
public:
    // `rendering`: the run draws pictures, so render times and draw calls are printed.
    explicit FrameStats(bool rendering);
    // Keep the call stacks of allocations made in steady frames; PrintTraces shows them.
    void TraceAllocations();

    // Brackets one frame of the loop.
    void BeginFrame(const WorldCounts& counts);
    void BeginRender();
    void EndRender();
    // Work inside the frame that is no part of it (writing a screenshot): left out of its times.
    void BeginAside();
    void EndAside();
    void EndFrame(const WorldCounts& counts, int drawCalls);

    void Print(std::FILE* out) const;
    // Each distinct call stack seen allocating in a steady frame, most frequent first, as the C
    // library writes stacks (module(+offset) for addr2line -Cfpi -e module offset).
    void PrintTraces(std::FILE* out) const;

private:
    using Clock = std::chrono::steady_clock;
    bool _rendering;
    Clock::time_point _frameStart, _renderStart;
    double _renderMs = 0;
    Clock::time_point _asideStart;
    double _asideMs = 0;
    WorldCounts _atStart;
    uint64_t _allocationsAtStart = 0;
    uint64_t _driverAllocationsAtStart = 0, _gameAllocationsAtStart = 0, _otherThreadAllocationsAtStart = 0;
    double _cpuSecondsAtFirstFrame = -1; // the process's user and system time, every thread
    std::vector<float> _simulationMs, _renderMsPerFrame, _frameMs;
    std::vector<int> _drawCalls;
    // Per steady frame: every allocation, and of those the graphics driver's (in a GL call), the
    // game's (on its thread outside GL calls) and those of the libraries' own threads.
    std::vector<uint32_t> _steadyAllocations, _steadyDriverAllocations, _steadyGameAllocations,
        _steadyOtherThreadAllocations;
    std::vector<uint32_t> _uiLayouts, _uiObjects;
    struct Traced {
        uint64_t allocations = 0;
        size_t firstFrame = 0;
    };
    bool _tracing = false;
    std::map<std::vector<void*>, Traced> _traces;
};

} // namespace app
