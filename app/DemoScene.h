// A small scene built in code, stepped by the headless runner until content scenes exist.
#pragma once

namespace engine {
class Scene;
}

namespace app {

void BuildDemoScene(engine::Scene& scene);

}  // namespace app
