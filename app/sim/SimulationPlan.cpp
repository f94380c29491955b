/*
 * Works out which seeds one share of a simulation plays, and turns the plan into JSON and back so
 * that shares played apart can be matched up later. FromJson hands the share text that ToJson
 * wrote to ParseShard. ContentDigest and SeedRanges sort their input first, so the order in which
 * files or seeds arrive does not change the answer.
 */
#include "app/sim/SimulationPlan.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace app {

namespace fs = std::filesystem;

std::vector<uint64_t> SimulationPlan::Seeds() const {
  // The end of one share is the start of the next, so no seed is lost or played twice: 10 runs in
  // 3 shares are cut at 0, 3, 6 and 10. The product is 64-bit because runs * k can exceed an int.
  const auto share = [&](int k) { return static_cast<int64_t>(runs) * k / shardCount; };
  std::vector<uint64_t> seeds;
  for (int64_t i = share(shardIndex); i < share(shardIndex + 1); ++i) seeds.push_back(seed + static_cast<uint64_t>(i));
  return seeds;
}

// shardCount has to match too, since shares cut by different counts can overlap; only shardIndex
// is left out.
bool SimulationPlan::SameGame(const SimulationPlan& other) const {
  return runs == other.runs && minutes == other.minutes && seed == other.seed && ads == other.ads &&
         offline == other.offline && botDecline == other.botDecline && shardCount == other.shardCount;
}

nlohmann::ordered_json SimulationPlan::ToJson() const {
  return {{"runs", runs},         {"minutes", minutes},       {"seed", seed},
          {"ads", ads},           {"offline", offline},       {"botDecline", botDecline},
          {"shard", std::to_string(shardIndex) + "/" + std::to_string(shardCount)}};
}

bool SimulationPlan::FromJson(const nlohmann::json& json, SimulationPlan& plan, std::string& error) {
  try {
    // Filled apart from plan, so a missing key or a wrong type leaves the caller's plan untouched.
    SimulationPlan read;
    read.runs = json.at("runs").get<int>();
    read.minutes = json.at("minutes").get<double>();
    read.seed = json.at("seed").get<uint64_t>();
    read.ads = json.at("ads").get<std::string>();
    read.offline = json.at("offline").get<bool>();
    read.botDecline = json.at("botDecline").get<bool>();
    if (!ParseShard(json.at("shard").get<std::string>(), read.shardIndex, read.shardCount, error)) return false;
    plan = read;
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

bool ParseShard(const std::string& text, int& index, int& count, std::string& error) {
  const std::size_t slash = text.find('/');
  // The whole text has to be one number, so "1/4x" and "1/2/3" are refused.
  const auto number = [](std::string_view digits, int& value) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
  };
  int k = 0;
  int n = 0;
  if (slash == std::string::npos || !number(std::string_view(text).substr(0, slash), k) ||
      !number(std::string_view(text).substr(slash + 1), n) || n < 1 || k < 0 || k >= n) {
    error = "expected K/N with 0 <= K < N (K counts from 0, as a batch job's index does), got \"" + text + "\"";
    return false;
  }
  index = k;
  count = n;
  return true;
}

std::string ContentDigest(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec));
  }
  // Directory order is unspecified, and the hash depends on the order of the files.
  std::sort(files.begin(), files.end());
  // 64-bit FNV-1a over each name and its bytes: a fingerprint, not a secret.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      hash ^= static_cast<unsigned char>(data[i]);
      hash *= 1099511628211ull;
    }
  };
  for (const fs::path& file : files) {
    const std::string name = file.generic_string();
    // The extra byte is the name's closing zero, which keeps name and contents apart: "ab" holding
    // "c" differs from "a" holding "bc".
    mix(name.c_str(), name.size() + 1);
    std::ifstream in(folder / file, std::ios::binary);
    // The last read of a file usually falls short and fails, yet gcount still tells how many bytes
    // it brought.
    char buffer[1 << 14];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) mix(buffer, static_cast<std::size_t>(in.gcount()));
  }
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// 7, 1, 3, 2 gives [[1, 3], [7, 7]]; a repeated seed starts a new range.
nlohmann::ordered_json SeedRanges(std::vector<uint64_t> seeds) {
  std::sort(seeds.begin(), seeds.end());
  nlohmann::ordered_json ranges = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    ranges.push_back({seeds[i], seeds[j]});
    i = j + 1;
  }
  return ranges;
}

}  // namespace app
