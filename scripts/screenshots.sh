#!/usr/bin/env bash
# Pictures of the importer's windows for review, written as PNGs into $BUILD_DIR/screenshots/:
# the main window after loading, during and after a real import against an embedded demo host,
# each menu and the About window; in $BUILD_DIR/screenshots/config/ every configuration window
# (qor_config_screenshots); in $BUILD_DIR/screenshots/collector/ the collector's windows
# (qor_collector_screenshots).
#   BUILD_DIR  build folder, relative to the repository or absolute (default: build)
#   SCREENSHOT_DISPLAY  "offscreen" (default: Qt's offscreen platform, no display needed) or "xvfb"
#                       (a real X server, Xvfb, through xvfb-run)
# The demo (program folder, host, data files) is made anew in $BUILD_DIR/screenshots/demo each run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) ;;
  *) BUILD_DIR="$ROOT/$BUILD_DIR" ;;
esac
OUT="$BUILD_DIR/screenshots"
mkdir -p "$OUT"

echo "== Building the screenshot program and the demo tools into $BUILD_DIR/"
BUILD_LOG="$OUT/build.log"
if ! { cmake -S . -B "$BUILD_DIR" && cmake --build "$BUILD_DIR" -j 2 --target m30871_screenshots qor_config_screenshots qor_collector_screenshots m30871ctl qor_demo_data; } \
    >"$BUILD_LOG" 2>&1; then
  tail -n 60 "$BUILD_LOG" >&2
  echo "screenshots: the build failed; the whole output is in $BUILD_LOG" >&2
  exit 1
fi
CTL="$BUILD_DIR/tools/m30871ctl/m30871ctl"
GEN="$BUILD_DIR/tools/demo_data/qor_demo_data"
SHOTS="$BUILD_DIR/importer/ui/m30871_screenshots"
CONFIG_SHOTS="$BUILD_DIR/tools/screenshots/qor_config_screenshots"
COLLECTOR_SHOTS="$BUILD_DIR/tools/screenshots/qor_collector_screenshots"

# The demo collector and its data files are in UTC; so is this run, so the pictures do not depend
# on the machine's zone.
export TZ=UTC
DEMO="$OUT/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/importer"
export M30871_HOME="$DEMO/importer"

echo "== Demo host and one day of data files (4 March 2026, UTC)"
{
  "$GEN" files --out "$DEMO/data" --start "2026-03-04 00:00:00" --hours 24
  "$CTL" host init --provider SQLite --datasource "$DEMO/host" \
    --facility PLANT1 "North Plant" --facility PLANT2 "South Plant" --configure
  "$GEN" seed-host --host "$DEMO/host"
  "$CTL" config set 'M30871\PATH' "$DEMO/data"
  "$CTL" config set 'ZINTRA\G2_SERVER_INTERFACE_ID' 1
} >"$OUT/demo.log" 2>&1 || { tail -n 40 "$OUT/demo.log" >&2; echo "screenshots: the demo set-up failed" >&2; exit 1; }

rm -f "$OUT"/*.png "$OUT"/config/*.png "$OUT"/collector/*.png
mkdir -p "$OUT/config" "$OUT/collector"
echo "== Pictures"
ARGS=(--home "$M30871_HOME" --out "$OUT" --from "03-04-2026 00:00:00" --to "03-05-2026 00:00:00")
if [ "${SCREENSHOT_DISPLAY:-offscreen}" = "xvfb" ]; then
  xvfb-run -a -s "-screen 0 1280x900x24" "$SHOTS" "${ARGS[@]}"
  xvfb-run -a -s "-screen 0 1280x900x24" "$CONFIG_SHOTS" "$OUT/config" "$ROOT/deploy" >"$OUT/config.log"
  xvfb-run -a -s "-screen 0 1280x900x24" "$COLLECTOR_SHOTS" "$OUT/collector" "$ROOT/deploy" >"$OUT/collector.log"
else
  QT_QPA_PLATFORM=offscreen "$SHOTS" "${ARGS[@]}"
  QT_QPA_PLATFORM=offscreen "$CONFIG_SHOTS" "$OUT/config" "$ROOT/deploy" >"$OUT/config.log"
  QT_QPA_PLATFORM=offscreen "$COLLECTOR_SHOTS" "$OUT/collector" "$ROOT/deploy" >"$OUT/collector.log"
fi
echo "screenshots: $(ls "$OUT"/*.png | wc -l) pictures in $OUT, $(ls "$OUT"/config/*.png | wc -l) in $OUT/config," \
  "$(ls "$OUT"/collector/*.png | wc -l) in $OUT/collector"
