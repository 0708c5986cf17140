# Release builds with g++ are optimised with a profile of the game's own play. The first
# configure of a build folder builds an instrumented copy of the game (in training/), lets it
# play headless games, and keeps what it counted (in profile/); every compile then uses it
# to decide what to inline and which way branches lay out. A frame is branchy, far from its
# data, and spread over many small functions, which is where a profile pays.
#
# The profile is made once per build folder. A file edited since then compiles as it would
# without a profile where its code no longer matches; after large changes a fresh build folder
# makes a fresh profile. Floating-point code is not changed, so the headless runs still match
# the other builds bit for bit.
if(NOT (SKYLANES_PGO AND SKYLANES_NATIVE AND CMAKE_BUILD_TYPE STREQUAL "Release"
        AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT EMSCRIPTEN))
  return()
endif()

set(training_dir "${CMAKE_BINARY_DIR}/training")
set(profile_dir "${CMAKE_BINARY_DIR}/profile")
set(trained_mark "${profile_dir}/trained")

# Both builds name each object's counts by its path below their own folder, so that they
# meet; the rest of the flags says where the counts live.
function(skylanes_profile_flags mode root out)
  set(${out} "-fprofile-${mode} -fprofile-dir=${profile_dir} -fprofile-prefix-path=${root}"
      PARENT_SCOPE)
endfunction()

# Runs a step of the training; a failure stops the configure with what the step printed.
function(skylanes_training_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Profile training: ${what} failed (${result}):\n${output}")
  endif()
endfunction()

if(NOT EXISTS "${trained_mark}")
  message(NOTICE "Profile training: building an instrumented game and playing it (once)")
  file(REMOVE_RECURSE "${profile_dir}" "${training_dir}")
  skylanes_profile_flags(generate "${training_dir}" generate_flags)
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  skylanes_training_step(configure
    ${CMAKE_COMMAND} -S "${CMAKE_SOURCE_DIR}" -B "${training_dir}" -G "${CMAKE_GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${generate_flags} -fprofile-update=single"
    -DCMAKE_EXE_LINKER_FLAGS=-fprofile-generate
    -DSKYLANES_PGO=OFF -DSKYLANES_LTO=OFF -DSKYLANES_BENCHMARKS=OFF -DBUILD_TESTING=OFF)
  skylanes_training_step(build
    ${CMAKE_COMMAND} --build "${training_dir}" --target skylanes -j ${jobs})
  # Whole runs through the levels with the built-in player, and the menus, panels and
  # gestures of the recorded pointer script.
  set(game "${training_dir}/skylanes")
  set(play "${training_dir}/play")
  skylanes_training_step("autoplay"
    ${game} --headless --autoplay --frames 200000 --seed 1
    --data-dir "${play}/autoplay" --log "${play}/autoplay/log")
  skylanes_training_step("pointer script"
    ${game} --headless --input "${CMAKE_SOURCE_DIR}/tests/data/replay_input.txt"
    --frames 36000 --seed 1 --data-dir "${play}/script" --log "${play}/script/log")
  file(TOUCH "${trained_mark}")
endif()

skylanes_profile_flags(use "${CMAKE_BINARY_DIR}" use_flags)
separate_arguments(use_flags)
# What the training never ran (the window, the tests, the tools) is optimised as without a
# profile, and code edited since the training is compiled without one.
add_compile_options(${use_flags} -fprofile-partial-training -fprofile-correction -Wno-missing-profile
                    -Wno-coverage-mismatch)
# The inlining the profile asks for lets g++ 12 see a short string's copy as an overflow at
# the link (GCC bug 105329, as in Warnings.cmake); the diagnostic is wrong there.
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_link_options(-Wno-stringop-overflow)
endif()
