#!/usr/bin/env bash
# Starts or stops the throw-away PostgreSQL cluster the database tests run against.
#   postgres_cluster.sh start <state-file>   creates a cluster in a new folder under /tmp, starts it on a
#                                            Unix socket in that folder and writes the state file
#   postgres_cluster.sh stop <state-file>    stops the cluster named in the state file and removes its folder
# The state file holds KEY=value lines: QOR_PG_DIR, QOR_PG_SOCKET_DIR, QOR_PG_PORT, QOR_PG_ADMIN_USER,
# QOR_PG_ADMIN_PASSWORD. The server refuses to run as root, so as root the cluster belongs to the
# "postgres" account the Debian package creates; any other user runs it as himself.
set -euo pipefail

action=${1:-}
state=${2:-}
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: $0 start|stop <state-file>" >&2
  exit 2
fi

PG_BIN=${QOR_PG_BIN:-}
if [ -z "$PG_BIN" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && PG_BIN=$candidate
  done
fi
PORT=5432                      # only names the socket file; no TCP listener is opened
ADMIN_USER=qor_test_admin
ADMIN_PASSWORD=qor-test-admin  # a throw-away cluster on a private socket; not a secret

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  local dir=$1
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  case "$dir" in /tmp/qor-pg.*) ;; *) echo "refusing to remove $dir" >&2; return 1 ;; esac
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  # The folder holds every test database of the run (some GB): it is renamed at once and removed
  # in the background, so the test run does not wait for the disk.
  local doomed="$dir.removing"
  if mv "$dir" "$doomed" 2>/dev/null; then
    setsid rm -rf "$doomed" </dev/null >/dev/null 2>&1 &
  else
    rm -rf "$dir"
  fi
}

read_state_dir() {
  [ -f "$state" ] && sed -n 's/^QOR_PG_DIR=//p' "$state" | head -n 1 || true
}

case "$action" in
  start)
    if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
      echo "PostgreSQL server binaries not found (install the postgresql package)" >&2
      exit 1
    fi
    # A cluster left behind by an interrupted run is stopped first.
    stop_cluster "$(read_state_dir)"
    rm -f "$state"
    dir=$(mktemp -d /tmp/qor-pg.XXXXXX)
    chmod 755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      if ! id postgres >/dev/null 2>&1; then
        echo "running as root needs the 'postgres' account of the postgresql package" >&2
        rm -rf "$dir"
        exit 1
      fi
      chown postgres "$dir"
    fi
    printf '%s\n' "$ADMIN_PASSWORD" >"$dir/pwfile"
    chmod 644 "$dir/pwfile"
    if ! as_owner "$PG_BIN/initdb" -D "$dir/data" -U "$ADMIN_USER" --pwfile="$dir/pwfile" \
        --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    rm -f "$dir/pwfile"
    if ! as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-k $dir -p $PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off \
            -c full_page_writes=off -c max_connections=200" start >/dev/null; then
      cat "$dir/server.log" >&2 || true
      stop_cluster "$dir"
      exit 1
    fi
    cat >"$state" <<EOF
QOR_PG_DIR=$dir
QOR_PG_SOCKET_DIR=$dir
QOR_PG_PORT=$PORT
QOR_PG_ADMIN_USER=$ADMIN_USER
QOR_PG_ADMIN_PASSWORD=$ADMIN_PASSWORD
EOF
    echo "PostgreSQL test cluster running on socket $dir/.s.PGSQL.$PORT"
    ;;
  stop)
    stop_cluster "$(read_state_dir)"
    rm -f "$state"
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
