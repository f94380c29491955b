// The widest values content may give the game's tuning fields: past them a number is a typing
// mistake (a sign, a digit too many), and `critlets content check` names the field.
#pragma once

namespace critlets::limits {

inline constexpr double kCoins = 1e9;        // any price, reward or coin count
inline constexpr double kHP = 1e7;           // full HP and HP growth
inline constexpr double kDamage = 1e6;       // damage per hit and its growth
inline constexpr double kLevel = 1000;       // levels, level numbers and scene indexes
inline constexpr double kSeconds = 604800;   // any wait or duration: a week
inline constexpr double kPercent = 100;      // chances in percent
inline constexpr double kFraction = 1;       // shares of HP or coins
inline constexpr double kUnits = 1000;       // distances, sizes and speeds in world units
inline constexpr double kCount = 1000;       // counts of things (group sizes, burst coins, places)

}  // namespace critlets::limits
