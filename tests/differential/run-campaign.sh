#!/usr/bin/env bash
# A long differential campaign: COUNT random rule sets (default 2000) from
# seed FIRST (default 100001, past the seeds CI runs), on every core, with an
# optimised build of gorm in build-campaign/. Further arguments go to the
# tester (for instance --cflag -fsanitize=address,undefined to run the
# scanners under the sanitizers). See docs/verification.md.
#   tests/differential/run-campaign.sh [COUNT [FIRST [tester options...]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-2000}
first=${2:-100001}
shift $(( $# < 2 ? $# : 2 ))
bash "$root/cmake/install-deps.sh"
build="$root/build-campaign"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" gorm gorm_difftest
exec "$build/tests/gorm_difftest" --seeds "$first:$count" --jobs "$(nproc)" "$@"
