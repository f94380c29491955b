#include "app/HeadlessRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/DemoScene.h"
#include "engine/core/Engine.h"

namespace app {

int RunHeadless(const HeadlessOptions& options, std::ostream& out) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.fixedDeltaTime = 1.0 / static_cast<double>(options.fps);
  engineOptions.fixedStep = true;
  engine::Engine engine(engineOptions);
  BuildDemoScene(engine.GetActiveScene());
  engine.StartScene();
  for (int64_t i = 0; i < options.frames; ++i) engine.Step();

  nlohmann::ordered_json summary;
  summary["frames"] = engine.GetTime().GetFrameCount();
  summary["simSeconds"] = std::round(engine.GetTime().GetNow() * 1e6) / 1e6;
  summary["objects"] = engine.ObjectCount();
  out << summary.dump() << '\n';
  return 0;
}

}  // namespace app
