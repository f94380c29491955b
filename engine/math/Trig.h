// Trigonometry that gives the same bits on every architecture, for the rotations game results depend on.
// The C library's float functions differ in the last bit between x86-64 and Arm for some inputs (tan,
// asin, acos and atan2 in up to one input in a thousand); these work in double precision with only
// the basic operations, which round the same everywhere, and round once to float at the end.
#pragma once

namespace engine::math {

/// Radians in, as std::sin; nearly always the correctly rounded float.
[[nodiscard]] float Sin(float radians);
[[nodiscard]] float Cos(float radians);
[[nodiscard]] float Tan(float radians);
/// Radians out: [-pi/2, pi/2] for Asin, [0, pi] for Acos; NaN outside [-1, 1], as the C library.
[[nodiscard]] float Asin(float x);
[[nodiscard]] float Acos(float x);
/// The angle of (x, y) in [-pi, pi], with the C library's signed zeros.
[[nodiscard]] float Atan2(float y, float x);

}  // namespace engine::math
