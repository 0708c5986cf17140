function(skylanes_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  # g++ 12 reports impossible overlaps in inlined std::string concatenation at -O3
  # (GCC bug 105329); the diagnostic is wrong there, so it would only break release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # clang's -Wconversion also takes in sign conversions, which g++'s leaves out in C++;
  # both compilers check the same set.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  if(SKYLANES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
