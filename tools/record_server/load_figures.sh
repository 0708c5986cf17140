#!/usr/bin/env bash
# The record server's figures under load, on one backend: seeds DEVICES devices, then
# measures rank reads with 16 clients and posts with 256 clients, SECONDS each, over HTTPS
# on 127.0.0.1. Everything it starts (the server, a PostgreSQL cluster in a temporary
# folder) is stopped and removed at the end.
# Usage: tools/record_server/load_figures.sh sqlite|postgresql DEVICES [SECONDS]
set -euo pipefail
backend=${1:?sqlite or postgresql}
devices=${2:?number of devices}
seconds=${3:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=$root/build/release/tools/record_server
[[ -x $bin/skylanes_record_load ]] || cmake --build --preset release -j8 >/dev/null

work=$(mktemp -d)
chmod 755 "$work"
server=""
pg_bin=""
as_postgres=()
[[ $(id -u) -eq 0 ]] && as_postgres=(runuser -u postgres --)
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  [[ -n $pg_bin ]] && "${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

db=$work/records.db
if [[ $backend == postgresql ]]; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  pg_port=$(free_port)
  [[ ${#as_postgres[@]} -gt 0 ]] && chown postgres "$work"
  "${as_postgres[@]}" "$pg_bin/initdb" -D "$work/pg" -A trust -U postgres -E UTF8 >/dev/null
  "${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start \
    -o "-p $pg_port -k $work -c listen_addresses=127.0.0.1 -c max_connections=100" >/dev/null
  db="postgresql://postgres@127.0.0.1:$pg_port/postgres"
fi

"$bin/skylanes_record_server" --make-certificates "$work" >/dev/null
"$bin/skylanes_record_server" --db "$db" --cert "$work/server.pem" --key "$work/server-key.pem" \
  --port 0 --threads 16 --db-connections 16 >"$work/server.out" &
server=$!
until grep -q Listening "$work/server.out" 2>/dev/null; do sleep 0.1; done
port=$(sed -n 's#.*127.0.0.1:\([0-9]*\)/.*#\1#p' "$work/server.out")
load=("$bin/skylanes_record_load" --port "$port" --ca-file "$work/ca.pem" --devices "$devices")

echo "== $backend, $devices devices"
"${load[@]}" --clients 256 --seconds 600 --requests 1
echo "-- rank reads, 16 clients"
"${load[@]}" --no-seed --clients 16 --read-share 1 --seconds "$seconds"
echo "-- posts, 256 clients"
"${load[@]}" --no-seed --clients 256 --read-share 0 --seconds "$seconds"
