# Included by the top-level CMakeLists.txt when emscripten builds (packaging/web/build.sh): the
# show's code for WebAssembly, the headless runner for node, and the page's player.
# The libraries come from the prefix that deps.sh fills (CMAKE_PREFIX_PATH, EM_PKG_CONFIG_PATH).
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)

# CLI11 is header-only: the host's headers, copied apart so that no other host header is seen
# by the WebAssembly compiler, behind a package of our own that find_package(CLI11) takes.
find_path(CLI11_HOST_INCLUDE CLI/CLI.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${CLI11_HOST_INCLUDE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
file(WRITE ${CMAKE_BINARY_DIR}/cli11-package/CLI11Config.cmake
     "if(NOT TARGET CLI11::CLI11)\n"
     "  add_library(CLI11::CLI11 INTERFACE IMPORTED)\n"
     "  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)\n"
     "endif()\n")
set(CLI11_DIR ${CMAKE_BINARY_DIR}/cli11-package CACHE PATH "" FORCE)
find_package(CLI11 CONFIG REQUIRED)
set(GIFT_VIDEO OFF CACHE BOOL "No video export in the web build" FORCE)

# WebAssembly SIMD for our own code: the drawing loops have 128-bit forms for it (every browser
# of the last years and node run it). Every target of ours links giftcommon.
target_compile_options(giftcommon INTERFACE -msimd128)

add_subdirectory(platform)
add_subdirectory(greeting)
add_subdirectory(farewell)
add_subdirectory(show)
add_subdirectory(tools/safety)
add_subdirectory(tools/render)
# Node reads and writes the host's files straight through (the current folder is the show's).
target_link_options(giftshow-render PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sENVIRONMENT=node)
# The author's kit for the studio page, when build.sh found its libraries (deps.sh kit).
option(GIFT_WEB_KIT "Build the author's kit for the studio page" OFF)
if(GIFT_WEB_KIT)
  find_package(ZLIB REQUIRED)
  find_package(Freetype REQUIRED)
  set(GIFT_HEIF OFF CACHE BOOL "" FORCE)
  set(GIFT_WEBP OFF CACHE BOOL "" FORCE)
  add_subdirectory(tools/modules)
  add_subdirectory(tools/check)
  add_subdirectory(tools/content)
  add_subdirectory(tools/pack)
  # Their commands are the native build's; the kit's module holds what the studio needs of them.
  set_target_properties(giftshow-check giftshow-pack PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
add_subdirectory(packaging/web)
