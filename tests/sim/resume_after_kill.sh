#!/usr/bin/env bash
# A simulator run killed with SIGKILL in the middle of a round is resumed by a run with --resume.
set -u
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

saikai() { grep -A1 '<key>saikai</key>' "$dir/UserDefault.plist" 2>/dev/null | grep -o '[0-9]\+' | head -1; }

for attempt in 1 2 3 4 5 6 7 8; do
  rm -rf "${dir:?}"/*
  "$sim" --rounds 100000 --seed "$attempt" --writable "$dir" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 1500); do
    [ -f "$dir/savadata.svd" ] && [ "$(saikai)" = "1" ] && break
    sleep 0.01
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Killed between rounds (the result on screen) is not what this test is about: try again.
  [ "$(saikai)" = "1" ] && [ -f "$dir/savadata.svd" ] || continue
  out=$("$sim" --resume --rounds 1 --writable "$dir" --trace 2>&1)
  if ! grep -q "continueGame: resuming the saved round" <<<"$out"; then
    echo "the resumed run did not continue the saved round"; echo "$out" | tail -20; exit 1
  fi
  if grep -q "cannot be resumed" <<<"$out"; then
    echo "the save left by the killed run was refused"; exit 1
  fi
  grep -q "^rounds=1 " <<<"$out" || { echo "the resumed round did not finish"; echo "$out" | tail -5; exit 1; }
  echo "resumed after SIGKILL on attempt $attempt"
  exit 0
done
echo "could not kill the simulator in the middle of a round"
exit 1
