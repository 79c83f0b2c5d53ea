# Cross-builds the reader stub for Linux on arm64 with Debian's
# aarch64-linux-gnu compilers. The C library and the C++ runtime come with
# the compilers; terminfo comes from READER_SYSROOT, the target's ncurses
# packages unpacked by scripts/make-sysroot.sh. Only the stub is made in
# such a build (see the top CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_OBJCOPY aarch64-linux-gnu-objcopy CACHE FILEPATH "")

# The checks CMake compiles read this file again and need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES READER_SYSROOT)
if(NOT READER_SYSROOT)
  set(READER_SYSROOT "${CMAKE_BINARY_DIR}/../sysroot")
endif()
get_filename_component(READER_SYSROOT "${READER_SYSROOT}" ABSOLUTE)

# Libraries and headers are looked for in the sysroot and the cross
# compilers' own tree only, programs on the host.
set(CMAKE_FIND_ROOT_PATH "${READER_SYSROOT}" /usr/aarch64-linux-gnu)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files and puts the sysroot in front of
# their paths. Their headers lie in the sysroot's /usr/include, which the
# .pc files leave out as the standard place: it is named for every target.
set(ENV{PKG_CONFIG_LIBDIR}
    "${READER_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${READER_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${READER_SYSROOT}")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${READER_SYSROOT}/usr/include")
