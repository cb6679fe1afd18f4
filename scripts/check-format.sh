#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the project's clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [[ -n "$bad" ]]; then
    echo "Not formatted (run clang-format -i):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "formatting ok"
