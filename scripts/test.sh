#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the threaded tests with ThreadSanitizer and runs them, then fuzzes the scene
# loader for a minute (libFuzzer, starting from tests/fuzz/corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target scene_loader_fuzz
# libFuzzer adds what it finds to its first folder; keep the checked-in corpus as it is.
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
cp tests/fuzz/corpus/* "$fuzz_work"/
build/fuzz/tests/fuzz/scene_loader_fuzz "$fuzz_work" -max_total_time="${SHAADI_FUZZ_SECONDS:-60}" \
  -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/
