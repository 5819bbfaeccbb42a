#!/usr/bin/env bash
# Builds the sample collector definition package of this project: a zip archive with the six
# members the importer's definition upload reads (collector, locale, version, definition.xml,
# help.chm, Browser.exe). It describes this project's own collector m52904; help.chm and
# Browser.exe are sample binary files (every byte value occurs in them), not a help archive or a
# program. Used by the tests and for trying out "m30871ctl upload-definition".
#
#   make_sample_package.sh OUTPUT [ID [LOCALE [VERSION]]]
#
# OUTPUT is the package file to write (by convention "*.g2_Server_lu"); ID, LOCALE and VERSION
# default to 52904, 1033 and 1.0. The archive is the same for the same arguments (fixed member
# times and order). Needs zip, or python3 when zip is missing.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 4 || "$1" == -* ]]; then
  echo "usage: $(basename "$0") OUTPUT [ID [LOCALE [VERSION]]]" >&2
  exit 2
fi
output=$1
id=${2:-52904}
locale=${3:-1033}
version=${4:-1.0}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

printf '%s\r\n' "$id" >"$stage/collector"
printf '%s\r\n' "$locale" >"$stage/locale"
printf '%s\r\n' "$version" >"$stage/version"

cat >"$stage/definition.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<collector_definition>
  <g2_server_lu>
    <QUICK_DESC>FactoryTalk SE datalog collector m52904</QUICK_DESC>
    <COLLECTOR_CONTEXT>m52904</COLLECTOR_CONTEXT>
    <COLLECTOR_TYPE>FTSE_DATALOG</COLLECTOR_TYPE>
    <COLLECTOR_COM>m52904.Collector</COLLECTOR_COM>
    <BROWSER_IMPLEMENTED>true</BROWSER_IMPLEMENTED>
    <UD_REQ1>true</UD_REQ1>
    <UD_REQ2>true</UD_REQ2>
    <UD_REQ3>false</UD_REQ3>
    <UD_REQ4>false</UD_REQ4>
    <UD_REQ5>false</UD_REQ5>
    <UD_CAPTION1>Source tag ([FloatTable].Tag or [StringTable].Tag)</UD_CAPTION1>
    <UD_CAPTION2>Statistic</UD_CAPTION2>
    <UD_CAPTION3></UD_CAPTION3>
    <UD_CAPTION4>Low limit &amp; high limit</UD_CAPTION4>
    <UD_CAPTION5>Deadband</UD_CAPTION5>
    <BROWSER_CHM_ARTICLE_ID>12036</BROWSER_CHM_ARTICLE_ID>
    <BROWSER_REQ1>true</BROWSER_REQ1>
    <BROWSER_REQ2>false</BROWSER_REQ2>
    <BROWSER_REQ3>false</BROWSER_REQ3>
    <BROWSER_REQ4>false</BROWSER_REQ4>
    <BROWSER_REQ5>false</BROWSER_REQ5>
    <BROWSER_CAPTION1>Datalog tag</BROWSER_CAPTION1>
    <BROWSER_CAPTION2>Datalog table</BROWSER_CAPTION2>
    <BROWSER_CAPTION3></BROWSER_CAPTION3>
    <BROWSER_CAPTION4></BROWSER_CAPTION4>
    <BROWSER_CAPTION5></BROWSER_CAPTION5>
    <COLLECTOR_DATEADJUST_IMPLEMENTED>true</COLLECTOR_DATEADJUST_IMPLEMENTED>
    <COLLECTOR_DATEADJUST_CAPTION>Hours added to the collector's time stamps</COLLECTOR_DATEADJUST_CAPTION>
  </g2_server_lu>
  <g2_lu_f_lu>
    <feature>
      <KEYVALUE>COLLECTOR_ID</KEYVALUE>
      <CURVALUE>M52904</CURVALUE>
      <KEY_DESC>Key root of the collector's own settings</KEY_DESC>
    </feature>
    <feature>
      <KEYVALUE>SOURCETAG_CONTAINS_SERVER</KEYVALUE>
      <CURVALUE>NO</CURVALUE>
      <KEY_DESC>Tag names carry the node before a colon</KEY_DESC>
    </feature>
    <feature>
      <KEYVALUE>DATA_FILE_PERIOD</KEYVALUE>
      <CURVALUE>60</CURVALUE>
      <KEY_DESC>Minutes per data file</KEY_DESC>
    </feature>
  </g2_lu_f_lu>
</collector_definition>
XML

# Sample binaries: a line of text, then every byte value 0..255 twice.
binary() {
  printf '%s\n' "$1"
  for _ in 1 2; do
    for i in $(seq 0 255); do printf "\\$(printf '%03o' "$i")"; done
  done
}
binary "m52904 sample help file" >"$stage/help.chm"
binary "m52904 sample browser plug-in" >"$stage/Browser.exe"

members=(collector locale version definition.xml help.chm Browser.exe)
touch -d '2026-01-01 00:00:00' "${members[@]/#/$stage/}"
mkdir -p "$(dirname "$output")"
rm -f "$output"
if command -v zip >/dev/null 2>&1; then
  (cd "$stage" && zip -q -X -D package.zip "${members[@]}")
elif command -v python3 >/dev/null 2>&1; then
  (cd "$stage" && python3 - "${members[@]}" <<'PY'
import sys, zipfile
with zipfile.ZipFile("package.zip", "w", zipfile.ZIP_DEFLATED) as archive:
    for name in sys.argv[1:]:
        info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(name, "rb") as f:
            archive.writestr(info, f.read())
PY
  )
else
  echo "$(basename "$0"): neither zip nor python3 is installed" >&2
  exit 1
fi
mv "$stage/package.zip" "$output"
echo "$output: definition $id-$locale-$version"
