/*
 * Pins the engine's trigonometry to exact bits. One suite walks a function over a range in equal
 * steps and compares it with the library's double result rounded to float. The other compares
 * signed zeros, range ends, infinities and NaNs with the library's float functions. Both run from
 * tables, so another range or input needs only a row.
 */
#include "engine/math/Trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "tests/fixtures/TableCases.h"

namespace {

using namespace engine::math;
using testing_support::CaseName;
using testing_support::PrintTo;

struct SweepCase {
  const char* name;
  // Plain function pointers, to which lambdas without captures convert. That is how the
  // two-argument Atan2 fits in: a lambda fixes one argument and leaves the other to the sweep.
  float (*ours)(float);
  double (*exact)(double);  // the C library in double: within an ulp of the true value
  float low;
  float high;
};

// The C library's double result rounded to float is the correctly rounded float but for results
// within 2^-29 of a rounding boundary; no such input is in these sweeps. Equal to it, our results are
// the same bits on every architecture.
class TrigSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(TrigSweepTest, GivesTheCorrectlyRoundedFloat) {
  const SweepCase& c = GetParam();
  constexpr int kSteps = 200000;
  // Mismatches are counted and reported once, since a bad range could otherwise print up to 200001
  // failures.
  int wrong = 0;
  float first = 0;
  for (int i = 0; i <= kSteps; ++i) {
    // The ratio reaches exactly 1 at the last step, so both ends are sampled, and for Asin and
    // Acos x never leaves -1..1.
    const float x = c.low + (c.high - c.low) * (static_cast<float>(i) / kSteps);
    // Widening x to double is exact, so both functions get the same input.
    const auto expected = static_cast<float>(c.exact(x));
    // Comparing bits tells -0 from 0, which == would not.
    if (std::bit_cast<uint32_t>(c.ours(x)) != std::bit_cast<uint32_t>(expected)) {
      if (wrong++ == 0) first = x;
    }
  }
  EXPECT_EQ(wrong, 0) << "first at x = " << first << ": " << c.ours(first) << " instead of "
                      << static_cast<float>(c.exact(first));
}

// The wide Sin sweep steps by 4000 / 200000 = 0.02 and would hardly touch -0.01..0.01, so that
// range has its own row with steps of 1e-7. The fixed Atan2 arguments are cast from float, because
// 0.7 written as a double is a different number from 0.7f.
INSTANTIATE_TEST_SUITE_P(
    Functions, TrigSweepTest,
    ::testing::Values(
        SweepCase{"Sin", Sin, [](double x) { return std::sin(x); }, -2000.0f, 2000.0f},
        SweepCase{"SinNearZero", Sin, [](double x) { return std::sin(x); }, -0.01f, 0.01f},
        SweepCase{"Cos", Cos, [](double x) { return std::cos(x); }, -2000.0f, 2000.0f},
        SweepCase{"CosOfAMillion", Cos, [](double x) { return std::cos(x); }, 999000.0f, 1000000.0f},
        SweepCase{"Tan", Tan, [](double x) { return std::tan(x); }, -10.0f, 10.0f},
        SweepCase{"Asin", Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        SweepCase{"Acos", Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        SweepCase{"Atan2RightHalf", [](float y) { return Atan2(y, 0.7f); },
                  [](double y) { return std::atan2(y, static_cast<double>(0.7f)); }, -50.0f, 50.0f},
        SweepCase{"Atan2LowerHalf", [](float x) { return Atan2(-0.3f, x); },
                  [](double x) { return std::atan2(static_cast<double>(-0.3f), x); }, -50.0f, 50.0f}),
    CaseName);

// A row holds finished results, computed while the table is built. The input appears only in the
// name, so the name must say what it was.
struct SpecialCase {
  const char* name;
  float ours;
  float library;  // the C library's float function
};

// Signed zeros, the ends of the ranges and infinities come out as the C library gives them.
class TrigSpecialTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(TrigSpecialTest, MatchesTheLibraryBitForBit) {
  const SpecialCase& c = GetParam();
  // Any NaN matches any other here; neither its sign nor its payload is compared.
  if (std::isnan(c.library)) {
    EXPECT_TRUE(std::isnan(c.ours)) << c.ours;
  } else {
    EXPECT_EQ(std::bit_cast<uint32_t>(c.ours), std::bit_cast<uint32_t>(c.library)) << c.ours << " vs " << c.library;
  }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The sign of a zero chooses the side for Atan2: (0, -0) gives pi and (-0, -1) gives -pi, while
// (-0, 0) gives -0. Inputs outside -1..1 for Asin and Acos, and an infinite one for Sin, give NaN.
INSTANTIATE_TEST_SUITE_P(
    Values, TrigSpecialTest,
    ::testing::Values(SpecialCase{"SinOfMinusZero", Sin(-0.0f), std::sin(-0.0f)},
                      SpecialCase{"TanOfMinusZero", Tan(-0.0f), std::tan(-0.0f)},
                      SpecialCase{"CosOfZero", Cos(0.0f), std::cos(0.0f)},
                      SpecialCase{"SinOfInfinity", Sin(kInf), std::sin(kInf)},
                      SpecialCase{"CosOfNaN", Cos(kNaN), std::cos(kNaN)},
                      SpecialCase{"AsinOfMinusOne", Asin(-1.0f), std::asin(-1.0f)},
                      SpecialCase{"AsinOfMinusZero", Asin(-0.0f), std::asin(-0.0f)},
                      SpecialCase{"AsinAboveOne", Asin(1.0001f), std::asin(1.0001f)},
                      SpecialCase{"AcosOfOne", Acos(1.0f), std::acos(1.0f)},
                      SpecialCase{"AcosOfMinusOne", Acos(-1.0f), std::acos(-1.0f)},
                      SpecialCase{"AcosBelowMinusOne", Acos(-2.0f), std::acos(-2.0f)},
                      SpecialCase{"Atan2OfZeroAndMinusZero", Atan2(0.0f, -0.0f), std::atan2(0.0f, -0.0f)},
                      SpecialCase{"Atan2OfMinusZeroAndMinusOne", Atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f)},
                      SpecialCase{"Atan2OfMinusZeroAndZero", Atan2(-0.0f, 0.0f), std::atan2(-0.0f, 0.0f)},
                      SpecialCase{"Atan2StraightDown", Atan2(-1.0f, 0.0f), std::atan2(-1.0f, 0.0f)},
                      SpecialCase{"Atan2OfTwoInfinities", Atan2(kInf, -kInf), std::atan2(kInf, -kInf)},
                      SpecialCase{"Atan2OfMinusInfinityX", Atan2(2.0f, -kInf), std::atan2(2.0f, -kInf)},
                      SpecialCase{"Atan2OfNaN", Atan2(kNaN, 1.0f), std::atan2(kNaN, 1.0f)}),
    CaseName);

}  // namespace
