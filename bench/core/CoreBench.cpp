// Frame dispatch against a plain loop of the same virtual calls, and template instantiation.
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Template.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace es;

namespace {

class Counter : public Behaviour {
public:
    int ticks = 0;
    // DoNotOptimize keeps the increment observable, so the compiler cannot drop the work being
    // timed.
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    static void Reflect(Reflector<Counter>& r) { r.Field("ticks", &Counter::ticks); }
};

constexpr int BEHAVIOURS = 10000;

void BM_FrameDispatch(benchmark::State& state) {
    TestWorld tw;
    RegisterRootComponent<Counter>("Counter");
    for (int i = 0; i < BEHAVIOURS; ++i)
        tw.Create("c")->AddComponent<Counter>();
    tw.Step(2, 0.001f); // Starts done
    for (auto _ : state)
        tw.world.Step(0.001f); // below the physics step: Update only
    // One item is one Update call: 3 iterations count as 30000, and the rate compares directly
    // with the plain loop's.
    state.SetItemsProcessed(state.iterations() * BEHAVIOURS);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    // Owns the objects while the list holds bare pointers to their behaviours. Growing this vector
    // moves the unique_ptrs, not the objects, so those pointers stay valid.
    std::vector<std::unique_ptr<GameObject>> owners;
    std::vector<Behaviour*> list;
    for (int i = 0; i < BEHAVIOURS; ++i) {
        owners.push_back(std::make_unique<GameObject>("c"));
        list.push_back(owners.back()->AddComponent<Counter>());
    }
    for (auto _ : state)
        for (Behaviour* b : list)
            b->Update();
    state.SetItemsProcessed(state.iterations() * BEHAVIOURS);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

std::string FiftyObjectTemplate() {
    std::string s = R"({"name": "Root", "components": [{"type": "Counter"}], "children": [)";
    for (int i = 0; i < 7; ++i) {
        // The comma goes before each element except the first, since JSON allows no trailing one.
        if (i) s += ",";
        s += R"({"name": "Limb)" + std::to_string(i) +
             R"(", "components": [{"type": "Counter"}], "children": [)";
        for (int j = 0; j < 6; ++j) {
            if (j) s += ",";
            s +=
                R"({"name": "Part", "position": [0, 1, 0], "components": [{"type": "Counter", "ticks": 3}]})";
        }
        s += "]}";
    }
    return s + "]}"; // 1 + 7 + 42 = 50 objects
}

void BM_Instantiate50(benchmark::State& state) {
    TestWorld tw;
    RegisterRootComponent<Counter>("Counter");
    // Built once outside the loop, so reading the JSON stays out of the measured time.
    auto tpl = Template::FromJson(FiftyObjectTemplate(), "bench.prefab.json");
    for (auto _ : state) {
        GameObject* go = Instantiate(tpl->Root());
        benchmark::DoNotOptimize(go);
        // Destroying the copy and stepping the world run with the timer stopped, so the result
        // covers Instantiate alone and copies do not pile up across iterations.
        state.PauseTiming();
        Destroy(go);
        tw.world.Step(0.001f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
