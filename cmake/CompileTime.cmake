# Compile time on two cores: the standard library, glm and (for tests) GoogleTest are parsed once per
# target instead of once per file, and the test programs compile their files in batches, since a
# test file is mostly the headers of the game it includes.
option(CRITLETS_PCH "Precompile the common headers" ON)
option(CRITLETS_BATCH_TESTS "Compile the test programs' files in batches" ON)

function(critlets_precompile target header)
  if(CRITLETS_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
  endif()
endfunction()

# Files of one batch share a translation unit: names in their anonymous namespaces must differ.
function(critlets_batch_sources target)
  if(CRITLETS_BATCH_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
