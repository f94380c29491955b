/*
 * Checks the save format of SaveData against a byte stream built by hand. Stream lays out a
 * well-formed file, which serves as the expected output for Serialize and as input for Parse. The
 * rejection tests cut that stream short or spoil one spot in it, and expect Parse to fail with a
 * reason. The offsets they use are tied to the default Stream, so a change to its layout or texts
 * moves them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/SaveData.h"
#include "tests/fixtures/TableCases.h"

namespace {

using critlets::SaveData;
using Bytes = std::vector<uint8_t>;

// Appends the value in four bytes, lowest first: 300 becomes 2C 01 00 00. The cast to unsigned
// keeps the shift well defined for negative values, so -1 becomes four FF bytes.
void Int32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
// Writes a one-byte length and then the characters. From 128 on, the length would need a second
// byte, so longer texts cannot go through here.
void PutText(Bytes& b, const std::string& s) {
  b.push_back(static_cast<uint8_t>(s.size()));  // all our strings are below 128 bytes
  b.insert(b.end(), s.begin(), s.end());
}

/// The stream as the standard writer lays it out, with the ids and order of its records as given.
struct Stream {
  int32_t root = 1, library = 2, countsId = 3, costsId = 4;
  std::vector<int32_t> counts{7, 8}, costs{100, 0, 42};
  bool costsFirst = false;
  Bytes Build() const {
    Bytes b{0x00};
    Int32(b, root);
    Int32(b, -1);
    Int32(b, 1);
    Int32(b, 0);
    b.push_back(0x0C);
    Int32(b, library);
    PutText(b, "Anything, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.push_back(0x05);
    Int32(b, root);
    PutText(b, "SaveData");
    Int32(b, 2);
    PutText(b, "playerResourcesCounts");
    PutText(b, "islandsResourcesCosts");
    b.insert(b.end(), {0x07, 0x07, 0x08, 0x08});
    Int32(b, library);
    // The class record holds references, not the arrays themselves. The counts reference comes
    // first whichever array follows first, so a reader has to pair arrays with members by id.
    b.push_back(0x09);
    Int32(b, countsId);
    b.push_back(0x09);
    Int32(b, costsId);
    auto array = [&](int32_t id, const std::vector<int32_t>& values) {
      b.push_back(0x0F);
      Int32(b, id);
      Int32(b, static_cast<int32_t>(values.size()));
      b.push_back(0x08);
      for (int32_t v : values) Int32(b, v);
    };
    if (costsFirst) {
      array(costsId, costs);
      array(countsId, counts);
    } else {
      array(countsId, counts);
      array(costsId, costs);
    }
    b.push_back(0x0B);
    return b;
  }
};

TEST(SaveDataTest, WritesTheStandardLayoutByteForByte) {
  // The constructor takes the costs first, while the stream names and references the counts first.
  SaveData data({100, 0, 42}, {7, 8});
  const Bytes written = data.Serialize();
  Bytes expected = Stream{}.Build();
  // Only the library name is ours to choose.
  const std::string ours = SaveData::kLibraryName;
  const std::string theirs = "Anything, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // The library text starts at byte 23: a 17-byte header, the record byte, a four-byte id and the
  // length byte. The length at byte 22 is rewritten below to match the replaced name, which
  // therefore has to stay under 128 bytes.
  const auto at = static_cast<std::ptrdiff_t>(17 + 1 + 4 + 1);
  expected.erase(expected.begin() + at, expected.begin() + at + static_cast<std::ptrdiff_t>(theirs.size()));
  expected.insert(expected.begin() + at, ours.begin(), ours.end());
  expected[static_cast<std::size_t>(at - 1)] = static_cast<uint8_t>(ours.size());
  EXPECT_EQ(written, expected);
}

TEST(SaveDataTest, RoundTrip) {
  // Covers a negative value and the largest 32-bit value, where a wrong byte order or sign would
  // show.
  SaveData data({5, -3, 2147483647}, {1000});
  const auto parsed = SaveData::Parse(data.Serialize());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->islandsResourcesCosts, (std::vector<int32_t>{5, -3, 2147483647}));
  EXPECT_EQ(parsed->playerResourcesCounts, (std::vector<int32_t>{1000}));
  EXPECT_TRUE(SaveData::Parse(SaveData({}, {}).Serialize())) << "empty arrays are fine";
}

TEST(SaveDataTest, ReadsAnyConformingWritersIdsAndArrayOrder) {
  Stream other;
  // Each id differs from Stream's default and the costs array comes first, so a reader relying on
  // fixed ids or positions would fail or swap the two lists.
  other.root = 9;
  other.library = 17;
  other.countsId = 40;
  other.costsId = 12;
  other.costsFirst = true;
  const auto parsed = SaveData::Parse(other.Build());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->islandsResourcesCosts, (std::vector<int32_t>{100, 0, 42}));
  EXPECT_EQ(parsed->playerResourcesCounts, (std::vector<int32_t>{7, 8}));
}

// Tries each proper prefix, from the empty stream to the one lacking just the closing byte. The
// error string is new in each round, so an earlier message cannot satisfy the check.
TEST(SaveDataTest, EveryTruncationIsRejected) {
  const Bytes full = Stream{}.Build();
  for (std::size_t size = 0; size < full.size(); ++size) {
    std::string error;
    EXPECT_FALSE(SaveData::Parse(std::span(full.data(), size), &error)) << "cut at " << size;
    EXPECT_FALSE(error.empty()) << "cut at " << size;
  }
}

struct Malformed {
  const char* name;
  Bytes (*make)();  // the broken stream
};

// Overwrites bytes of a default stream in place and keeps its length. The caller must stay within
// the stream, since the index is not checked.
Bytes Patched(std::size_t at, std::initializer_list<uint8_t> bytes) {
  Bytes b = Stream{}.Build();
  std::size_t i = at;
  for (uint8_t v : bytes) b[i++] = v;
  return b;
}
// Gives the position of the first match, or the stream's size when the text is absent, so callers
// should look for texts the stream holds.
std::size_t Find(const Bytes& b, const std::string& text) {
  const auto it = std::search(b.begin(), b.end(), text.begin(), text.end());
  return static_cast<std::size_t>(it - b.begin());
}
// The added 21 is the length of the member name, which leaves the position just behind it.
std::size_t ClassTypes() { return Find(Stream{}.Build(), "islandsResourcesCosts") + 21; }  // the four type bytes
// Skips the four type bytes, the four-byte library id and two references of five bytes each.
std::size_t FirstArray() { return ClassTypes() + 4 + 4 + 10; }                           // the first 0x0F

// Each row spoils one aspect of an otherwise valid stream, so a rejection can be traced to a
// single rule. The functions build their bytes when the test runs.
const Malformed kMalformed[] = {
    {"NotAHeader", [] { return Patched(0, {0x01}); }},
    {"WrongVersion", [] { return Patched(9, {0x02}); }},
    {"NoLibrary", [] { return Patched(17, {0x0D}); }},
    {"SystemClassRecord", [] {
       Bytes b = Stream{}.Build();
       // Six bytes back from the class name lie its length byte, the four-byte root id and then
       // the record byte.
       b[Find(b, "SaveData") - 6] = 0x04;
       return b;
     }},
    {"OtherClassName", [] {
       Bytes b = Stream{}.Build();
       b[Find(b, "SaveData")] = 'X';
       return b;
     }},
    {"ThirdMember", [] {
       Bytes b = Stream{}.Build();
       // The low byte of the member count follows the eight letters of the class name; it goes
       // from 2 to 3 with no third name present.
       b[Find(b, "SaveData") + 8] = 3;
       return b;
     }},
    {"SwappedMemberNames", [] {
       Bytes b = Stream{}.Build();
       const std::size_t a = Find(b, "playerResourcesCounts");
       const std::size_t c = Find(b, "islandsResourcesCosts");
       // Both names are 21 bytes long, so the swap leaves the length bytes correct and the order
       // is the sole defect.
       std::swap_ranges(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(a + 21),
                        b.begin() + static_cast<std::ptrdiff_t>(c));
       return b;
     }},
    {"StringInsteadOfArray", [] { return Patched(ClassTypes(), {0x01}); }},
    {"DoubleArray", [] { return Patched(ClassTypes() + 2, {0x06}); }},
    {"ArrayOfOtherType", [] { return Patched(FirstArray() + 9, {0x06}); }},
    {"ArrayInline", [] { return Patched(ClassTypes() + 8, {0x0F}); }},
    {"ReferenceToNothing", [] { return Patched(ClassTypes() + 9, {0x63}); }},
    {"SameArrayTwice", [] { return Patched(ClassTypes() + 14, {0x03}); }},
    {"LengthPastTheEnd", [] { return Patched(FirstArray() + 5, {0x10}); }},
    {"HugeCount", [] { return Patched(FirstArray() + 5, {0xFF, 0xFF, 0xFF, 0x7F}); }},
    {"NegativeLength", [] { return Patched(FirstArray() + 5, {0xFF, 0xFF, 0xFF, 0xFF}); }},
    {"HugeStringLength", [] { return Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); }},
    {"NoMessageEnd", [] {
       Bytes b = Stream{}.Build();
       b.back() = 0x0A;
       return b;
     }},
    {"TrailingBytes", [] {
       Bytes b = Stream{}.Build();
       b.push_back(0x00);
       return b;
     }},
};

class MalformedSaveTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedSaveTest, IsRejectedWithAReason) {
  std::string error;
  EXPECT_FALSE(SaveData::Parse(GetParam().make(), &error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedSaveTest, ::testing::ValuesIn(kMalformed),
                         testing_support::CaseName);

}  // namespace
