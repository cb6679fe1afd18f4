#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./sidestunt.sh play   install what is missing, build, start the game
#   ./sidestunt.sh test   install what is missing, build, run every test
# Extra arguments after "play" go to the game.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}

install_missing() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < scripts/packages.txt
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@" >/dev/null
    cmake --build "$BUILD_DIR" --parallel
}

case "${1:-}" in
    play)
        shift
        install_missing
        build
        if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
            exec "$BUILD_DIR/app/sidestunt" "$@"
        fi
        echo "No display found: running headless for 300 frames."
        exec "$BUILD_DIR/app/sidestunt" --headless --frames 300 --verbose "$@"
        ;;
    test)
        shift
        install_missing
        build "$@"
        ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
        ;;
    *)
        echo "usage: $0 play [game options] | test" >&2
        exit 2
        ;;
esac
