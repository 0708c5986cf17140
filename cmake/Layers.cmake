# The code is built in layers (docs/DEVELOPING.md): the engine, one backend per folder of
# src/platform/, the game, the app. Each layer is a static library whose headers only the
# targets that link it can reach: they are linked into an include root of the layer's own in
# the build tree, and that root, not src/, is the include path. So an include across the
# layers (the game including a backend, the engine including the game) is "No such file".
#
#   skylanes_layer(TARGET FOLDER...)   FOLDER: relative to src/, its files only (not below);
#                                      a main.cpp is the program on top, not the layer's
function(skylanes_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    list(FILTER folder_sources EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND sources ${folder_sources})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  skylanes_warnings(${target})
endfunction()
