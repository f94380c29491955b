/*
 * Checks the clock's readings and its UTC text form. A reading is the manual or system time plus a
 * shift, and both settings are static, so the fixture resets them after each test. Two tables
 * cover the text: one formats times and reads them back, the other lists texts that must give no
 * value.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/fixtures/TableCases.h"

namespace {

using engine::Clock;
using testing_support::CaseName;
using testing_support::PrintTo;

constexpr double kChristmas = 1798126200;  // 2026-12-24T15:30:00Z

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::Reset(); }
};

TEST_F(ClockTest, AManualClockStandsStillUntilMovedAndTheShiftAddsToEveryReading) {
  Clock::UseManualTime(kChristmas);
  EXPECT_TRUE(Clock::IsManual());
  EXPECT_EQ(Clock::UtcNow(), kChristmas);
  Clock::Advance(90.5);
  // Exact comparison works because 90.5 and the whole seconds are all held exactly by a double.
  EXPECT_EQ(Clock::UtcNow(), kChristmas + 90.5);
  Clock::SetShift(-3600);
  // The shift is added when the time is read and does not replace the earlier Advance: 90.5 - 3600
  // leaves 3509.5 seconds before the start.
  EXPECT_EQ(Clock::UtcNow(), kChristmas + 90.5 - 3600);
  Clock::Reset();
  EXPECT_FALSE(Clock::IsManual());
  EXPECT_EQ(Clock::Shift(), 0);
}

TEST_F(ClockTest, TheSystemClockIsRealTimeAndIgnoresAdvance) {
  const double before = Clock::SystemUtcNow();
  Clock::Advance(86400);
  const double now = Clock::UtcNow();
  EXPECT_GE(now, before);
  // Had Advance counted, the difference would be a whole day; 60 seconds leaves room for a slow
  // run.
  EXPECT_LT(now - before, 60) << "Advance moved the system clock";
  Clock::SetShift(86400);
  // The two clocks are read one after the other, in no fixed order, so the difference can fall
  // slightly short of the shift. One second allows for that.
  EXPECT_GE(Clock::UtcNow() - Clock::SystemUtcNow(), 86400 - 1);
}

struct Written {
  const char* name;
  double seconds;
  const char* text;
};

class FormatTest : public ::testing::TestWithParam<Written> {};

TEST_P(FormatTest, WritesIsoUtcWithWholeSecondsAndReadsItBack) {
  EXPECT_EQ(Clock::FormatUtc(GetParam().seconds), GetParam().text);
  const std::optional<double> read = Clock::ParseUtc(GetParam().text);
  ASSERT_TRUE(read.has_value());
  // The cast drops the fraction just as the text does: 59.99 seconds past the minute is written,
  // and read back, as 59.
  EXPECT_EQ(*read, static_cast<double>(static_cast<long long>(GetParam().seconds)));
}

INSTANTIATE_TEST_SUITE_P(Times, FormatTest,
                         ::testing::Values(Written{"TheEpoch", 0, "1970-01-01T00:00:00Z"},
                                           Written{"ChristmasEve", kChristmas, "2026-12-24T15:30:00Z"},
                                           Written{"AFractionIsDropped", kChristmas + 59.99, "2026-12-24T15:30:59Z"},
                                           Written{"ALeapDay", 1709210096, "2024-02-29T12:34:56Z"},
                                           Written{"TheLastSecondOfAYear", 1798761599, "2026-12-31T23:59:59Z"}),
                         CaseName);

struct Unreadable {
  const char* name;
  const char* text;
};

class ParseTest : public ::testing::TestWithParam<Unreadable> {};

TEST_P(ParseTest, AnythingButTheWrittenFormIsNone) { EXPECT_FALSE(Clock::ParseUtc(GetParam().text).has_value()); }

// Each text breaks one rule: a missing zone, extra text at the end, a day February lacks, hour 24,
// or a letter or sign where a digit belongs. The parser must refuse such dates, not roll them over
// into the next day or month.
INSTANTIATE_TEST_SUITE_P(Texts, ParseTest,
                         ::testing::Values(Unreadable{"Empty", ""},
                                           Unreadable{"ACultureDateForm", "24/12/2026 15:30:00"},
                                           Unreadable{"NoZone", "2026-12-24T15:30:00"},
                                           Unreadable{"ATrailingText", "2026-12-24T15:30:00Zx"},
                                           Unreadable{"FebruaryThe30th", "2026-02-30T10:00:00Z"},
                                           Unreadable{"Hour24", "2026-12-24T24:00:00Z"},
                                           Unreadable{"ALetterInTheYear", "2O26-12-24T15:30:00Z"},
                                           Unreadable{"AMinusSign", "2026-12--4T15:30:00Z"}),
                         CaseName);

}  // namespace
