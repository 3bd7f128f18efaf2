#!/usr/bin/env bash
# A script that is not a regular file of at most 1 MB is refused before anything runs: exit
# status 2 and "error: cannot read script FILE: <reason>". A FIFO must not be waited on, so
# each run has a time limit that only a hang reaches.
runner="$1"; shift; options=("$@")
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo.scn"
head -c 1048577 /dev/zero | tr '\0' '#' > "$dir/huge.scn"
failed=0
check() {
  local script="$1" reason="$2" out status
  out=$(timeout 60 "$runner" --script "$script" "${options[@]}" 2>&1); status=$?
  if [ "$status" -ne 2 ] || ! grep -qxF "error: cannot read script $script: $reason" <<<"$out"; then
    echo "$script: expected exit status 2 and \"error: cannot read script $script: $reason\", got $status:"
    echo "$out"
    failed=1
  fi
}
check "$dir" "is a directory"
check "$dir/fifo.scn" "is not a regular file"
check /dev/null "is not a regular file"
check "$dir/huge.scn" "is larger than 1 MB (1048576 bytes)"
check "$dir/missing.scn" "cannot be read: No such file or directory"
exit $failed
