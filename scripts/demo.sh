#!/usr/bin/env bash
# The main job on the embedded databases, the whole product end to end:
#   a demo datalog (m52904ctl datalog generate)
#   -> the collector's scheduled run over the last day (m52904ctl run: hourly data files)
#   -> the importer's scheduled import of those files (m30871ctl import --service)
#   -> values in the host database, read back per variable.
#   BUILD_DIR  build folder, relative to the checkout or absolute (default: build); the demo lives
#              in $BUILD_DIR/demo, made anew each run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) ;;
  *) BUILD_DIR="$ROOT/$BUILD_DIR" ;;
esac
echo "== Building m52904ctl, m30871ctl and the demo's host tool into $BUILD_DIR/"
mkdir -p "$BUILD_DIR"
BUILD_LOG="$BUILD_DIR/demo-build.log"
if ! { cmake -S . -B "$BUILD_DIR" && cmake --build "$BUILD_DIR" --target m52904ctl m30871ctl qor_demo_data -j "$(nproc)"; } \
    >"$BUILD_LOG" 2>&1; then
  tail -n 60 "$BUILD_LOG" >&2
  echo "demo: the build failed; the whole output is in $BUILD_LOG" >&2
  exit 1
fi
COLLECTOR_CTL="$BUILD_DIR/tools/m52904ctl/m52904ctl"
IMPORTER_CTL="$BUILD_DIR/tools/m30871ctl/m30871ctl"
DEMO_DATA="$BUILD_DIR/tools/demo_data/qor_demo_data"

DEMO="$BUILD_DIR/demo"
rm -rf "$DEMO"
# As installed: the importer's program folder with the collector in its collector/ sub-folder; the
# collector keeps its settings in the importer's configuration file m30871.xml.
export M30871_HOME="$DEMO/importer"
export M52904_HOME="$DEMO/importer/collector"
mkdir -p "$M52904_HOME/live" "$M52904_HOME/historical"

# The last day: the collector starts at yesterday's midnight (the datalog keeps the local time of
# this machine) and writes every whole hour up to the one in progress.
NOW=$(date +%s)
START_EPOCH=$(date -d "$(date -d "@$((NOW - 86400))" +%Y-%m-%d) 00:00:00" +%s)
START_LOCAL=$(date -d "@$START_EPOCH" '+%Y-%m-%d %H:%M:%S')
START_INI=$(date -d "@$START_EPOCH" '+%m-%d-%Y %H:%M:%S')
FROM_LOCAL=$(date -d "@$((START_EPOCH - 3600))" '+%Y-%m-%d %H:%M:%S')
TO_LOCAL=$(date -d "@$NOW" '+%Y-%m-%d %H:%M:%S')
# The importer's first slot: the first hour the collector writes, in UTC (the time of the files).
START_IMPORT=$(date -u -d "@$START_EPOCH" '+%m-%d-%Y %H:00:00')

echo
echo "== Embedded demo host"
"$IMPORTER_CTL" host init --provider SQLite --datasource "$DEMO/host" \
  --facility PLANT1 "North Plant" --facility PLANT2 "South Plant" --configure
"$DEMO_DATA" seed-host --host "$DEMO/host"

echo
echo "== Importer configuration ($M30871_HOME/m30871.xml)"
"$IMPORTER_CTL" config set 'M30871\PATH' "$M52904_HOME/live"
"$IMPORTER_CTL" config set 'ZINTRA\G2_SERVER_INTERFACE_ID' 1
"$IMPORTER_CTL" config set 'OPTIONS\AUTOMATED_IMPORT\DEFAULT_LAST_RUN' "$START_IMPORT"
"$IMPORTER_CTL" test-connection

echo
echo "== Demo datalog (embedded, $M52904_HOME/RSLinx.sqlite): the demo plant's 7 tags, one value every 10 s"
"$COLLECTOR_CTL" datalog init --provider SQLite --datasource "$M52904_HOME"
"$COLLECTOR_CTL" config set 'M52904\CSR_CONNECTION_PROVIDER' SQLite
"$COLLECTOR_CTL" config set 'M52904\CSR_CONNECTION_DATASOURCE' "$M52904_HOME"
"$COLLECTOR_CTL" config set 'M52904\CSR_CONNECTION_CATALOG' RSLinx
"$COLLECTOR_CTL" datalog generate --tags 7 --from "$FROM_LOCAL" --to "$TO_LOCAL" --step-seconds 10 --add-to-tag-list

echo
echo "== Collector configuration (files into $M52904_HOME/live, last run date $START_LOCAL)"
"$COLLECTOR_CTL" config set 'COLLECTOR_OPTIONS\XML_LIVE_FILE_PATH' "$M52904_HOME/live"
"$COLLECTOR_CTL" config set 'COLLECTOR_OPTIONS\XML_HISTORICAL_FILE_PATH' "$M52904_HOME/historical"
printf '[SETTINGS]\nLASTRUNDATE=%s\n' "$START_INI" >"$M52904_HOME/m52904.ini"
"$COLLECTOR_CTL" test-connection

echo
echo "== The collector's scheduled run, exactly as the service runs it"
"$COLLECTOR_CTL" run


echo
echo "== The importer's scheduled import of the collector's files, exactly as the service runs it"
status=0
"$IMPORTER_CTL" import --service || status=$?
if [ "$status" -ne 0 ]; then
  echo "demo: the import ended with status $status" >&2
  exit "$status"
fi

echo
echo "== Last run dates stored by the import"
"$IMPORTER_CTL" last-runs

echo
echo "== Values stored in the host, per variable (read back from the host databases)"
"$DEMO_DATA" report --host "$DEMO/host"
