/*
 * Collects per-frame timings, draw calls, UI layout counts and heap allocations, and prints their
 * medians and peaks when asked. BeginFrame snapshots running totals and the clock; EndFrame takes
 * the differences and appends one entry per figure, so both must surround the frame's work. Render
 * and aside spans between them add up in milliseconds and are split off from the frame's time.
 * Allocation figures and call stacks are recorded only for frames in which the scene count did not
 * move, so those lists can be shorter than the timing lists.
 */
#include "app/FrameStats.h"

#include "engine/core/AllocationCounter.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <execinfo.h>
#endif

#include <algorithm>

namespace app {
namespace {
// The value at fraction q (0..1) of the sorted values: nearest rank.
template <class T> T Quantile(std::vector<T> v, double q) {
    // An empty list gives zero, so Print works for a run without frames or without a steady one.
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    // Adding just under 1 before the cast rounds up, yet leaves a whole product alone: 5 values at
    // 0.5 give 3.499999, rank 3, the middle one; 4 values give 2.999999, rank 2, the lower of the
    // middle pair.
    size_t rank = static_cast<size_t>(q * double(v.size()) + 0.999999);
    // Ranks count from 1. The clamp turns the rank 0 that q = 0 would give into 1, which keeps the
    // index from wrapping below zero.
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

FrameStats::FrameStats(bool rendering) : _rendering(rendering) {
    // The counters are switched on before any frame begins; BeginFrame and EndFrame only read
    // them.
    es::AllocationCounter::Enable(true);
}

void FrameStats::TraceAllocations() {
    _tracing = true;
    es::AllocationCounter::EnableTrace(true);
}

void FrameStats::BeginFrame(const WorldCounts& counts) {
    // A negative value means no frame has begun yet. Taking the baseline here keeps the processor
    // time of loading out of the per-frame mean.
    if (_cpuSecondsAtFirstFrame < 0) _cpuSecondsAtFirstFrame = CpuSeconds();
    _atStart = counts;
    _renderMs = 0;
    _asideMs = 0;
    _frameStart = Clock::now();
    // Cleared at each frame start, so that the first stacks EndFrame finds belong to this frame.
    if (_tracing) es::AllocationCounter::TraceClear();
    _driverAllocationsAtStart = es::AllocationCounter::DriverCount();
    _gameAllocationsAtStart = es::AllocationCounter::GameThreadCount();
    _otherThreadAllocationsAtStart = es::AllocationCounter::OtherThreadsCount();
    // The total is read last here and first in EndFrame, so its span lies inside the spans of the
    // three shares.
    _allocationsAtStart = es::AllocationCounter::Count();
}

void FrameStats::BeginRender() {
    _renderStart = Clock::now();
}

void FrameStats::EndRender() {
    // Added, not assigned: a frame may have several render spans, such as the render stage and
    // then the buffer swap.
    _renderMs += Ms(Clock::now() - _renderStart);
}

void FrameStats::BeginAside() {
    _asideStart = Clock::now();
}

void FrameStats::EndAside() {
    _asideMs += Ms(Clock::now() - _asideStart);
}

void FrameStats::EndFrame(const WorldCounts& counts, int drawCalls) {
    uint64_t allocations = es::AllocationCounter::Count() - _allocationsAtStart;
    uint64_t driverAllocations = es::AllocationCounter::DriverCount() - _driverAllocationsAtStart;
    uint64_t gameAllocations = es::AllocationCounter::GameThreadCount() - _gameAllocationsAtStart;
    uint64_t otherThreadAllocations =
        es::AllocationCounter::OtherThreadsCount() - _otherThreadAllocationsAtStart;
    // With 16 ms on the clock, 2 ms aside and 5 ms rendering, the frame counts 14 ms and its
    // simulation 9 ms. An aside must not lie within a render span, or the simulation would lose
    // that time twice.
    double frameMs = Ms(Clock::now() - _frameStart) - _asideMs;
    // Recording may allocate: it happens outside the counted span.
    _frameMs.push_back(float(frameMs));
    _simulationMs.push_back(float(frameMs - _renderMs));
    _renderMsPerFrame.push_back(float(_renderMs));
    _drawCalls.push_back(drawCalls);
    _uiLayouts.push_back(uint32_t(counts.uiLayouts - _atStart.uiLayouts));
    _uiObjects.push_back(uint32_t(counts.uiObjects - _atStart.uiObjects));
    // A frame that changed the scene still counts in the times above, but adds nothing to the
    // allocation figures or the stacks.
    if (counts.sceneChanges != _atStart.sceneChanges) return;
    _steadyAllocations.push_back(uint32_t(allocations));
    _steadyDriverAllocations.push_back(uint32_t(driverAllocations));
    _steadyGameAllocations.push_back(uint32_t(gameAllocations));
    _steadyOtherThreadAllocations.push_back(uint32_t(otherThreadAllocations));
    if (!_tracing || allocations == 0) return;
    // The frame's own stacks come first; the counter goes on keeping those of the recording here.
    int kept = int(std::min<uint64_t>(uint64_t(es::AllocationCounter::TraceSize()), allocations));
    // With 3 allocations in the frame and 5 stacks held by now, only the first 3 are taken.
    for (int i = 0; i < kept; ++i) {
        const es::AllocationCounter::Trace& t = es::AllocationCounter::TraceAt(i);
        // The stack's addresses are copied into the key, since the counter's own entries are
        // cleared at the next frame. A stack seen before keeps its entry and first frame.
        auto [at, added] = _traces.try_emplace(std::vector<void*>(t.frames, t.frames + t.depth));
        // This frame's time is already in the list, so size minus one is its index, counted from
        // 0.
        if (added) at->second.firstFrame = _frameMs.size() - 1;
        ++at->second.allocations;
    }
}

void FrameStats::Print(std::FILE* out) const {
    std::fprintf(out, "stats: frames %zu\n", _frameMs.size());
    std::fprintf(out, "stats: simulation ms per frame: median %.3f, p99 %.3f\n", Quantile(_simulationMs, 0.5),
                 Quantile(_simulationMs, 0.99));
    if (_rendering) {
        std::fprintf(out, "stats: render ms per frame: median %.3f, p99 %.3f\n",
                     Quantile(_renderMsPerFrame, 0.5), Quantile(_renderMsPerFrame, 0.99));
        std::fprintf(out, "stats: draw calls per frame: median %d\n", Quantile(_drawCalls, 0.5));
    }
    // The mean gives the frame rate: a GL driver may queue frames and catch up in a later one.
    double total = 0;
    for (float ms : _frameMs)
        total += ms;
    // Without frames the mean is 0 and the rate prints as 0.0 instead of dividing by zero; a mean
    // of 20 ms prints as 50 fps.
    double mean = _frameMs.empty() ? 0 : total / double(_frameMs.size());
    std::fprintf(out, "stats: frame ms: median %.3f, p99 %.3f, mean %.3f (%.1f fps)\n",
                 Quantile(_frameMs, 0.5), Quantile(_frameMs, 0.99), mean, mean > 0 ? 1000.0 / mean : 0.0);
    // Processor time over wall time: what the frame costs on a machine that other work shares.
    if (!_frameMs.empty())
        std::fprintf(out, "stats: cpu ms per frame, every thread: mean %.3f\n",
                     (CpuSeconds() - _cpuSecondsAtFirstFrame) * 1000.0 / double(_frameMs.size()));
    if (es::AllocationCounter::Available()) {
        std::fprintf(out, "stats: heap allocations per steady frame: median %u, max %u (%zu steady frames)\n",
                     Quantile(_steadyAllocations, 0.5), Quantile(_steadyAllocations, 1.0),
                     _steadyAllocations.size());
        // The same split by who allocates. The graphics driver's and the libraries' threads' are
        // theirs to keep; the game's own work is its code and the library calls it makes outside GL.
        std::fprintf(out,
                     "stats: heap allocations per steady frame in the graphics driver: median %u, max %u\n",
                     Quantile(_steadyDriverAllocations, 0.5), Quantile(_steadyDriverAllocations, 1.0));
        std::fprintf(
            out, "stats: heap allocations per steady frame on the libraries' threads: median %u, max %u\n",
            Quantile(_steadyOtherThreadAllocations, 0.5), Quantile(_steadyOtherThreadAllocations, 1.0));
        std::fprintf(out,
                     "stats: heap allocations per steady frame in the game's own work: median %u, max %u\n",
                     Quantile(_steadyGameAllocations, 0.5), Quantile(_steadyGameAllocations, 1.0));
    } else {
        std::fprintf(out, "stats: heap allocations per steady frame: not counted in this build\n");
    }
    // Canvases laid out per frame: at the input stage, and again before drawing when rendering.
    std::fprintf(
        out,
        "stats: ui layouts per frame: median %u, max %u (canvases; objects laid out: median %u, max %u)\n",
        Quantile(_uiLayouts, 0.5), Quantile(_uiLayouts, 1.0), Quantile(_uiObjects, 0.5),
        Quantile(_uiObjects, 1.0));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, hence a single division by 1024.
    std::fprintf(out, "stats: peak RSS %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    std::fflush(out);
}

void FrameStats::PrintTraces(std::FILE* out) const {
    // Pointers to the map's entries are sorted, so no stack is copied. The const key in the pair
    // has to match the map's value type for the addresses to convert.
    std::vector<const std::pair<const std::vector<void*>, Traced>*> order;
    for (const auto& entry : _traces)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](auto* a, auto* b) { return a->second.allocations > b->second.allocations; });
    std::fprintf(out, "alloc-trace: %zu call stacks allocated in steady frames\n", order.size());
    for (const auto* entry : order) {
        std::fprintf(out, "alloc-trace: %llu allocations, first in frame %zu:\n",
                     static_cast<unsigned long long>(entry->second.allocations), entry->second.firstFrame);
        // backtrace_symbols_fd writes straight to the descriptor, past the stream's buffer.
        // Without this flush the heading could appear after its own stack.
        std::fflush(out);
#if defined(__GLIBC__)
        backtrace_symbols_fd(const_cast<void* const*>(entry->first.data()), int(entry->first.size()),
                             fileno(out));
#endif
    }
    std::fflush(out);
}

} // namespace app
