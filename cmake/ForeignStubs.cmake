# Bare readers for other machines than the host, each cross-built by this
# same project, in a build folder of its own under this one, with its
# toolchain from cmake/toolchains/ and terminfo from a sysroot that
# scripts/make-sysroot.sh made:
#
#   <build>/<machine>/sysroot/   the target's ncurses packages, unpacked
#   <build>/<machine>/stub/      the cross build (only its reader target)
#   <build>/bin/<machine>/reader the stub, where the binder beside it looks
#
# READER_FOREIGN_STUBS is "auto" (every machine whose cross compiler and
# sysroot are there), "none", or a list of machines, each then required.
include(ExternalProject)
include(GNUInstallDirs)

set(READER_FOREIGN_STUBS auto CACHE STRING
    "Reader stubs cross-built for other machines: auto, none or a list (linux-arm64 windows-x86_64)")
set(READER_FOREIGN_STUB_JOBS 4 CACHE STRING "Parallel jobs of each cross build")

# What each machine's cross build needs: its toolchain, its compiler, and a
# file of the sysroot that shows it is complete.
set(foreign_linux-arm64_toolchain aarch64-linux-gnu.cmake)
set(foreign_linux-arm64_compiler aarch64-linux-gnu-g++)
set(foreign_linux-arm64_sysroot_file usr/lib/aarch64-linux-gnu/libtinfo.a)
# The Windows stub needs no sysroot: mingw-w64 brings its own libraries.
set(foreign_windows-x86_64_toolchain x86_64-w64-mingw32.cmake)
set(foreign_windows-x86_64_compiler x86_64-w64-mingw32-g++-posix)
set(foreign_windows-x86_64_program reader.exe)

# The machine the build is for itself, as the binder names it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(READER_HOST_MACHINE linux-arm64)
else()
  set(READER_HOST_MACHINE linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# Every machine a stub can be cross-built for; the binder knows these and
# its own.
set(READER_CROSS_MACHINES linux-arm64 windows-x86_64)
set(READER_FOREIGN_MACHINES "")
if(NOT READER_SANITIZE AND NOT READER_FUZZ AND NOT READER_FOREIGN_STUBS STREQUAL "none")
  set(wanted ${READER_FOREIGN_STUBS})
  if(READER_FOREIGN_STUBS STREQUAL "auto")
    set(wanted ${READER_CROSS_MACHINES})
  endif()
  foreach(machine ${wanted})
    if(NOT DEFINED foreign_${machine}_toolchain)
      message(FATAL_ERROR "READER_FOREIGN_STUBS: no toolchain is known for ${machine}")
    endif()
    if(machine STREQUAL READER_HOST_MACHINE)
      continue()  # the host's own machine: its stub is the reader itself
    endif()
    find_program(foreign_${machine}_found ${foreign_${machine}_compiler})
    set(sysroot ${CMAKE_BINARY_DIR}/${machine}/sysroot)
    set(sysroot_complete TRUE)
    if(DEFINED foreign_${machine}_sysroot_file
       AND NOT EXISTS ${sysroot}/${foreign_${machine}_sysroot_file})
      set(sysroot_complete FALSE)
    endif()
    if(foreign_${machine}_found AND sysroot_complete)
      list(APPEND READER_FOREIGN_MACHINES ${machine})
    elseif(NOT READER_FOREIGN_STUBS STREQUAL "auto")
      message(FATAL_ERROR "READER_FOREIGN_STUBS: ${machine} needs ${foreign_${machine}_compiler} "
                          "and its sysroot: scripts/make-sysroot.sh ${machine} ${sysroot}")
    endif()
  endforeach()
endif()
message(STATUS "Reader stubs for other machines: ${READER_FOREIGN_MACHINES}")

foreach(machine ${READER_FOREIGN_MACHINES})
  set(folder ${CMAKE_BINARY_DIR}/${machine})
  set(program reader)
  if(DEFINED foreign_${machine}_program)
    set(program ${foreign_${machine}_program})
  endif()
  set(stub ${CMAKE_BINARY_DIR}/bin/${machine}/${program})
  # Always run: the cross build's own rules then decide what to rebuild.
  ExternalProject_Add(
    stub-${machine}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${folder}/stub
    PREFIX ${folder}/external
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${foreign_${machine}_toolchain}
               -DREADER_SYSROOT=${folder}/sysroot -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DREADER_WERROR=${READER_WERROR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target reader -j ${READER_FOREIGN_STUB_JOBS}
    INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/${machine}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/bin/${program} ${stub}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${stub})
  install(PROGRAMS ${stub} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/bound-reader/${machine})

  # The guide bound for the machine, for the tests that run its books there
  # and to try by hand; named as the binder names it (.exe for Windows).
  get_filename_component(extension ${program} LAST_EXT)
  set(guide ${CMAKE_BINARY_DIR}/guide-${machine}${extension})
  add_custom_command(
    OUTPUT ${guide}
    COMMAND $<TARGET_FILE:binder> ${PROJECT_SOURCE_DIR}/manuscripts/guide.md -o ${guide} --for
            ${machine}
    DEPENDS binder stub-${machine} ${stub} ${PROJECT_SOURCE_DIR}/manuscripts/guide.md
    COMMENT "Binding manuscripts/guide.md into guide-${machine}${extension}"
    VERBATIM)
  add_custom_target(bound_guide_${machine} ALL DEPENDS ${guide})
endforeach()
