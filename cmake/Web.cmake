# The browser build (emscripten): the engine, the game and the scene from the same sources as
# the desktop, with the backends of src/platform/web/ and the page of web/, written as a
# static site to SKYLANES_SITE_DIR.
set(SKYLANES_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web build writes the site")
set(SKYLANES_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The font the site ships (DejaVu Sans covers the Persian digits)")

# Header-only libraries from Debian, seen through a folder of their own so that the rest of
# /usr/include (glibc's headers) never shadows emscripten's.
set(web_headers "${CMAKE_BINARY_DIR}/debian_headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(header nlohmann glm stb/stb_truetype.h)
  get_filename_component(name "${header}" NAME)
  file(CREATE_LINK "/usr/include/${header}" "${web_headers}/${name}" SYMBOLIC)
endforeach()

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS src/*.cpp)
# The desktop's backends and front ends stay out; their places are taken by src/platform/web/
# and src/app/web/.
list(FILTER web_sources EXCLUDE REGEX
  "/src/platform/(sqlite|curl|icu)/|/src/platform/device_id\\.cpp$|/src/platform/sdl_gl/(sdl_|png_writer)|/src/app/(main|desktop_|headless_runner|session|data_dir|options|window_options)")

add_executable(skylanes_web ${web_sources})
set_target_properties(skylanes_web PROPERTIES OUTPUT_NAME skylanes SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${SKYLANES_SITE_DIR}")
target_include_directories(skylanes_web PRIVATE src)
# The C++20 library parts that emscripten's libc++ keeps elsewhere or lacks.
target_include_directories(skylanes_web SYSTEM PRIVATE src/platform/web/std "${web_headers}")
skylanes_warnings(skylanes_web)
# The engine catches a component's failure at its boundary, so exceptions must be caught.
target_compile_options(skylanes_web PRIVATE -fexceptions
  # The coroutine names of src/platform/web/std/coroutine.
  -Wno-deprecated-experimental-coroutine)
target_link_options(skylanes_web PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_skylanes_state,_skylanes_locate,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,FS_createDataFile,addRunDependency,removeRunDependency
  -sEXIT_RUNTIME=0
  -lhtml5.js
  --closure=0)

# The page and what it serves beside the program.
set(web_page_files index.html skylanes.css page.js service_worker.js manifest.webmanifest
    icon-192.png icon-512.png)
foreach(file ${web_page_files})
  configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${SKYLANES_SITE_DIR}/${file}" COPYONLY)
endforeach()
configure_file("${SKYLANES_FONT}" "${SKYLANES_SITE_DIR}/DejaVuSans.ttf" COPYONLY)
