# glm for the web build (find_package(glm CONFIG) with glm_DIR here): Debian's headers.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SKYLANES_WEB_HEADERS}")
endif()
