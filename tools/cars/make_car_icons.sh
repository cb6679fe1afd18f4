#!/bin/sh
# Renders the garage's car icons with the game's car photo (--photo) into
# resources/textures/cars/<Car>.png, then rewrites the menu templates so the
# icon table lists them. Needs a built game and a display (Xvfb is used when
# there is none).
#
#     tools/cars/make_car_icons.sh [build-dir]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
EXE="${1:-$ROOT/build}/app/sidestunt"
OUT="$ROOT/resources/textures/cars"
CARS="Charger Impala Camaro HippieVan Fastback ZerkAstonMartin Pickup Roadrunner Pickup_1954 Toronado
Pickup_1954_monster Mustang Catalina Bluesmobile Testarossa Bandit Delorean CoolRod HotRod Mercury Vette
CorvetteC7 Demon Viper FerrariBerlinetta Pantera Ferrari330P4 Monster Schoolbus Countach Bugatti"
mkdir -p "$OUT"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
run() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi
}
for car in $CARS; do
    run "$EXE" --data-dir "$DATA" --photo "$car=$OUT/$car.png"
done
python3 "$ROOT/tools/ui/make_menu_templates.py"
python3 "$ROOT/tools/ui/make_rank_board.py"
