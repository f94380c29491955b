// Coin amounts are 32-bit: sums, products and conversions stop at the limits instead of wrapping round.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace critlets {

class CoinMath {
 public:
  [[nodiscard]] static constexpr int Clamp(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
  }
  [[nodiscard]] static constexpr int Add(int a, int b) { return Clamp(static_cast<int64_t>(a) + b); }
  [[nodiscard]] static constexpr int Times(int amount, int factor) { return Clamp(static_cast<int64_t>(amount) * factor); }
  /// Truncated toward zero, as a cast would, but a value past the limits stops there and NaN is 0.
  [[nodiscard]] static int Truncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
  }
};

}  // namespace critlets
