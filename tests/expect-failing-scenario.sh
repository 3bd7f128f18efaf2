#!/usr/bin/env bash
# A scenario that fails on purpose must exit 1 and say where it failed.
runner="$1"; script="$2"; shift 2
out=$("$runner" --script "$script" "$@" 2>&1); status=$?
echo "$out"
if [ "$status" -ne 1 ]; then echo "expected exit status 1, got $status"; exit 1; fi
if ! grep -q '^FAIL line [0-9]*: ' <<<"$out"; then echo "expected a FAIL line"; exit 1; fi
if ! grep -Eq '^[0-9]+ passed, [1-9][0-9]* failed$' <<<"$out"; then echo "expected a failed count"; exit 1; fi
