# Project-wide compile flags applied through one interface target.
add_library(critlets_flags INTERFACE)
target_compile_options(critlets_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wno-sign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# No fused multiply-add: Arm compilers fuse a * b + c by default, x86-64 cannot, and a run must play
# the same on both.
target_compile_options(critlets_flags INTERFACE -ffp-contract=off)
# g++ 12 warns falsely on "literal" + std::string once optimised (a known compiler bug).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(critlets_flags INTERFACE -Wno-restrict)
endif()
if(CRITLETS_WERROR)
  target_compile_options(critlets_flags INTERFACE -Werror)
endif()
target_include_directories(critlets_flags INTERFACE ${PROJECT_SOURCE_DIR})
if(CRITLETS_FUZZERS)
  # Coverage for libFuzzer in every library; the fuzz targets link its driver.
  target_compile_options(critlets_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(CRITLETS_SANITIZE)
  target_compile_options(critlets_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(critlets_flags INTERFACE -fsanitize=address,undefined)
endif()
