#!/usr/bin/env bash
# The runner workload side by side with the peer engine (Godot 3, headless):
#   bench/peer.sh [BUILD_DIR] [REPETITIONS]     (./dev bench peer builds and calls it)
# For each scenario (items judges pieces; 3000 frames) both engines run REPETITIONS times (default
# 7), in pairs, the engine that goes first alternating from one repetition to the next so neither
# always meets a machine the other has just warmed or loaded. The table gives the minimum and
# median microseconds per frame of each, their ratio, and the trigger hits each counted; the run
# fails when the hits differ by more than 2%, as then the two did not run the same workload.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
reps="${2:-7}"
frames=3000
peer_project="${FD_PEER_PROJECT:-../shared/peer/godot-runner}"
[ -d "$peer_project" ] || peer_project=/work/shared/peer/godot-runner
ours="$build/bench/bench_peer_runner"

if ! command -v godot3-server >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "peer: installing godot3-server"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq godot3-server >/dev/null
  else
    echo "peer: godot3-server is missing; install it with: sudo apt-get install godot3-server" >&2
    exit 1
  fi
fi
[ -x "$ours" ] || { echo "peer: $ours is not built" >&2; exit 1; }
[ -d "$peer_project" ] || { echo "peer: no peer project at $peer_project" >&2; exit 1; }
[[ "$reps" =~ ^[1-9][0-9]*$ ]] || { echo "peer: REPETITIONS must be a positive number, not '$reps'" >&2; exit 1; }

# value of KEY= in a result line
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
stats() {  # prints "min median" of the numbers given
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.1f %.1f", v[1], m}'
}
ratio() { awk -v p="$1" -v o="$2" 'BEGIN { if (o > 0) printf "%.1fx", p / o; else print "-" }'; }
# percent by which two hit counts differ, of the larger
apart() { awk -v a="$1" -v b="$2" 'BEGIN { m = (a > b ? a : b); d = (a > b ? a - b : b - a); printf "%.2f", (m > 0 ? 100 * d / m : 0) }'; }

run_peer() {
  local line
  # shellcheck disable=SC2086
  line=$(godot3-server --path "$peer_project" --fixed-fps 60 -- $scenario $frames 2>/dev/null | grep us_per_frame= || true)
  [ -n "$line" ] || { echo "peer: the peer printed no result for $scenario" >&2; exit 1; }
  peer_us+=("$(field us_per_frame <<<"$line")")
  peer_hits=$(field hits <<<"$line")
}
run_ours() {
  local line
  # shellcheck disable=SC2086
  line=$("$ours" $scenario $frames)
  ours_us+=("$(field us_per_frame <<<"$line")")
  ours_hits=$(field hits <<<"$line")
}

echo "peer: $reps repetitions of $frames frames per scenario, the engine that runs first alternating"
printf '%-16s %9s %9s %9s %9s %9s %9s %9s %9s %7s\n' scenario peer_min peer_med ours_min ours_med ratio_min ratio_med \
  peer_hits ours_hits apart%
mismatch=0
for scenario in "0 0 0" "50 14 200" "500 100 2000" "2000 100 8000"; do
  peer_us=() ours_us=() peer_hits="" ours_hits=""
  for ((r = 0; r < reps; ++r)); do
    if ((r % 2 == 0)); then
      run_peer
      run_ours
    else
      run_ours
      run_peer
    fi
  done
  read -r pmin pmed <<<"$(stats "${peer_us[@]}")"
  read -r omin omed <<<"$(stats "${ours_us[@]}")"
  off=$(apart "$peer_hits" "$ours_hits")
  awk -v d="$off" 'BEGIN { exit !(d > 2) }' && mismatch=1
  printf '%-16s %9s %9s %9s %9s %9s %9s %9s %9s %7s\n' "${scenario// //}" "$pmin" "$pmed" "$omin" "$omed" \
    "$(ratio "$pmin" "$omin")" "$(ratio "$pmed" "$omed")" "$peer_hits" "$ours_hits" "$off"
done
echo "peer: the hit counts must agree within 2%; they differ by about 1% because many contacts sit"
echo "peer: exactly at touching faces, where the two engines' overlap tests decide differently"
if ((mismatch)); then
  echo "peer: FAILED: the hit counts differ by more than 2%: the workloads do not match" >&2
  exit 1
fi
echo "peer: hit counts agree within 2%"
