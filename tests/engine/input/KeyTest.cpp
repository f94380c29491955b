/*
 * Checks that keys and their names convert into each other without loss, and that a name is
 * accepted only when spelt exactly.
 */
#include "engine/input/Key.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(KeyTest, EveryKeyNameReadsBackAsItsKey) {
  // Needs the Key values to run from 0 to kKeyCount - 1 without gaps.
  for (int i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    const std::optional<Key> parsed = KeyFromName(KeyName(key));
    // Stops here on a miss, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(parsed.has_value()) << KeyName(key);
    EXPECT_EQ(*parsed, key) << KeyName(key);
  }
}

TEST(KeyTest, NamesAreExactAndCaseSensitive) {
  EXPECT_EQ(KeyFromName("LeftShift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("F12"), Key::F12);
  EXPECT_EQ(KeyFromName("Alpha0"), Key::Alpha0);
  EXPECT_FALSE(KeyFromName("leftshift").has_value());
  EXPECT_FALSE(KeyFromName("").has_value());
  EXPECT_FALSE(KeyFromName("F13").has_value());
}

}  // namespace
