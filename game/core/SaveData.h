// The record kept in the save file: the player-resource counts and the unlocking costs of a level,
// as one MS-NRBF object "SaveData" with two Int32 arrays. Self-contained: the fuzzer builds it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace critlets {

class SaveData {
 public:
  /// The library named in the file's library record.
  static constexpr const char* kLibraryName = "Critlets, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  SaveData() = default;
  /// Costs first, counts second.
  SaveData(std::vector<int32_t> costs, std::vector<int32_t> counts)
      : playerResourcesCounts(std::move(counts)), islandsResourcesCosts(std::move(costs)) {}

  /// The stream the standard writer of the format writes for this object: header, library record,
  /// class record with its members, the two arrays and the message end.
  [[nodiscard]] std::vector<uint8_t> Serialize() const;
  /// The same stream for these arrays into `out` (emptied first): a frame that writes the file over
  /// reuses its buffer.
  static void Serialize(const std::vector<int32_t>& costs, const std::vector<int32_t>& counts, std::vector<uint8_t>& out);
  /// Reads exactly that object shape (any object ids; arrays written after the class record and
  /// referenced from it). Every length and count is bounded by the bytes left, so a hostile file
  /// never makes it allocate more than the file's size implies. On failure `error` says why.
  [[nodiscard]] static std::optional<SaveData> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

  std::vector<int32_t> playerResourcesCounts;  // count of every player-resource counter; written, never read back
  std::vector<int32_t> islandsResourcesCosts;  // cost of every price slot, in scene-search order

  // The arrays as last loaded; none when there was no file.
  static inline std::optional<std::vector<int32_t>> globalPlayerResourcesCounts;
  static inline std::optional<std::vector<int32_t>> globalIslandsResourcesCosts;
};

}  // namespace critlets
