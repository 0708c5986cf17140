# nlohmann-json for the web build (find_package with nlohmann_json_DIR here): Debian's headers.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SKYLANES_WEB_HEADERS}")
endif()
