/*
 * Builds CLI11 validators, which accept a value by returning an empty string and refuse it by
 * returning the message. Numbers are read with from_chars, so the result does not depend on the
 * locale, and the text must be used up to its last character. The list parser is shared: the
 * validator runs it to test the text, and a command can run it again to get the numbers.
 */
#include "app/commands/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace app {

namespace {

// %.10g drops trailing zeros: 0.5 shows as "0.5", where std::to_string would give "0.500000".
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

/// The text, cut short when someone pasted a page into an option.
std::string Given(const std::string& text) {
  constexpr std::size_t kLongest = 24;
  if (text.empty()) return "nothing";
  return text.size() > kLongest ? "\"" + text.substr(0, kLongest) + "...\"" : "\"" + text + "\"";
}

// from_chars stops at the first character it cannot use, so "12x" parses 12 but fails the end
// test. Empty text, a leading space, a leading '+' and overflow fail too.
bool ReadWhole(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

CLI::Validator OptionChecks::WholeNumber(long long least, long long most) {
  const std::string span = std::to_string(least) + " to " + std::to_string(most);
  const std::string range = "a whole number from " + span;
  // The lambda copies its limits and message because the validator outlives this call; `span`
  // alone goes to the help text.
  return CLI::Validator(
      [least, most, range](const std::string& text) -> std::string {
        long long value = 0;
        if (!ReadWhole(text, value) || value < least || value > most) return "must be " + range + ", got " + Given(text);
        return {};
      },
      span);
}

CLI::Validator OptionChecks::RealNumber(double least, double most) {
  const std::string span = Shown(least) + " to " + Shown(most);
  const std::string range = "a number from " + span;
  return CLI::Validator(
      [least, most, range](const std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars reads "nan" and "inf" as numbers. NaN compares false with both limits, so
        // without isfinite it would pass the range test.
        if (error != std::errc() || stop != end || !std::isfinite(value) || value < least || value > most) {
          return "must be " + range + ", got " + Given(text);
        }
        return {};
      },
      span);
}

CLI::Validator OptionChecks::OneOf(std::vector<std::string> names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return CLI::Validator(
      [names, list](const std::string& text) -> std::string {
        for (const std::string& name : names) {
          if (text == name) return {};
        }
        return "must be one of " + list + ", got " + Given(text);
      },
      "");  // the option's help lists the names
}

CLI::Validator OptionChecks::WholeList() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        std::vector<int> parsed;
        std::string error;
        return ParseWholeList(text, parsed, error) ? std::string() : error;
      },
      "N,N,...");
}

bool OptionChecks::ParseWholeList(const std::string& text, std::vector<int>& out, std::string& error) {
  out.clear();
  // Without this early return the loop would see one empty part and refuse it.
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long long value = 0;
    // The range is tested while the value is still a long long, before the narrowing cast. An
    // empty part fails here, so "3,,5" and "3," are both refused; `out` then still holds the 3.
    if (!ReadWhole(part, value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      error = "expected whole numbers separated by commas, got " + Given(part) + " in " + Given(text);
      return false;
    }
    out.push_back(static_cast<int>(value));
    // For "1,25" the first part ends at index 1 and the next starts at 2; finding no further comma
    // marks 25 as the last.
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace app
