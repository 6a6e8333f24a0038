# Installs the gorm of BUILD_DIR under a temporary DESTDIR and prefix, checks
# that every installed file landed under the DESTDIR, then configures and
# builds the project CONSUMER_DIR, which finds the package with
# find_package(gorm), generates a scanner with gorm_add_scanner and another
# with a program linked with gorm::library, and runs both scanners on their
# input. The library program and the installed command then run on the same
# words: they must leave the same files, messages and status. Usage:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DSKELETON_DIR=...
#         -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=... -P install_test.cmake
# SKELETON_DIR is the build's GORM_SKELETON_DIR setting (perhaps empty).
cmake_minimum_required(VERSION 3.16)

foreach(variable IN ITEMS BUILD_DIR WORK_DIR CONSUMER_DIR SKELETON_DIR GENERATOR C_COMPILER
                          CXX_COMPILER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_test.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
endfunction()

set(destdir "${WORK_DIR}/root")
# A prefix that exists nowhere on the machine: only the DESTDIR holds it.
set(prefix "/gorm-package-test/usr")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run_step("install" "${CMAKE_COMMAND}" -E env "DESTDIR=${destdir}"
         "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# Every file of the install run exists under the DESTDIR; the package files,
# the man page and the skeletons are among them.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" installed)
foreach(path IN LISTS installed)
  if(NOT EXISTS "${destdir}${path}")
    message(FATAL_ERROR "installed file ${path} is not under the DESTDIR ${destdir}")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/GormSkeletonDir.cmake")
gorm_skeleton_directory("${SKELETON_DIR}" "${prefix}" skeleton_dir)
foreach(wanted IN ITEMS "${prefix}/bin/gorm" "${prefix}/share/man/man1/gorm.1"
                        "${prefix}/lib/libgorm.a" "${prefix}/include/gorm/gorm.h"
                        "${prefix}/lib/cmake/gorm/gormConfig.cmake"
                        "${prefix}/lib/cmake/gorm/gormConfigVersion.cmake"
                        "${prefix}/lib/cmake/gorm/gormTargets.cmake"
                        "${skeleton_dir}/gormskel.cc" "${skeleton_dir}/gormskel.h")
  if(NOT wanted IN_LIST installed)
    message(FATAL_ERROR "${wanted} was not installed; installed: ${installed}")
  endif()
endforeach()

set(consumer "${WORK_DIR}/consumer")
run_step("configuring the consumer" "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer}"
         -G "${GENERATOR}" "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
         "-DCMAKE_PREFIX_PATH=${destdir}${prefix}")
run_step("building the consumer" "${CMAKE_COMMAND}" --build "${consumer}")

# The scanner was made from the installed skeleton (its #line directives
# name the skeleton file), not from one elsewhere on the machine.
get_filename_component(installed_skeleton "${destdir}${skeleton_dir}/gormskel.cc" ABSOLUTE)
file(READ "${consumer}/scanner/digits.c" scanner)
string(FIND "${scanner}" "#line 1 \"${installed_skeleton}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the scanner was not made from the installed skeleton ${installed_skeleton}")
endif()

file(READ "${CONSUMER_DIR}/expected.txt" expected)
foreach(program IN ITEMS digits digits_from_library)
  execute_process(COMMAND "${consumer}/${program}" INPUT_FILE "${CONSUMER_DIR}/input.txt"
                  OUTPUT_VARIABLE actual RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR NOT actual STREQUAL expected)
    message(FATAL_ERROR "consumer scanner ${program}: status ${status}\n"
                        "--- expected\n${expected}--- actual\n${actual}")
  endif()
endforeach()

# Runs the installed gorm and the consumer's library program on the same
# words, each in a directory of its own (the words name files relative to
# it), and fails unless both give the same status, standard output, messages
# (each prefixed by its own program's path) and files.
function(compare_with_command what)
  foreach(side IN ITEMS command library)
    if(side STREQUAL "command")
      set(program "${destdir}${prefix}/bin/gorm")
    else()
      set(program "${consumer}/generate")
    endif()
    set(dir "${WORK_DIR}/compare/${what}/${side}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(COMMAND "${program}" ${ARGN} WORKING_DIRECTORY "${dir}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REPLACE "${program}:" "<program>:" err "${err}")
    set(result "status ${status}\n--- standard output\n${out}--- messages\n${err}")
    file(GLOB files RELATIVE "${dir}" "${dir}/*")
    list(SORT files)
    foreach(file IN LISTS files)
      file(SHA256 "${dir}/${file}" digest)
      string(APPEND result "--- file ${file}: ${digest}\n")
    endforeach()
    set(${side}_result "${result}")
  endforeach()
  if(NOT command_result STREQUAL library_result)
    message(FATAL_ERROR "${what}: the library program and the gorm command differ\n"
                        "=== gorm\n${command_result}=== library\n${library_result}")
  endif()
endfunction()

set(skeletons "-S${destdir}${skeleton_dir}/gormskel.cc" "-H${destdir}${skeleton_dir}/gormskel.h")
compare_with_command(scanner_and_header -Cf -odigits.c -hdigits.h ${skeletons}
                     "${CONSUMER_DIR}/digits.l")
compare_with_command(to_standard_output -t -L ${skeletons} "${CONSUMER_DIR}/digits.l")
compare_with_command(user_error -f -I ${skeletons} "${CONSUMER_DIR}/digits.l")
file(REMOVE_RECURSE "${WORK_DIR}")
