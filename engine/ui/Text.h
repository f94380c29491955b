// A text label in an interface rectangle; the front end draws it with the DejaVu fonts.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr EnumEntry entries[] = {
      {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
      {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8},
  };
};

class Text final : public Graphic {
 public:
  static constexpr const char* TypeName = "Text";
  static void Declare(Fields<Text>& f);

  Text();

  [[nodiscard]] const std::string& GetText() const { return text; }
  /// The font size in screen pixels (the canvas scale applied); 0 when the label cannot be seen.
  [[nodiscard]] float GetPixelFontSize() const;

  void SetText(std::string value) { text = std::move(value); }

  std::string text;                              // UTF-8
  int fontSize = 14;                             // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;  // where the lines sit in the rectangle
  bool wrap = true;                              // break lines at the rectangle's width, else overflow
  bool bold = false;                             // DejaVu Sans Bold instead of DejaVu Sans
};

}  // namespace engine
