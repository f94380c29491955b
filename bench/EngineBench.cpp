// Engine core costs, each next to a hand-written baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/tween/TweenRunner.h"

namespace {

using namespace engine;

constexpr int kComponents = 10000;

class Ticker final : public Component {
 public:
  static constexpr const char* TypeName = "Ticker";
  void Update() override { ++ticks; }
  int ticks = 0;
};

/// One frame that only dispatches Update to 10,000 components.
void BM_ComponentUpdate(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.GetActiveScene().CreateObject("T").AddComponent<Ticker>();
  engine.StartScene();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ComponentUpdate);

/// A plain loop of 10,000 virtual Update calls over the very same components: what dispatch
/// costs beyond the calls themselves.
void BM_ComponentUpdateBaseline(benchmark::State& state) {
  Engine engine;
  std::vector<Component*> tickers;
  for (int i = 0; i < kComponents; ++i) {
    tickers.push_back(&engine.GetActiveScene().CreateObject("T").AddComponent<Ticker>());
  }
  engine.StartScene();
  for (auto _ : state) {
    for (Component* t : tickers) t->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ComponentUpdateBaseline);

class Waiter final : public Component {
 public:
  static constexpr const char* TypeName = "Waiter";
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  int ticks = 0;
};

/// 10,000 routines each waiting one frame, resumed by the routine step.
void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  Waiter& waiter = engine.GetActiveScene().CreateObject("W").AddComponent<Waiter>();
  engine.StartScene();
  for (int i = 0; i < kComponents; ++i) waiter.StartRoutine(waiter.Loop());
  RoutineScheduler& scheduler = engine.GetRoutines();
  Time& time = engine.GetTime();
  for (auto _ : state) {
    time.BeginFrame(1.0f / 60.0f);
    scheduler.Tick();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineResume);

/// The same waits written by hand: one heap object per sequence with a state and the frame it
/// waits for, stepped by a loop that calls the due ones.
void BM_RoutineResumeBaseline(benchmark::State& state) {
  struct Sequence {
    virtual ~Sequence() = default;
    virtual void Step(uint64_t frame) = 0;
    uint64_t waitFrame = 0;
  };
  struct TickSequence final : Sequence {
    void Step(uint64_t frame) override {
      switch (step) {
        case 0:
          ++ticks;
          waitFrame = frame;  // wait one frame, then tick again
          break;
        default:
          break;
      }
    }
    int step = 0;
    int ticks = 0;
  };
  std::vector<std::unique_ptr<Sequence>> sequences;
  for (int i = 0; i < kComponents; ++i) sequences.push_back(std::make_unique<TickSequence>());
  uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (auto& s : sequences) {
      if (s->waitFrame < frame) s->Step(frame);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineResumeBaseline);

class Sleeper final : public Component {
 public:
  static constexpr const char* TypeName = "Sleeper";
  Routine Loop(float seconds) {
    for (;;) {
      ++ticks;
      co_await Seconds(seconds);
    }
  }
  int ticks = 0;
};

/// 10,000 routines waiting between 1 and 3 seconds, stepped frame by frame: the usual gameplay wait.
void BM_RoutineWaitSeconds(benchmark::State& state) {
  Engine engine;
  Sleeper& sleeper = engine.GetActiveScene().CreateObject("S").AddComponent<Sleeper>();
  engine.StartScene();
  for (int i = 0; i < kComponents; ++i) sleeper.StartRoutine(sleeper.Loop(1.0f + static_cast<float>(i % 200) / 100.0f));
  RoutineScheduler& scheduler = engine.GetRoutines();
  Time& time = engine.GetTime();
  for (auto _ : state) {
    time.BeginFrame(1.0f / 60.0f);
    scheduler.Tick();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineWaitSeconds);

/// The same waits by hand: each sequence checks its own timer every frame.
void BM_RoutineWaitSecondsBaseline(benchmark::State& state) {
  struct Sequence {
    virtual ~Sequence() = default;
    virtual void Step(double now) = 0;
    double wake = 0;
  };
  struct SleepSequence final : Sequence {
    explicit SleepSequence(double s) : seconds(s) { wake = s; }
    void Step(double now) override {
      ++ticks;
      wake = now + seconds;
    }
    double seconds;
    int ticks = 0;
  };
  std::vector<std::unique_ptr<Sequence>> sequences;
  for (int i = 0; i < kComponents; ++i) {
    sequences.push_back(std::make_unique<SleepSequence>(1.0 + static_cast<double>(i % 200) / 100.0));
  }
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60.0;
    for (auto& s : sequences) {
      if (now >= s->wake) s->Step(now);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineWaitSecondsBaseline);

class Burst final : public Component {
 public:
  static constexpr const char* TypeName = "Burst";
  Routine Short(int* counter) {
    ++*counter;
    co_return;
  }
};

/// Starting and finishing 10,000 routines that end at once, as a coin burst starts dozens.
void BM_RoutineStartFinish(benchmark::State& state) {
  Engine engine;
  Burst& burst = engine.GetActiveScene().CreateObject("B").AddComponent<Burst>();
  engine.StartScene();
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < kComponents; ++i) burst.StartRoutine(burst.Short(&counter));
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineStartFinish);

/// The same work as a heap-allocated closure called once.
void BM_RoutineStartFinishBaseline(benchmark::State& state) {
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < kComponents; ++i) {
      auto task = std::make_unique<std::function<void()>>([&counter] { ++counter; });
      (*task)();
      benchmark::DoNotOptimize(task);
    }
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineStartFinishBaseline);

constexpr int kTweens = 1000;

/// 1,000 scale tweens stepping one frame.
void BM_TweenStep(benchmark::State& state) {
  Engine engine;
  std::vector<Transform*> targets;
  for (int i = 0; i < kTweens; ++i) targets.push_back(&engine.GetActiveScene().CreateObject("T").GetTransform());
  engine.StartScene();
  for (Transform* t : targets) Tween::Scale(*t, glm::vec3(2), 1e9f, Ease::OutQuad);
  TweenRunner& tweens = engine.GetTweens();
  for (auto _ : state) tweens.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep);

/// The same scale changes written by hand over the same transforms.
void BM_TweenStepBaseline(benchmark::State& state) {
  Engine engine;
  std::vector<Transform*> targets;
  for (int i = 0; i < kTweens; ++i) targets.push_back(&engine.GetActiveScene().CreateObject("T").GetTransform());
  float elapsed = 0;
  for (auto _ : state) {
    elapsed += 1.0f / 60.0f;
    const float p = elapsed / 1e9f;
    const float eased = 1 - (1 - p) * (1 - p);
    for (Transform* t : targets) t->SetLocalScale(glm::vec3(1) + glm::vec3(1) * eased);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStepBaseline);

}  // namespace
