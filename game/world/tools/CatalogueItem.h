// One entry of a layout catalogue ("Islands", "Props"): a template the layout tools place, named by its
// asset in the dropdown.
#pragma once

#include "engine/core/Assets.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CatalogueItem final : public DataAsset {
 public:
  static constexpr const char* TypeName = "CatalogueItem";
  static void Declare(Fields<CatalogueItem>& f) { f.Add("template", &CatalogueItem::placed).Required(); }

  Template placed;  // the object tree a placement copies
};

}  // namespace critlets
