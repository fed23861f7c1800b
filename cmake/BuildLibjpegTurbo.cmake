# libjpeg-turbo for the Windows build, compiled at configure time from Debian's source package
# (fetched with apt-get source, which needs deb-src entries: scripts/install-deps.sh adds them).
# The package, its build and the result stay in the build tree; later configures reuse them
# while the options below stay the same, and build it again when they change.
# The result is a static library with the version 6 interface, found by find_package(JPEG).

set(QUARN_JPEG_ROOT ${CMAKE_BINARY_DIR}/libjpeg-turbo)
set(QUARN_JPEG_PREFIX ${QUARN_JPEG_ROOT}/install)

function(quarn_run_jpeg_step description)
  message(STATUS "libjpeg-turbo: ${description}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "libjpeg-turbo: ${description} failed:\n${output}")
  endif()
endfunction()

# The SIMD code is nasm's: the library picks the extensions the processor has at run time, so
# the program still runs on any x86. REQUIRE_SIMD turns a missing assembler into an error
# instead of a quietly slower library. C++ exceptions thrown from the error manager unwind
# through libjpeg's frames, which therefore need unwind tables; the assembly routines are
# leaves that call nothing back.
find_program(QUARN_NASM nasm)
if(NOT QUARN_NASM)
  message(FATAL_ERROR "libjpeg-turbo: nasm is needed for its SIMD code (scripts/install-deps.sh)")
endif()
set(QUARN_JPEG_OPTIONS
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-fexceptions
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF
  -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=${QUARN_NASM})
# The options the installed library was built with: a build folder made with others (the
# library without SIMD, before) gets it built again.
set(stamp ${QUARN_JPEG_PREFIX}/options.txt)
set(built_with "")
if(EXISTS ${stamp} AND EXISTS ${QUARN_JPEG_PREFIX}/lib/libjpeg.a)
  file(READ ${stamp} built_with)
endif()

if(NOT built_with STREQUAL "${QUARN_JPEG_OPTIONS}")
  set(download ${QUARN_JPEG_ROOT}/download)
  file(MAKE_DIRECTORY ${download})
  file(GLOB package ${download}/libjpeg-turbo_*.dsc)
  if(NOT package)
    quarn_run_jpeg_step("fetching Debian's source package"
      ${CMAKE_COMMAND} -E chdir ${download} apt-get source --download-only libjpeg-turbo)
    file(GLOB package ${download}/libjpeg-turbo_*.dsc)
  endif()

  # dpkg-source unpacks the upstream tarball and applies Debian's patches, as apt-get source does.
  set(source ${QUARN_JPEG_ROOT}/source)
  set(build ${QUARN_JPEG_ROOT}/build)
  file(REMOVE_RECURSE ${source} ${build} ${QUARN_JPEG_PREFIX})
  quarn_run_jpeg_step("unpacking ${package}" dpkg-source --no-check -x ${package} ${source})

  get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  quarn_run_jpeg_step("configuring"
    ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${CMAKE_GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_INSTALL_PREFIX=${QUARN_JPEG_PREFIX}
    ${QUARN_JPEG_OPTIONS})
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  quarn_run_jpeg_step("building" ${CMAKE_COMMAND} --build ${build} --target jpeg-static -j ${jobs})

  file(MAKE_DIRECTORY ${QUARN_JPEG_PREFIX}/include ${QUARN_JPEG_PREFIX}/lib)
  file(COPY ${source}/jpeglib.h ${source}/jmorecfg.h ${source}/jerror.h ${build}/jconfig.h
       DESTINATION ${QUARN_JPEG_PREFIX}/include)
  file(COPY_FILE ${build}/libjpeg.a ${QUARN_JPEG_PREFIX}/lib/libjpeg.a)
  # Written last: an interrupted build is not taken for a finished one.
  file(WRITE ${stamp} "${QUARN_JPEG_OPTIONS}")
endif()

# Searched before the cross compiler's own folders.
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUARN_JPEG_PREFIX})
