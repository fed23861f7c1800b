# libjpeg-turbo for the Windows build, compiled at configure time from Debian's source package
# (fetched with apt-get source, which needs deb-src entries: scripts/install-deps.sh adds them).
# The package, its build and the result stay in the build tree; later configures reuse them.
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

if(NOT EXISTS ${QUARN_JPEG_PREFIX}/lib/libjpeg.a)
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
  file(REMOVE_RECURSE ${source} ${build})
  quarn_run_jpeg_step("unpacking ${package}" dpkg-source --no-check -x ${package} ${source})

  # No SIMD: it would need nasm, and the launcher's pictures are small. C++ exceptions thrown
  # from the error manager unwind through libjpeg's frames, which therefore need unwind tables.
  get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  quarn_run_jpeg_step("configuring"
    ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${CMAKE_GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_INSTALL_PREFIX=${QUARN_JPEG_PREFIX}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-fexceptions
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG7=OFF
    -DWITH_JPEG8=OFF)
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  quarn_run_jpeg_step("building" ${CMAKE_COMMAND} --build ${build} --target jpeg-static -j ${jobs})

  file(MAKE_DIRECTORY ${QUARN_JPEG_PREFIX}/include ${QUARN_JPEG_PREFIX}/lib)
  file(COPY ${source}/jpeglib.h ${source}/jmorecfg.h ${source}/jerror.h ${build}/jconfig.h
       DESTINATION ${QUARN_JPEG_PREFIX}/include)
  file(COPY_FILE ${build}/libjpeg.a ${QUARN_JPEG_PREFIX}/lib/libjpeg.a)
endif()

# Searched before the cross compiler's own folders.
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUARN_JPEG_PREFIX})
