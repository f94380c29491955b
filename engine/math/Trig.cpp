#include "engine/math/Trig.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine::math {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 in three parts of 33 bits, so a quadrant count times a part is exact (Cody and Waite).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
// Beyond this the three parts lose exactness; such angles are wrapped into one turn first.
constexpr double kLargeAngle = 1.0e6;
constexpr double kTanPiOver12 = 0.26794919243112270647;
constexpr double kSqrt3 = 1.73205080756887729353;

// c[I] + x (c[I + 1] + x (...)), unrolled by the compiler.
template <std::size_t I = 0, std::size_t N>
double Horner(double x, const double (&c)[N]) {
  if constexpr (I + 1 == N) {
    return c[I];
  } else {
    return c[I] + x * Horner<I + 1>(x, c);
  }
}

// Taylor series on [-pi/4, pi/4] from the cube and the square on: the first term left out is below 1e-19.
constexpr double kSinTerms[] = {-1.0 / 6,         1.0 / 120,         -1.0 / 5040,          1.0 / 362880,
                                -1.0 / 39916800,  1.0 / 6227020800,  -1.0 / 1307674368000, 1.0 / 355687428096000};
constexpr double kCosTerms[] = {-1.0 / 2,         1.0 / 24,          -1.0 / 720,           1.0 / 40320,
                                -1.0 / 3628800,   1.0 / 479001600,   -1.0 / 87178291200,   1.0 / 20922789888000};
// atan's series on [0, tan(pi/12)] from the cube on, to t^27: the first term left out is below 1e-18.
constexpr double kAtanTerms[] = {-1.0 / 3,  1.0 / 5,   -1.0 / 7,  1.0 / 9,   -1.0 / 11, 1.0 / 13, -1.0 / 15,
                                 1.0 / 17,  -1.0 / 19, 1.0 / 21,  -1.0 / 23, 1.0 / 25,  -1.0 / 27};

double SinSeries(double r) {
  const double r2 = r * r;
  return r + r * r2 * Horner(r2, kSinTerms);
}

double CosSeries(double r) {
  const double r2 = r * r;
  return 1.0 + r2 * Horner(r2, kCosTerms);
}

struct SinCos {
  double sin = 0;  // of the angle
  double cos = 1;
};

/// Finite radians only.
SinCos SinCosOf(double x) {
  if (std::fabs(x) > kLargeAngle) x = std::fmod(x, kTwoPi);
  const double k = std::nearbyint(x * kTwoOverPi);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double s = SinSeries(r);
  const double c = CosSeries(r);
  switch (static_cast<int64_t>(k) & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}

// atan of t >= 0 (infinity included).
double AtanPositive(double t) {
  const bool inverted = t > 1.0;
  if (inverted) t = 1.0 / t;
  // atan(t) = pi/6 + atan((t sqrt3 - 1) / (t + sqrt3)) brings t below tan(pi/12).
  const bool shifted = t > kTanPiOver12;
  if (shifted) t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
  const double t2 = t * t;
  double a = t + t * t2 * Horner(t2, kAtanTerms);
  if (shifted) a += kPi / 6;
  if (inverted) a = kHalfPi - a;
  return a;
}

double Atan2Of(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 0) return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
  if (x == 0) return std::copysign(kHalfPi, y);
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  double a;
  if (std::isinf(ax)) {
    a = std::isinf(ay) ? kPi / 4 : 0.0;
  } else {
    a = AtanPositive(ay / ax);
  }
  if (x < 0) a = kPi - a;
  return std::copysign(a, y);
}

float NotANumber() { return std::numeric_limits<float>::quiet_NaN(); }

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return NotANumber();
  if (radians == 0) return radians;  // the zero's sign kept, as the C library does
  return static_cast<float>(SinCosOf(radians).sin);
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return NotANumber();
  return static_cast<float>(SinCosOf(radians).cos);
}

float Tan(float radians) {
  if (!std::isfinite(radians)) return NotANumber();
  if (radians == 0) return radians;
  const SinCos sc = SinCosOf(radians);
  return static_cast<float>(sc.sin / sc.cos);
}

float Asin(float x) {
  if (std::fabs(x) > 1.0f) return NotANumber();
  const double d = x;
  // (1 - d) (1 + d) is exact in double for a float d.
  return static_cast<float>(Atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
  if (std::fabs(x) > 1.0f) return NotANumber();
  const double d = x;
  return static_cast<float>(Atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2Of(y, x)); }

}  // namespace engine::math
