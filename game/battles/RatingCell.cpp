/*
 * Writes a place, a flag and a nickname into one table row. A widget that isn't set is skipped, so
 * a row that only gets SetNumber, like the player's, can do without the other two.
 */
#include "game/battles/RatingCell.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace critlets {

void RatingCell::Declare(Fields<RatingCell>& f) {
  f.Add("number", &RatingCell::number);
  f.Add("flag", &RatingCell::flag);
  f.Add("cellName", &RatingCell::cellName);
}

void RatingCell::SetNumber(int top) {
  if (Text* label = number.Get()) label->SetText(PlaceText(top));
}

void RatingCell::SetCell(int top, const SpriteId& sprite, const std::string& name) {
  SetNumber(top);
  if (Image* picture = flag.Get()) picture->SetSprite(sprite);
  if (Text* label = cellName.Get()) label->SetText(name);
}

}  // namespace critlets
