#!/usr/bin/env bash
# Installs the build dependencies of gorm with apt-get when any is missing:
# cmake, ninja, the C and C++ compilers (gcc and clang), bison, GoogleTest,
# ICU (the Unicode data of UTF-8 scanners) and clang's fuzzing runtime.
set -euo pipefail

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v gcc >/dev/null || missing+=(gcc)
command -v g++ >/dev/null || missing+=(g++)
command -v clang >/dev/null || missing+=(clang)
command -v bison >/dev/null || missing+=(bison)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/unicode/uniset.h ] || missing+=(libicu-dev)
# The fuzzing engine of the fuzz targets comes with clang's runtime libraries.
if ! command -v clang >/dev/null ||
   [ ! -f "$(clang --print-runtime-dir)/libclang_rt.fuzzer-$(uname -m).a" ]; then
  missing+=(libclang-rt-dev)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
