#!/usr/bin/env bash
# Chaos run of the daemon link against zpcld-sim on loopback: 1,000 dropped
# connections with faults between them (see tools/link-chaos/link_chaos.cpp).
# Bounded: at most five minutes of cycles. Exit status 0 when every check held.
#   scripts/chaos.sh [cycles] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-1000}
seed=${2:-1}

bash scripts/install-deps.sh >/dev/null
cmake --preset native >/dev/null
cmake --build build/native -j 2 --target link-chaos zpcld-sim

mkdir -p build/bench
scenario=build/bench/catalogue-500.json
[ -f "$scenario" ] || python3 benchmarks/generate_scenario.py --filesets 500 --output "$scenario"

QT_QPA_PLATFORM=offscreen timeout 600 build/native/tools/link-chaos/link-chaos \
  --sim build/native/tools/zpcld-sim/zpcld-sim --scenario "$scenario" \
  --cycles "$cycles" --seed "$seed" --time-limit 300
