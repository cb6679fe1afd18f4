#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) in their own folder and runs each for a fixed number of runs
# from its seed corpus in tests/fuzz/corpus, after replaying its regressions.
#   scripts/fuzz.sh [RUNS] [TARGET...]     RUNS defaults to 20000
# New inputs go to a temporary folder, never into the sources. A crash stops
# the script with libFuzzer's report; the crashing input is left as
# crash-* in the build folder, to be added under tests/fuzz/regressions/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(save preferences scene tables wav ogg input_script); fi
dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-4}
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DSIDESTUNT_FUZZ=ON -DSIDESTUNT_WERROR=OFF >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$dir" --parallel "$jobs" --target "${names[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/$t
  regressions=tests/fuzz/regressions/$t
  max_len=65536
  if [ -d "$regressions" ]; then
    "$dir/tests/fuzz/fuzz_$t" -runs=0 "$regressions"/* 2>"$work/$t.log" || { cat "$work/$t.log"; exit 1; }
  fi
  mkdir -p "$work/$t"
  start=$(date +%s)
  if ! (cd "$dir" && "tests/fuzz/fuzz_$t" -runs="$runs" -max_len=$max_len -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$t" "../$seeds") >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    echo "fuzz_$t: failed"
    exit 1
  fi
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$t: $done_runs runs, no crash ($(( $(date +%s) - start )) s)"
done
