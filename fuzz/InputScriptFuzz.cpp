// Feeds arbitrary bytes to the input-script reader (`--input FILE`): it must never crash or hang,
// and a script it refuses always comes with the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  if (!script && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
