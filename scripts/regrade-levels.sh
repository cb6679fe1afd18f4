#!/usr/bin/env bash
# Measures how hard each campaign level is and writes its grade and time to beat:
# the level checker measures the levels whose course, row or script changed
# (all of them with --all) into resources/levelcheck/summary.json and .md, the
# level generator writes the grades and targets into the table and scenes, and
# the checker confirms the summary holds. Run it after changing levels or scripts.
#
#   scripts/regrade-levels.sh [--all] [--build DIR] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
jobs=8
reuse=--reuse
while [[ $# -gt 0 ]]; do
    case "$1" in
        --all) reuse= ;;
        --build) build="$2"; shift ;;
        --jobs) jobs="$2"; shift ;;
        *) echo "usage: $0 [--all] [--build DIR] [--jobs N]" >&2; exit 2 ;;
    esac
    shift
done
# The table and scenes first, so that the checker measures what the courses make now.
python3 tools/levels/make_levels.py
cmake --build "$build" --target sidestunt_levelcheck
"$build/tools/sidestunt_levelcheck" --grade $reuse --jobs "$jobs"
python3 tools/levels/make_levels.py
"$build/tools/sidestunt_levelcheck" --grade --check
