#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ (or $BUILD_DIR) and runs each for a while, all
# at once, one process each.
#
#   bash tools/fuzz.sh                 # every target for 30 s
#   bash tools/fuzz.sh 1800            # every target for 30 minutes
#   bash tools/fuzz.sh 600 level wav   # only these, for 10 minutes
#
# The target "assets" is the asset tool's own fuzzer (tools/fuzz_assets.py).
# Each target starts from its seed corpus in fuzz/<target>/corpus/ and keeps
# what it learns in <build dir>/fuzz-corpus/<target>/, so a later run goes
# on from there. A finding (crash, leak, sanitizer report, time-out) lands in
# <build dir>/fuzz-findings/<target>/ and makes the script fail; a slow-unit-*
# file there only notes an input that took long. Per-target output is in
# <build dir>/fuzz-logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build_dir=$(realpath -m "${BUILD_DIR:-build-fuzz}")
root=$PWD

HV_FUZZ_SETUP=1 bash tools/setup.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DHV_FUZZ=ON -DHV_TESTS=OFF -DHV_BENCH=OFF \
  >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    name=$(basename "$dir")
    [ -f "fuzz/$name/${name}_fuzzer.cpp" ] && targets+=("$name")
  done
  targets+=(assets)
fi

# The level and prefab targets' dictionaries name every key the readers
# know, and their seeds include every stored number at each edge value.
generated="$build_dir/fuzz-generated"
python3 tools/fuzz_dict.py "$generated"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HV_HEADLESS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for name in "${targets[@]}"; do
  corpus="$build_dir/fuzz-corpus/$name"
  findings="$build_dir/fuzz-findings/$name"
  mkdir -p "$corpus" "$findings" "$build_dir/fuzz-logs"
  # The asset tool is Python: its own fuzzer writes random descriptions
  # (the shipped ones mutated with edge values, or made from its keys).
  if [ "$name" = assets ]; then
    nice python3 tools/fuzz_assets.py --seconds "$seconds" --findings "$findings" \
      >"$build_dir/fuzz-logs/$name.log" 2>&1 &
    pids+=($!)
    continue
  fi
  # Standard output is closed: the readers' log lines would drown the report.
  # A hang is a minute on one input: a picture of a few hundred pixels a side
  # takes seconds to decode and upload in the sanitized software GL when the
  # machine is busy, and must not count as one.
  dict="$root/fuzz/$name/$name.dict"
  seeds=()
  if [ -f "$generated/dicts/$name.dict" ]; then
    dict="$generated/dicts/$name.dict"
    seeds=("$generated/seeds/$name")
  fi
  nice "$build_dir/fuzz/${name}_fuzzer" "$corpus" "$root/fuzz/$name/corpus" "${seeds[@]}" \
    -dict="$dict" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=65536 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build_dir/fuzz-logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    result=ok
  else
    result="FINDING (see $build_dir/fuzz-findings/$name/ and $build_dir/fuzz-logs/$name.log)"
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*\|^assets: [0-9]* documents' "$build_dir/fuzz-logs/$name.log" |
    tail -1 | grep -o '[0-9][0-9]*' | tail -1 || true)
  corpus_size=$(find "$build_dir/fuzz-corpus/$name" -type f | wc -l)
  printf '%-18s %s, %s runs, %s inputs in the grown corpus\n' "$name" "$result" "${runs:-?}" "$corpus_size"
done
exit $failed
