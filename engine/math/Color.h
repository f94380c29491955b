// RGBA colour with float channels 0..1.
#pragma once

namespace engine {

// Holds a colour as four floats, opaque white by default, built directly, from bytes or by
// blending.
struct Color {
  float r = 1;  // red 0..1
  float g = 1;  // green 0..1
  float b = 1;  // blue 0..1
  float a = 1;  // opacity 0..1

  // Channels are not clamped: 255 gives 1, 510 gives 2.
  static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
    return Color{static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f, static_cast<float>(b8) / 255.0f,
                 static_cast<float>(a8) / 255.0f};
  }
  // Limits t to 0..1, so 1.5 acts as 1; opacity blends too.
  static Color Lerp(const Color& from, const Color& to, float t);
  bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace engine
