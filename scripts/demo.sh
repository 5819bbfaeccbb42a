#!/usr/bin/env bash
# The main job on the embedded databases: a day of hourly data files as the collector writes them
# -> one scheduled (service-mode) import of the importer m30871 -> values in the host database.
#   BUILD_DIR  build folder (default: build); the demo lives in $BUILD_DIR/demo, made anew each run.
# The data files come from the demo generator (the collector's own writer, plausible signals);
# the host is an embedded SQLite host made from deploy/host/ with two facilities.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
echo "== Building m30871ctl and the demo generator into $BUILD_DIR/"
mkdir -p "$BUILD_DIR"
BUILD_LOG="$BUILD_DIR/demo-build.log"
if ! { cmake -S . -B "$BUILD_DIR" && cmake --build "$BUILD_DIR" --target m30871ctl qor_demo_data -j "$(nproc)"; } \
    >"$BUILD_LOG" 2>&1; then
  tail -n 60 "$BUILD_LOG" >&2
  echo "demo: the build failed; the whole output is in $BUILD_LOG" >&2
  exit 1
fi
CTL="$ROOT/$BUILD_DIR/tools/m30871ctl/m30871ctl"
GEN="$ROOT/$BUILD_DIR/tools/demo_data/qor_demo_data"

DEMO="$ROOT/$BUILD_DIR/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/importer"
# The importer's program folder: its configuration m30871.xml, log/ and secrets live here.
export M30871_HOME="$DEMO/importer"
export QOR_DEPLOY_DIR="$ROOT/deploy"

# The data: every hour from yesterday 00:00 up to the current hour, in UTC (the time base of the
# data files and of the demo collector), as a collector running since yesterday would have written.
NOW=$(date -u +%s)
DAY=$(date -u -d "@$((NOW - 86400))" +%Y-%m-%d)
DAY_CONFIG=$(date -u -d "@$((NOW - 86400))" +%m-%d-%Y)
HOURS=$((24 + 10#$(date -u -d "@$NOW" +%H)))

echo
echo "== Data files: one per hour from $DAY 00:00 UTC, $HOURS hours"
"$GEN" files --out "$DEMO/data" --start "$DAY 00:00:00" --hours "$HOURS"

echo
echo "== Embedded demo host"
"$CTL" host init --provider SQLite --datasource "$DEMO/host" \
  --facility PLANT1 "North Plant" --facility PLANT2 "South Plant" --configure
"$GEN" seed-host --host "$DEMO/host"

echo
echo "== Importer configuration ($M30871_HOME/m30871.xml)"
"$CTL" config set 'M30871\PATH' "$DEMO/data"
"$CTL" config set 'ZINTRA\G2_SERVER_INTERFACE_ID' 1
"$CTL" config set 'OPTIONS\AUTOMATED_IMPORT\DEFAULT_LAST_RUN' "$DAY_CONFIG 00:00:00"
"$CTL" test-connection

echo
echo "== One scheduled import, exactly as the service runs it"
status=0
"$CTL" import --service || status=$?
if [ "$status" -ne 0 ]; then
  echo "demo: the import ended with status $status" >&2
  exit "$status"
fi

echo
echo "== Last run dates stored by the import"
"$CTL" last-runs

echo
echo "== Values stored in the host, per variable (read back from the host databases)"
"$GEN" report --host "$DEMO/host"
