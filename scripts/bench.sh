#!/usr/bin/env bash
# Builds and runs the catalogue benchmarks and prints their figures: decode,
# refresh and small change (500 and 5,000 filesets), then start-up and peak
# memory with 5,000 filesets, then saving and loading the catalogue kept for
# the time the daemon is away (on its own worker thread), then the fuzz throughput of the link's decoders
# when the fuzz build exists (scripts/fuzz.sh makes it). Every figure is
# min / median / max over several runs, with its ratio to a reference
# measured in the same run, printed beside its goal: met or missed.
#   scripts/bench.sh [rounds]       (default 9 rounds, 5 start-up runs)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}

bash scripts/install-deps.sh >/dev/null
cmake --preset native >/dev/null
cmake --build build/native -j 2 --target bench_catalogue bench_catalogue_cache minimal_quick_window minimal_controls_window kiosk zpcld-sim

mkdir -p build/bench
for count in 500 5000; do
  scenario=build/bench/catalogue-$count.json
  [ -f "$scenario" ] || python3 benchmarks/generate_scenario.py --filesets "$count" --output "$scenario"
done

export QT_QPA_PLATFORM=offscreen
for count in 500 5000; do
  build/native/benchmarks/catalogue/bench_catalogue build/bench/catalogue-$count.json "$rounds"
  echo
done
python3 benchmarks/startup_memory.py --build build/native --scenario build/bench/catalogue-5000.json --runs 5

echo
build/native/benchmarks/bench_catalogue_cache --benchmark_min_time=0.2

echo
fuzzer=build/fuzz/kiosk/fuzz/fuzz_zpcld_frames
if [ -x "$fuzzer" ] && [ -d build/fuzz/corpus/zpcld_frames ]; then
  rate=$("$fuzzer" -max_total_time=20 -print_final_stats=1 -max_len=65536 build/fuzz/corpus/zpcld_frames 2>&1 \
    | sed -n 's/^stat::average_exec_per_sec: *//p')
  verdict=$([ "${rate:-0}" -ge 3000 ] && echo met || echo missed)
  printf '  %-44s %9s   goal >= 3000  %s\n' "fuzz executions per second (20 s)" "${rate:-?}" "$verdict"
else
  echo "  fuzz throughput: not measured (run scripts/fuzz.sh first to build the fuzzer and its corpus)"
fi
