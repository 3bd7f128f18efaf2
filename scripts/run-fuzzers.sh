#!/usr/bin/env bash
# Runs every fuzz target for a short while from its corpus in fuzz/corpus/<target>/.
# Usage: run-fuzzers.sh BUILT_TARGETS_DIR [SECONDS_EACH] [AT_ONCE]
# Each run works on a copy of its corpus, so the repository stays as it is; an input that
# breaks a target is kept in BUILT_TARGETS_DIR/findings/ and named in the output.
set -uo pipefail
bin_dir=$(cd "$1" && pwd)
seconds=${2:-30}
at_once=${3:-2}
src=$(cd "$(dirname "$0")/.." && pwd)/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$bin_dir/findings"
mkdir -p "$findings"

run_one() {
  local target=$1
  local corpus="$work/$target"
  cp -r "$src/corpus/$target" "$corpus"
  local dict=()
  [ -f "$src/$target.dict" ] && dict=(-dict="$src/$target.dict")
  # -timeout: one input taking longer than this is a hang, and a finding like a crash.
  "$bin_dir/fuzz-$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    >"$work/$target.log" 2>&1
}

targets=()
for dir in "$src"/corpus/*/; do targets+=("$(basename "$dir")"); done

declare -A pid_of
failed=()
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  pid_of[$target]=$!
  running=$((running + 1))
  if [ "$running" -ge "$at_once" ]; then wait -n; running=$((running - 1)); fi
done
for target in "${targets[@]}"; do
  if wait "${pid_of[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no fault"
  else
    failed+=("$target")
    echo "fuzz $target: FAULT"
    grep -v '^INFO\|^#[0-9]' "$work/$target.log" | head -60
    ls "$findings"/"$target"-* 2>/dev/null | sed 's/^/  kept: /'
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: ${#failed[@]} target(s) found a fault: ${failed[*]}"; exit 1; }
