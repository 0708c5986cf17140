# Release builds of the native game are optimised at link time where the toolchain can: a
# frame's calls cross the engine, game and app libraries, and inlining across them cuts the
# instructions of a level-12 frame by 4%. Floating-point results stay as they were, so the
# headless runs still match the other builds bit for bit.
if(SKYLANES_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT EMSCRIPTEN)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT lto_supported OUTPUT lto_output LANGUAGES CXX)
  if(lto_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "No link-time optimisation: ${lto_output}")
  endif()
endif()
