#!/usr/bin/env bash
# The whole program against cat moving the same bytes, to /dev/null, through
# a pipe and into a file; then 10^9 positions to /dev/null. Prints figures,
# passes or fails nothing.
# Usage: bench/versus_cat.sh PATH-TO-sensor-layout [SCRATCH-FOLDER]
set -euo pipefail
program=${1:?usage: versus_cat.sh PATH-TO-sensor-layout [SCRATCH-FOLDER]}
scratch=${2:-$(mktemp -d)}
bytes="$scratch/positions.txt"
copy="$scratch/copy.txt"
input=$'0.00002\n1000\n0\n'  # 5 * 10^7 positions, about 380 MB

seconds() {  # best of three wall times of a shell command, in seconds
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    bash -c "$1"
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{ if (b == "" || $1 < b) print $1; else print b }')
  done
  echo "$best"
}

printf '%s' "$input" | env -u PRINTF_EXPONENT_DIGITS "$program" >"$bytes"
printf 'bytes: %s\n' "$(stat -c %s "$bytes")"
export PROGRAM=$program BYTES=$bytes COPY=$copy INPUT=$input
printf '%-10s %10s %10s %8s\n' "to" "program s" "cat s" "ratio"
for target in devnull pipe file; do
  case $target in
    devnull) p='printf "%s" "$INPUT" | "$PROGRAM" >/dev/null'; c='cat "$BYTES" >/dev/null' ;;
    pipe) p='printf "%s" "$INPUT" | "$PROGRAM" | cat >/dev/null'; c='cat "$BYTES" | cat >/dev/null' ;;
    file) p='printf "%s" "$INPUT" | "$PROGRAM" >"$COPY"'; c='cat "$BYTES" >"$COPY"' ;;
  esac
  ps=$(seconds "$p"); cs=$(seconds "$c")
  printf '%-10s %10.3f %10.3f %7.2fx\n' "$target" "$ps" "$cs" "$(echo "$ps / $cs" | bc -l)"
done
billion=$(seconds 'printf "0.0001\n100000\n0\n" | "$PROGRAM" >/dev/null')
printf '10^9 positions to /dev/null: %.3f s\n' "$billion"
peak=$( { /usr/bin/time -f '%M' bash -c 'printf "0.0001\n100000\n0\n" | "$PROGRAM" >/dev/null'; } 2>&1 )
printf 'peak memory for them: %s KiB\n' "$peak"
rm -f "$bytes" "$copy"
