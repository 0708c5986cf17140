function(skylanes_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # g++ 12 reports impossible overlaps in inlined std::string concatenation at -O3
  # (GCC bug 105329); the diagnostic is wrong there, so it would only break release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(SKYLANES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
