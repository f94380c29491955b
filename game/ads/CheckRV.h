// The icon that tells whether a rewarded video can be watched now.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
}

namespace critlets {

class CheckRV final : public Component {
 public:
  static constexpr const char* TypeName = "CheckRV";
  static void Declare(Fields<CheckRV>& f);

  /// Handler: `active` while online with a video ready, `inactive` otherwise.
  void Check();

  SpriteId inactive;   // no video to watch
  SpriteId active;     // a video is ready
  Ref<Image> image;    // shows one of them
};

}  // namespace critlets
