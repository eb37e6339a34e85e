# Toolchain for 64-bit Windows with Debian's MinGW-w64 (posix threads). The libraries are the static
# ones packaging/windows/build.sh builds into GIFT_WINDOWS_DEPS; programs run under Wine for tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GIFT_WINDOWS_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GIFT_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GIFT_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${GIFT_WINDOWS_HOST}-windres)
set(CMAKE_AR ${GIFT_WINDOWS_HOST}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${GIFT_WINDOWS_HOST}-gcc-ranlib-posix CACHE FILEPATH "")

# Try-compiles see the same dependency folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GIFT_WINDOWS_DEPS)
if(GIFT_WINDOWS_DEPS)
  set(CMAKE_FIND_ROOT_PATH ${GIFT_WINDOWS_DEPS} /usr/${GIFT_WINDOWS_HOST})
  list(APPEND CMAKE_PREFIX_PATH ${GIFT_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${GIFT_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every library is static: ask pkg-config for the private dependencies too.
set(PKG_CONFIG_ARGN --static)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Windows keeps the stack 16-byte aligned and GCC does not realign it for 32- and 64-byte vector
# spills: the assembler turns aligned vector moves into unaligned ones, so the AVX2 and AVX-512
# paths chosen at run time cannot fault on a spill.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# Programs carry their C and C++ runtimes and threads: nothing to install beside the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs, and the content tool the build runs, go through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wineprefix)
