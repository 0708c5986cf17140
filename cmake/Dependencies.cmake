# Every third-party library the project uses, found once here; each layer links the ones it
# uses itself (src/CMakeLists.txt), PRIVATE unless its headers show them.
if(SKYLANES_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SKYLANES_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
if(NOT SKYLANES_NATIVE)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS i18n uc data)
find_package(CLI11 CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
# Only the reference record server serves HTTPS itself (and its tests use httplib's client);
# it keeps records in SQLite or PostgreSQL and gzips its web site.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(PostgreSQL REQUIRED)
find_package(ZLIB REQUIRED)
# The desktop renderer: GL through epoxy; stb's PNG writer and reader from Debian's libstb,
# whose headers are used without any STB_*_IMPLEMENTATION define. Its TrueType rasterizer is
# compiled by the font rasterizer itself, to hand it the rasterizer's own scratch memory.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(skylanes_stb INTERFACE)
target_link_libraries(skylanes_stb INTERFACE ${STB_LIBRARY})
target_include_directories(skylanes_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
