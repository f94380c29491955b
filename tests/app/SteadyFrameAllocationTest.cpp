// A steady busy frame allocates nothing: counted with a replaced global operator new around a few
// hundred frames of the busy field, after a warm-up in which every kept buffer reaches its size.
#include <execinfo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "app/scenarios/BusyField.h"

namespace {

constexpr int kFramesPerSite = 12;  // return addresses kept per allocation
constexpr int kSitesKept = 4;       // allocations whose place is kept

struct Site {
  std::array<void*, kFramesPerSite> frames{};
  int depth = 0;
  std::size_t bytes = 0;
};

// Only this thread's allocations count: the settings store checkpoints on a thread of its own.
thread_local bool counting = false;
long allocations = 0;
std::array<Site, kSitesKept> sites;

void* Allocate(std::size_t n, std::size_t alignment) {
  if (counting) {
    counting = false;  // backtrace may allocate the first time it runs
    if (allocations < kSitesKept) {
      Site& site = sites[static_cast<std::size_t>(allocations)];
      site.depth = backtrace(site.frames.data(), kFramesPerSite);
      site.bytes = n;
    }
    ++allocations;
    counting = true;
  }
  if (n == 0) n = 1;
  void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment)
                                                  : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}

std::string Where() {
  std::ostringstream out;
  for (long i = 0; i < std::min<long>(allocations, kSitesKept); ++i) {
    const Site& site = sites[static_cast<std::size_t>(i)];
    out << "allocation " << i + 1 << " (" << site.bytes << " bytes):\n";
    char** names = backtrace_symbols(site.frames.data(), site.depth);
    for (int f = 1; f < site.depth && names; ++f) out << "    " << names[f] << '\n';
    std::free(names);
  }
  return out.str();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
// The nothrow forms too (the standard library's temporary buffers use them): every delete below frees
// what these allocate, and a sanitizer checks that each new meets its own delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, static_cast<std::size_t>(a));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& tag) noexcept { return operator new(n, a, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(SteadyFrameAllocation, ABusyFieldFrameAllocatesNothing) {
  app::BusyField field(CRITLETS_SOURCE_DIR "/content", "allocation-test");
  field.StartFight();
  field.PayZone();
  field.Bursts();
  // Warm-up: every list, grid and buffer the frame keeps grows to its size here.
  for (int i = 0; i < 24; ++i) {
    field.Steps(10);
    field.KeepZoneOpen();
  }
  ASSERT_GT(app::BusyField::Attacking(), 0) << "the fight must be on while frames are counted";
  ASSERT_TRUE(field.ZoneBeingPaid());

  constexpr int kFrames = 300;
  allocations = 0;
  counting = true;
  for (int i = 0; i < kFrames / 10; ++i) {
    field.Steps(10);
    field.KeepZoneOpen();  // an assignment: allocates nothing
  }
  counting = false;
  EXPECT_TRUE(field.ZoneBeingPaid());
  EXPECT_EQ(allocations, 0) << allocations << " heap allocations in " << kFrames
                            << " steady busy frames. A steady frame reuses what earlier frames allocated: look for "
                               "a vector, string or std::function made afresh each frame near these places\n"
                            << Where();
}

}  // namespace
