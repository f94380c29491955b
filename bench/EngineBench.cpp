// Engine core costs, each next to a hand-written baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/Repeated.h"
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
BENCHMARK(BM_ComponentUpdate)->Apply(bench::Repeated);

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
BENCHMARK(BM_ComponentUpdateBaseline)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineResume)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineResumeBaseline)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineWaitSeconds)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineWaitSecondsBaseline)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineStartFinish)->Apply(bench::Repeated);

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
BENCHMARK(BM_RoutineStartFinishBaseline)->Apply(bench::Repeated);

constexpr int kTweens = 1000;
constexpr Ease kTweenEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack};

/// Tween i's own start, end, length (longer than any run) and easing, as a game's tweens differ.
glm::vec3 TweenFrom(int i) { return glm::vec3(1.0f + 0.1f * static_cast<float>(i % 7)); }
glm::vec3 TweenTo(int i) { return glm::vec3(2.0f + 0.05f * static_cast<float>(i % 5)); }
float TweenLength(int i) { return 1e6f + static_cast<float>(i); }
Ease TweenEase(int i) { return kTweenEases[static_cast<std::size_t>(i) % std::size(kTweenEases)]; }

/// 1,000 scale tweens stepping one frame.
void BM_TweenStep(benchmark::State& state) {
  Engine engine;
  std::vector<Transform*> targets;
  for (int i = 0; i < kTweens; ++i) targets.push_back(&engine.GetActiveScene().CreateObject("T").GetTransform());
  engine.StartScene();
  for (int i = 0; i < kTweens; ++i) {
    Transform& t = *targets[static_cast<std::size_t>(i)];
    t.SetLocalScale(TweenFrom(i));
    Tween::Scale(t, TweenTo(i), TweenLength(i), TweenEase(i));
  }
  TweenRunner& tweens = engine.GetTweens();
  for (auto _ : state) tweens.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep)->Apply(bench::Repeated);

/// The same scale changes written by hand over the same transforms: each with its own start, end,
/// length and easing, as any runner must keep them.
void BM_TweenStepBaseline(benchmark::State& state) {
  struct HandTween {
    Transform* target;
    glm::vec3 from;
    glm::vec3 to;
    double elapsed;
    float length;
    Ease ease;
  };
  const auto ease = [](Ease kind, float p) {
    switch (kind) {
      case Ease::OutQuad: return 1.0f - (1.0f - p) * (1.0f - p);
      case Ease::InOutSine: return -(std::cos(3.14159265f * p) - 1.0f) / 2.0f;
      case Ease::OutBack: {
        const float q = p - 1.0f;
        return 1.0f + 2.70158f * q * q * q + 1.70158f * q * q;
      }
      default: return p;
    }
  };
  Engine engine;
  std::vector<HandTween> tweens;
  for (int i = 0; i < kTweens; ++i) {
    Transform& t = engine.GetActiveScene().CreateObject("T").GetTransform();
    t.SetLocalScale(TweenFrom(i));
    tweens.push_back(HandTween{&t, TweenFrom(i), TweenTo(i), 0.0, TweenLength(i), TweenEase(i)});
  }
  for (auto _ : state) {
    for (HandTween& tween : tweens) {
      tween.elapsed += 1.0 / 60.0;
      const float eased = ease(tween.ease, static_cast<float>(tween.elapsed / static_cast<double>(tween.length)));
      tween.target->SetLocalScale(tween.from + (tween.to - tween.from) * eased);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStepBaseline)->Apply(bench::Repeated);

}  // namespace
