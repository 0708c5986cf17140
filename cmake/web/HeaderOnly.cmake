# The header-only libraries the web build takes from Debian, seen through a folder of their
# own in the build tree: /usr/include itself would put glibc's headers before emscripten's.
set(SKYLANES_WEB_HEADERS "${CMAKE_BINARY_DIR}/debian_headers")
if(NOT EXISTS "${SKYLANES_WEB_HEADERS}/stb_truetype.h")
  file(MAKE_DIRECTORY "${SKYLANES_WEB_HEADERS}")
  foreach(header nlohmann glm stb/stb_truetype.h)
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "/usr/include/${header}" "${SKYLANES_WEB_HEADERS}/${name}" SYMBOLIC)
  endforeach()
endif()
