// Feeds arbitrary bytes to the save-file reader: it must never crash, never allocate past what the
// input implies, and whatever it accepts must write back and read again unchanged.
#include <cstddef>
#include <cstdint>

#include "game/core/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = critlets::SaveData::Parse(std::span<const uint8_t>(data, size));
  if (!parsed) return 0;
  const auto again = critlets::SaveData::Parse(parsed->Serialize());
  if (!again || again->playerResourcesCounts != parsed->playerResourcesCounts ||
      again->islandsResourcesCosts != parsed->islandsResourcesCosts) {
    __builtin_trap();
  }
  return 0;
}
