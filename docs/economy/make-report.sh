#!/usr/bin/env bash
# Remakes docs/economy/report/ from the shipped content: 64 fresh games of 60 simulated minutes each,
# played by the bot. Usage: docs/economy/make-report.sh [path/to/critlets] [runs] [minutes] [work folder]
# (default: the release build, which it builds when it is missing; 64 runs; 60 minutes). Runs are
# played CRITLETS_JOBS at a time (default: one per core) on a machine shared with others. With a work
# folder the runs are kept there, and a second call with it only redraws the report.
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/release/app/critlets}"
runs="${2:-64}"
minutes="${3:-60}"
if [ ! -x "$exe" ] && [ "$exe" = build/release/app/critlets ]; then
  cmake --preset release >/dev/null && cmake --build --preset release -j "${CRITLETS_JOBS:-4}" --target critlets
fi
exe="$(realpath "$exe")"
content="$PWD/content"
report=docs/economy/report
if [ -n "${4:-}" ]; then
  mkdir -p "$4"
  work="$(realpath "$4")"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# Run from the work folder with a short --out, so the report's "made by" line reads as typed here.
(cd "$work" && CRITLETS_CONTENT="$content" "$exe" simulate --runs "$runs" --minutes "$minutes" --jobs "${CRITLETS_JOBS:-$(nproc)}" --out shipped)
rm -rf "$report"
mkdir -p "$report/plots"
cp "$work/shipped/report.md" "$work/shipped/summary.json" "$report/"
cp "$work/shipped/plots/"*.png "$report/plots/"
echo "docs/economy: the report of $runs runs of $minutes minutes is in $report/report.md"
