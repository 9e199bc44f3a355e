// Physics steps through our components against raw Bullet with the same bodies on the same static
// ground, measured side by side in one process (the ratio ours / raw is the cost of the component
// layer), and batches of queries against a level-sized scene.
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace es;

namespace {

constexpr float DT = 0.02f;
constexpr float GROUND_TOP = 0;
const Vec3 GROUND_SIZE{40, 1, 40};
constexpr float BODY_SIZE = 0.8f; // box edge and ball diameter, metres
constexpr float FRICTION = 0.6f;  // our default surface
constexpr int WINDOW = 100;       // steps timed per iteration

// Bodies in layers of 10 x 10, 1.5 m apart; odd ones are boxes, even ones balls.
Vec3 Spot(int i) {
    return {(i % 10) * 1.5f - 7, 1 + (i / 100) * 1.5f, ((i / 10) % 10) * 1.5f - 7};
}

struct OurScene {
    TestWorld tw{ES_RESOURCES_DIR};
    PhysicsWorld& physics = tw.world.Service<PhysicsWorld>();
    explicit OurScene(int n) {
        auto* g = tw.Create("Ground");
        g->transform()->position({0, GROUND_TOP - GROUND_SIZE.y * 0.5f, 0});
        g->AddComponent<BoxCollider>()->size(GROUND_SIZE);
        for (int i = 0; i < n; ++i) {
            auto* o = tw.Create("Body");
            o->transform()->position(Spot(i));
            if (i % 2)
                o->AddComponent<BoxCollider>()->size(Vec3(BODY_SIZE));
            else
                o->AddComponent<SphereCollider>()->radius(BODY_SIZE * 0.5f);
            bodies.push_back(o->AddComponent<Rigidbody>());
        }
    }
    int Awake() {
        int a = 0;
        for (Rigidbody* r : bodies)
            a += r->IsSleeping() ? 0 : 1;
        return a;
    }
    void Step() { physics.Step(DT); }
    std::vector<Rigidbody*> bodies;
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawScene(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        Vec3 he = GROUND_SIZE * 0.5f;
        btCollisionShape* ground = Shape(std::make_unique<btBoxShape>(btVector3(he.x, he.y, he.z)));
        Add(ground, 0, btVector3(0, GROUND_TOP - he.y, 0));
        float h = BODY_SIZE * 0.5f;
        btCollisionShape* box = Shape(std::make_unique<btBoxShape>(btVector3(h, h, h)));
        btCollisionShape* ball = Shape(std::make_unique<btSphereShape>(h));
        for (int i = 0; i < n; ++i) {
            Vec3 p = Spot(i);
            Add(i % 2 ? box : ball, 1, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    void Add(btCollisionShape* shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = FRICTION;
        auto b = std::make_unique<btRigidBody>(info);
        // The settings our Rigidbody gives a default body.
        b->setSleepingThresholds(0.05f, 0.05f);
        b->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * DT, 1.0f / DT));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    int Awake() const {
        int a = 0;
        for (auto& b : bodies)
            a += b->getInvMass() > 0 && b->isActive() ? 1 : 0;
        return a;
    }
    void Step() { world.stepSimulation(DT, 0, DT); }
};

template <class Scene> double TimeWindow(Scene& s) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < WINDOW; ++i)
        s.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Args: bodies, steps run untimed before the window (0: the drop and first contacts; 200: the
// bodies resting, most of them asleep). Each iteration builds both scenes afresh and times the same
// window on each, ours first on even iterations and raw first on odd ones. The reported time is ours
// per step; counters give raw per step, the ratio and how many bodies were awake at the end on each side.
void BM_StepVsRawBullet(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    int before = static_cast<int>(state.range(1));
    double ours = 0, raw = 0;
    int awake = 0, rawAwake = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        OurScene a(n);
        RawScene b(n);
        for (int i = 0; i < before; ++i) {
            a.Step();
            b.Step();
        }
        double ta = 0, tb = 0;
        if (oursFirst) {
            ta = TimeWindow(a);
            tb = TimeWindow(b);
        } else {
            tb = TimeWindow(b);
            ta = TimeWindow(a);
        }
        oursFirst = !oursFirst;
        ours += ta;
        raw += tb;
        awake = a.Awake();
        rawAwake = b.Awake();
        state.SetIterationTime(ta / WINDOW);
    }
    double steps = static_cast<double>(state.iterations()) * WINDOW;
    state.counters["raw_us"] = raw / steps * 1e6;
    state.counters["ratio"] = ours / raw;
    state.counters["awake"] = awake;
    state.counters["raw_awake"] = rawAwake;
}

// A level: a ground, 100 static boxes (steps and walls), 30 bodies.
void BuildLevel(TestWorld& tw) {
    auto* g = tw.Create("Ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({60, 1, 200});
    for (int i = 0; i < 100; ++i) {
        auto* s = tw.Create("Step");
        s->transform()->position({(i % 5) * 8.0f - 16, (i % 7) * 0.5f + 0.5f, (i / 5) * 9.0f - 90});
        s->transform()->rotation(Q::Euler(0, i * 11.0f, 0));
        s->AddComponent<BoxCollider>()->size({3, 1, 3});
        if (i % 10 == 0) s->layer = LayerMask::NameToLayer("Decors");
    }
    for (int i = 0; i < 30; ++i) {
        auto* b = tw.Create("Body");
        b->transform()->position({(i % 6) * 6.0f - 15, 3, (i / 6) * 30.0f - 70});
        auto* c = b->AddComponent<CapsuleCollider>();
        c->center({0, 1, 0});
        b->AddComponent<Rigidbody>()->constraints(RigidbodyConstraints::FreezeRotation);
        if (i % 5 == 0) {
            auto* zone = tw.Create("Zone", b->transform());
            auto* z = zone->AddComponent<SphereCollider>();
            z->radius(3);
            z->isTrigger(true);
        }
    }
    tw.Step(50, DT);
}

void BM_OverlapSphere1000(benchmark::State& state) {
    TestWorld tw(ES_RESOURCES_DIR);
    BuildLevel(tw);
    auto& physics = tw.world.Service<PhysicsWorld>();
    Collider* buf[32];
    LayerMask mask(~(1u << LayerMask::NameToLayer("Decors")));
    int found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Vec3 c{(i % 17) * 3.0f - 24, 1.0f + (i % 3), (i % 97) * 2.0f - 95};
            found += physics.OverlapSphereNonAlloc(c, 2.5f, buf, 32, mask, QueryTriggerInteraction::Ignore);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Raycast1000(benchmark::State& state) {
    TestWorld tw(ES_RESOURCES_DIR);
    BuildLevel(tw);
    auto& physics = tw.world.Service<PhysicsWorld>();
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Vec3 o{(i % 17) * 3.0f - 24, 6, (i % 97) * 2.0f - 95};
            Vec3 d = glm::normalize(Vec3((i % 5) - 2.0f, -3, (i % 7) - 3.0f));
            hits += physics.Raycast(o, d, hit, 50) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Fixed iterations, so each body count costs about the same; --benchmark_repetitions for medians.
BENCHMARK(BM_StepVsRawBullet)
    ->ArgNames({"bodies", "after"})
    ->Args({50, 0})
    ->Args({50, 200})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepVsRawBullet)
    ->ArgNames({"bodies", "after"})
    ->Args({200, 0})
    ->Args({200, 200})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepVsRawBullet)
    ->ArgNames({"bodies", "after"})
    ->Args({1000, 0})
    ->Args({1000, 200})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// The table as usual, then the median ratio of each step benchmark over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("ratio");
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && it != r.counters.end())
                Of(r.run_name.function_name + "/" + r.run_name.args).push_back(it->second.value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [name, v] : _ratios) {
            std::sort(v.begin(), v.end());
            size_t h = v.size() / 2;
            double median = v.size() % 2 ? v[h] : (v[h - 1] + v[h]) * 0.5;
            std::printf("%s: ours / raw Bullet %.2fx (median of %zu)\n", name.c_str(), median, v.size());
        }
    }

private:
    std::vector<std::pair<std::string, std::vector<double>>> _ratios; // in the order they ran
    std::vector<double>& Of(const std::string& name) {
        for (auto& [n, v] : _ratios)
            if (n == name) return v;
        return _ratios.emplace_back(name, std::vector<double>{}).second;
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
