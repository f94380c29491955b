/*
 * Writes a save's two integer arrays as a tagged byte stream and reads the same layout back
 * strictly in order. Writer appends to a buffer; Reader moves one cursor over a span, and its
 * steps return false at the first mismatch, so Parse can chain them and stop there. A SaveData
 * comes back only when the whole stream, to its last byte, has the expected shape. Both directions
 * share the constants and the record order, so a layout change has to be made in both.
 */
#include "game/core/SaveData.h"

#include <cstring>
#include <string_view>

namespace critlets {

namespace {

// Record types of the format.
constexpr uint8_t kSerializationHeader = 0x00;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kBinaryLibrary = 0x0C;
constexpr uint8_t kArraySinglePrimitive = 0x0F;
constexpr uint8_t kBinaryTypePrimitiveArray = 0x07;
constexpr uint8_t kPrimitiveInt32 = 0x08;

constexpr const char* kClassName = "SaveData";
constexpr const char* kCountsName = "playerResourcesCounts";
constexpr const char* kCostsName = "islandsResourcesCosts";

// Object ids the standard writer hands out: the root first, then its library, then the arrays.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kCountsId = 3;
constexpr int32_t kCostsId = 4;

class Writer {
 public:
  void Byte(uint8_t b) { out.push_back(b); }
  void Int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Lowest byte first on any machine: 258 goes out as 02 01 00 00. Shifting the unsigned copy
    // keeps a negative value's bit pattern.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void String(std::string_view s) {
    // Length as 7 bits a byte, lowest first, then the UTF-8 bytes.
    auto length = static_cast<uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes its length byte 0. A length of
    // 200 goes out as C8 01: the low seven bits with the continuation bit set, then the remaining
    // 1.
    do {
      uint8_t part = length & 0x7F;
      length >>= 7;
      if (length) part |= 0x80;
      out.push_back(part);
    } while (length);
    out.insert(out.end(), s.begin(), s.end());
  }
  void Array(int32_t id, const std::vector<int32_t>& values) {
    Byte(kArraySinglePrimitive);
    Int32(id);
    Int32(static_cast<int32_t>(values.size()));
    Byte(kPrimitiveInt32);
    for (int32_t v : values) Int32(v);
  }
  // Borrowed from the caller, so the buffer must outlive the writer.
  std::vector<uint8_t>& out;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : bytes(data) {}
  // Every read checks this before it moves the cursor, so at never passes the size and the
  // subtraction cannot wrap.
  [[nodiscard]] std::size_t Left() const { return bytes.size() - at; }
  bool Byte(uint8_t& b) {
    if (Left() < 1) return Fail("the file ends early");
    b = bytes[at++];
    return true;
  }
  bool Int32(int32_t& v) {
    if (Left() < 4) return Fail("the file ends early");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    at += 4;
    // Copies the bit pattern, so FF FF FF FF reads as -1.
    std::memcpy(&v, &u, sizeof v);
    return true;
  }
  bool String(std::string& s) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t part;
      if (!Byte(part)) return false;
      // The fifth byte may add only bits 28 to 30. Refusing the rest, the continuation bit
      // included, ends the loop here at the latest and keeps the shift below 32.
      if (shift == 28 && (part & 0xF8)) return Fail("a string length is out of range");
      length |= static_cast<uint32_t>(part & 0x7F) << shift;
      if (!(part & 0x80)) break;
    }
    // Compared with what is left rather than added to the cursor, so a huge length cannot overflow
    // the check.
    if (length > Left()) return Fail("a string runs past the end of the file");
    s.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
    return true;
  }
  bool Expect(uint8_t expected, const char* what) {
    uint8_t b;
    if (!Byte(b)) return false;
    return b == expected || Fail(what);
  }
  bool Fail(std::string why) {
    // The first reason stands, so the message names the place where reading went wrong.
    if (reason.empty()) reason = std::move(why);
    return false;
  }
  std::string reason;

 private:
  std::span<const uint8_t> bytes;
  std::size_t at = 0;
};

bool ReadArray(Reader& in, int32_t& id, std::vector<int32_t>& values) {
  int32_t length;
  if (!in.Int32(id) || !in.Int32(length)) return false;
  if (length < 0) return in.Fail("an array length is negative");
  // Bounded by the bytes left: a length the file cannot hold never reaches the allocator.
  if (static_cast<std::size_t>(length) > in.Left() / 4) return in.Fail("an array runs past the end of the file");
  if (!in.Expect(kPrimitiveInt32, "an array is not of Int32")) return false;
  values.resize(static_cast<std::size_t>(length));
  for (int32_t& v : values) {
    // The bound above was taken before the type byte was read, so an array can pass it and still
    // be one byte short; this read catches that.
    if (!in.Int32(v)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> SaveData::Serialize() const {
  std::vector<uint8_t> bytes;
  // Both arguments have the same type, so swapping costs and counts would compile unnoticed.
  Serialize(islandsResourcesCosts, playerResourcesCounts, bytes);
  return bytes;
}

void SaveData::Serialize(const std::vector<int32_t>& costs, const std::vector<int32_t>& counts, std::vector<uint8_t>& out) {
  out.clear();
  Writer w{out};
  w.Byte(kSerializationHeader);
  w.Int32(kRootId);
  w.Int32(-1);  // header id
  w.Int32(1);   // major version
  w.Int32(0);   // minor version
  w.Byte(kBinaryLibrary);
  w.Int32(kLibraryId);
  w.String(kLibraryName);
  w.Byte(kClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.String(kClassName);
  w.Int32(2);
  // Counts come before costs in the names, the references and the arrays, the reverse of the
  // parameter order.
  w.String(kCountsName);
  w.String(kCostsName);
  // One kind byte for each member comes first, then one element type for each; Parse reads them in
  // the same two passes.
  w.Byte(kBinaryTypePrimitiveArray);
  w.Byte(kBinaryTypePrimitiveArray);
  w.Byte(kPrimitiveInt32);
  w.Byte(kPrimitiveInt32);
  w.Int32(kLibraryId);
  w.Byte(kMemberReference);
  w.Int32(kCountsId);
  w.Byte(kMemberReference);
  w.Int32(kCostsId);
  w.Array(kCountsId, counts);
  w.Array(kCostsId, costs);
  w.Byte(kMessageEnd);
}

std::optional<SaveData> SaveData::Parse(std::span<const uint8_t> bytes, std::string* error) {
  Reader in(bytes);
  // An empty reason keeps the one the reader gave.
  auto fail = [&](std::string why) -> std::optional<SaveData> {
    // Reader::Fail ignores this text if a read has already left its own reason.
    if (!why.empty()) in.Fail(std::move(why));
    if (error) *error = in.reason;
    return std::nullopt;
  };
  int32_t rootId, headerId, major, minor;
  if (!in.Expect(kSerializationHeader, "no serialization header") || !in.Int32(rootId) || !in.Int32(headerId) ||
      !in.Int32(major) || !in.Int32(minor)) {
    return fail("");
  }
  if (major != 1 || minor != 0) return fail("an unknown format version");

  int32_t libraryId;
  std::string libraryName;
  if (!in.Expect(kBinaryLibrary, "no library record") || !in.Int32(libraryId) || !in.String(libraryName)) return fail("");

  int32_t objectId, memberCount;
  std::string className, firstMember, secondMember;
  if (!in.Expect(kClassWithMembersAndTypes, "no class record") || !in.Int32(objectId) || !in.String(className) ||
      !in.Int32(memberCount)) {
    return fail("");
  }
  if (className != kClassName) return fail("the object is not a SaveData");
  // The header names the root by id, and the class record must carry that same id.
  if (objectId != rootId) return fail("the root is not the SaveData object");
  if (memberCount != 2) return fail("SaveData does not have exactly two members");
  if (!in.String(firstMember) || !in.String(secondMember)) return fail("");
  if (firstMember != kCountsName || secondMember != kCostsName) return fail("the members are not the ones of SaveData");
  for (int i = 0; i < 2; ++i) {
    if (!in.Expect(kBinaryTypePrimitiveArray, "a member is not a primitive array")) return fail("");
  }
  for (int i = 0; i < 2; ++i) {
    if (!in.Expect(kPrimitiveInt32, "a member is not an Int32 array")) return fail("");
  }
  int32_t classLibrary;
  if (!in.Int32(classLibrary)) return fail("");
  if (classLibrary != libraryId) return fail("the class names a library the file does not hold");

  int32_t refs[2];
  for (int32_t& ref : refs) {
    if (!in.Expect(kMemberReference, "a member is not a reference to an array") || !in.Int32(ref)) return fail("");
  }
  // Arrays are told apart by id alone, so a shared id would leave one member without its data.
  if (refs[0] == refs[1] || refs[0] == objectId || refs[1] == objectId || refs[0] == libraryId || refs[1] == libraryId) {
    return fail("the member references are not distinct objects");
  }

  SaveData data;
  bool seen[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    int32_t id;
    std::vector<int32_t> values;
    if (!in.Expect(kArraySinglePrimitive, "a referenced array is missing") || !ReadArray(in, id, values)) return fail("");
    // With references 3 and 4, an array with id 4 is member 1, the costs, even if it comes first
    // in the stream.
    const int member = id == refs[0] ? 0 : (id == refs[1] ? 1 : -1);
    // Two arrays are read and a repeat is refused, so both members are filled once the loop ends.
    if (member < 0 || seen[member]) return fail("an array is not the one a member refers to");
    seen[member] = true;
    (member == 0 ? data.playerResourcesCounts : data.islandsResourcesCosts) = std::move(values);
  }
  if (!in.Expect(kMessageEnd, "the object does not end where it should")) return fail("");
  if (in.Left() != 0) return fail("bytes follow the end of the object");
  return data;
}

}  // namespace critlets
