#!/usr/bin/env bash
# Runs the tweening-sprites workload in our engine, Godot 3 (godot3-server) and LÖVE 11.4 (love,
# drawing under Xvfb with Mesa's software GL) one after another and prints the cost per sprite
# per frame and the peers' ratios to ours. Not part of the test command.
#   bench/peers/run.sh [BUILD_DIR] [CPUS]   (default build/release; CPUS for taskset, e.g. 0)
# Needs: cmake --preset release -DPLUMORA_BENCH=ON && cmake --build build/release; and
# godot3-server, love and xvfb, which it installs when they are missing.
set -euo pipefail
# The peers are installed here rather than by the project's setup: only this script needs them.
missing=()
for p in godot3-server love xvfb; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/release}"
pin=()
[ -n "${2:-}" ] && pin=(taskset -c "$2")
frames=600
# LÖVE draws every sprite through Mesa's software GL each frame: fewer frames keep it to a minute.
loveFrames=120

ours() {
  "${pin[@]}" "$build/bench/bench_nodes" --benchmark_filter="BM_FrameWithTweeningSprites/$1\$" 2>/dev/null |
    sed -n 's/.*ns_per_node=\([0-9.]*\)\([mun]\?\)s.*/\1 \2/p' | head -1 |
    awk '{v=$1; if ($2=="u") v*=1000; else if ($2=="m") v*=1e6; print v}'
}
# Godot writes log files where it runs: it runs in a folder of its own.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$here/godot/tween_bench.gd" "$scratch/"
godot() {
  (cd "$scratch" && "${pin[@]}" godot3-server --no-window --script tween_bench.gd -- "$1" "$frames" 2>/dev/null) |
    sed -n 's/.*ns_per_node=\([0-9.]*\).*/\1/p'
}
love_() {
  "${pin[@]}" xvfb-run -a -s "-screen 0 1280x1280x24" env LIBGL_ALWAYS_SOFTWARE=1 love "$here/love" "$1" "$loveFrames" 2>/dev/null |
    sed -n 's/.*ns_per_node=\([0-9.]*\) frame_ns_per_node=\([0-9.]*\).*/\1 \2/p'
}

echo "cores: $(nproc) online${2:+, pinned to $2}"
printf "%8s %12s %12s %12s %16s %10s %10s\n" sprites plumora_ns godot3_ns love_ns love_frame_ns godot/ours love/ours
for n in 1000 10000; do
  o=$(ours "$n"); g=$(godot "$n"); read -r l lf <<<"$(love_ "$n")"
  printf "%8d %12.1f %12.1f %12.1f %16.1f %10.2f %10.2f\n" "$n" "$o" "$g" "$l" "$lf" \
    "$(echo "$g / $o" | bc -l)" "$(echo "$l / $o" | bc -l)"
done
