#!/usr/bin/env bash
# Installs the importer m30871 and the collector m52904 of this program folder as systemd services.
# Run as root from an installed program folder (cmake --install ... --prefix P):
#   sudo P/deploy/install_services.sh [--user NAME] [--units-dir DIR] [--dry-run]
# It creates the service account (a system user without a login) when it is missing, hands it the
# program folder (configuration, log/, the collector's INI file and data folders), keeps qor.secrets
# readable by that account only, copies both units into DIR (default /etc/systemd/system) and
# enables them. Start them once the configuration is done: systemctl start m30871 m52904
# --dry-run prints every step instead of doing it.
set -euo pipefail

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }

SERVICE_USER=m30871
UNITS_DIR=/etc/systemd/system
DRY_RUN=0
while [ $# -gt 0 ]; do
  case "$1" in
    --user) SERVICE_USER=${2:?--user needs a name}; shift 2 ;;
    --units-dir) UNITS_DIR=${2:?--units-dir needs a folder}; shift 2 ;;
    --dry-run) DRY_RUN=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "install_services: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done
case "$SERVICE_USER" in
  ''|*[!a-z0-9_-]*|-*) echo "install_services: '$SERVICE_USER' is not a valid account name" >&2; exit 2 ;;
esac

PROGRAM_DIR=$(cd "$(dirname "$0")/.." && pwd)
for f in "$PROGRAM_DIR/m30871" "$PROGRAM_DIR/collector/m52904" "$PROGRAM_DIR/deploy/systemd/m30871.service" \
         "$PROGRAM_DIR/deploy/systemd/m52904.service"; do
  [ -e "$f" ] || { echo "install_services: $f is missing; run this from an installed program folder" >&2; exit 1; }
done

run() {
  if [ "$DRY_RUN" -eq 1 ]; then echo "+ $*"; else "$@"; fi
}

if [ "$DRY_RUN" -eq 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "install_services: run as root (sudo), or with --dry-run to see the steps" >&2
  exit 1
fi

if ! id "$SERVICE_USER" >/dev/null 2>&1; then
  run useradd --system --user-group --no-create-home --home-dir "$PROGRAM_DIR" --shell /usr/sbin/nologin "$SERVICE_USER"
fi
run mkdir -p "$PROGRAM_DIR/log" "$PROGRAM_DIR/collector/log"
run chown -R "$SERVICE_USER:$SERVICE_USER" "$PROGRAM_DIR"
for secrets in "$PROGRAM_DIR/qor.secrets" "$PROGRAM_DIR/collector/qor.secrets"; do
  if [ -e "$secrets" ]; then run chmod 600 "$secrets"; fi
done
run mkdir -p "$UNITS_DIR"
for unit in m30871.service m52904.service; do
  if [ "$DRY_RUN" -eq 1 ]; then
    echo "+ write $UNITS_DIR/$unit (User=$SERVICE_USER, Group=$SERVICE_USER)"
  else
    sed -e "s/^User=.*/User=$SERVICE_USER/" -e "s/^Group=.*/Group=$SERVICE_USER/" \
      "$PROGRAM_DIR/deploy/systemd/$unit" >"$UNITS_DIR/$unit"
    chmod 644 "$UNITS_DIR/$unit"
  fi
done
if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
  run systemctl daemon-reload
  run systemctl enable m30871.service m52904.service
  echo "Enabled m30871 and m52904. Configure them, then: systemctl start m30871 m52904"
else
  echo "install_services: systemd is not running here; the units are in $UNITS_DIR, enable them once it runs"
fi
