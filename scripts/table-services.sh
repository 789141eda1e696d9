# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Shared by scripts/table and the table's test stage: a PostgreSQL cluster and
# an nginx of their own in one folder, on 127.0.0.1 only, no system service.
# Sourced after common.sh, not run.

TABLE_PACKAGES=(postgresql nginx bubblewrap libcpp-httplib-dev libpqxx-dev nlohmann-json3-dev libcurl4-openssl-dev)

pg_bin() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
    [ -n "$bin" ] || { echo "no PostgreSQL found under /usr/lib/postgresql" >&2; return 1; }
    echo "$bin"
}

# PostgreSQL refuses to run as root: as root the cluster belongs to the
# system's postgres user, otherwise to whoever runs this.
as_db_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=postgres --regid=postgres --init-groups -- "$@"
    else
        "$@"
    fi
}

# A free TCP port on 127.0.0.1.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# start_postgres DIR PORT: a cluster in DIR/pg (made when missing, listening
# on PG_LISTEN, 127.0.0.1 unless set; PG_CLIENTS, a network, may log in too) with a
# database "shoalward" for the user "shoalward", whose password is made at
# random and kept only in DIR/pgpass (mode 0600). Prints nothing; sets
# TABLE_DATABASE to the connection string the server and workers take.
start_postgres() {
    local dir=$1 port=$2 bin
    bin=$(pg_bin)
    mkdir -p "$dir"
    if [ ! -f "$dir/pg/PG_VERSION" ]; then
        rm -rf "$dir/pg"
        mkdir -p "$dir/pg"
        local secret
        secret=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
        (umask 077; printf '%s\n' "$secret" >"$dir/pg.password")
        [ "$(id -u)" -eq 0 ] && chown postgres "$dir/pg" "$dir/pg.password"
        as_db_owner "$bin/initdb" -D "$dir/pg" -U shoalward --pwfile="$dir/pg.password" \
            --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
            || { cat "$dir/initdb.log" >&2; return 1; }
        (umask 077; printf '*:*:*:shoalward:%s\n' "$secret" >"$dir/pgpass")
        rm -f "$dir/pg.password"
        # Servers and workers on other hosts: the addresses PG_CLIENTS names.
        if [ -n "${PG_CLIENTS:-}" ]; then
            echo "host all all $PG_CLIENTS scram-sha-256" >>"$dir/pg/pg_hba.conf"
        fi
    fi
    as_db_owner "$bin/pg_ctl" -D "$dir/pg" -l "$dir/pg/server.log" -w -t 60 \
        -o "-c listen_addresses=${PG_LISTEN:-127.0.0.1} -p $port -c unix_socket_directories='$dir/pg' -c max_connections=200" \
        start >/dev/null
    TABLE_DATABASE="host=127.0.0.1 port=$port dbname=shoalward user=shoalward passfile=$dir/pgpass"
    if ! psql "${TABLE_DATABASE/dbname=shoalward/dbname=postgres}" -tAc \
        "SELECT 1 FROM pg_database WHERE datname = 'shoalward'" | grep -q 1; then
        psql "${TABLE_DATABASE/dbname=shoalward/dbname=postgres}" -qc "CREATE DATABASE shoalward" >/dev/null
    fi
}

stop_postgres() {
    local dir=$1 bin
    bin=$(pg_bin)
    [ -f "$dir/pg/postmaster.pid" ] && as_db_owner "$bin/pg_ctl" -D "$dir/pg" -m fast -w stop >/dev/null 2>&1
    return 0
}

# write_nginx_conf DIR PORT PAGE UPSTREAM... : nginx facing 127.0.0.1:PORT,
# the game page from PAGE (may be empty) and the API from the table servers
# at UPSTREAM (HOST:PORT each). NGINX_SENDS_PER_MINUTE (per address) and
# NGINX_BODY_TIMEOUT tune the limits.
write_nginx_conf() {
    local dir=$1 port=$2 page=$3
    shift 3
    mkdir -p "$dir/nginx/temp" "$dir/nginx/cache" "$dir/nginx/static"
    local upstreams="" u
    for u in "$@"; do upstreams+="        server $u;"$'\n'; done
    local root_block="return 404;"
    local panel_block=""
    if [ -n "$page" ]; then
        root_block="root $page; index shoalward.html; gzip_static on;"
        # The page shows its world table panel when a table.json beside it
        # names a server; "" is the page's own origin: this nginx.
        panel_block="location ~ /table\\.json\$ { default_type application/json; add_header Cache-Control no-store; return 200 '{\"server\": \"\"}'; }"
    fi
    cat >"$dir/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $dir/nginx/nginx.pid;
error_log $dir/nginx/error.log ${NGINX_LOG_LEVEL:-warn};
events { worker_connections 1024; }
http {
    include /etc/nginx/mime.types;
    access_log off;
    server_tokens off;
    client_body_temp_path $dir/nginx/temp/body;
    proxy_temp_path $dir/nginx/temp/proxy;
    fastcgi_temp_path $dir/nginx/temp/fastcgi;
    uwsgi_temp_path $dir/nginx/temp/uwsgi;
    scgi_temp_path $dir/nginx/temp/scgi;
    # Per address, in nginx's memory only: the table keeps no addresses.
    limit_req_zone \$binary_remote_addr zone=sends:1m rate=${NGINX_SENDS_PER_MINUTE:-20}r/m;
    # Tables are read far more often than they change: one answer serves a second.
    proxy_cache_path $dir/nginx/cache levels=1 keys_zone=tables:4m max_size=32m inactive=30s;
    upstream table {
$upstreams        keepalive 32;
    }
    server {
        listen 127.0.0.1:$port;
        client_max_body_size 256k;
        client_body_buffer_size 256k;
        client_body_timeout ${NGINX_BODY_TIMEOUT:-10s};
        proxy_http_version 1.1;
        proxy_set_header Connection "";
        proxy_set_header Host \$host;
        location = /api/rounds {
            limit_req zone=sends burst=${NGINX_SENDS_PER_MINUTE:-20} nodelay;
            limit_req_status 429;
            proxy_pass http://table;
        }
        location /api/tables/ {
            proxy_pass http://table;
            proxy_cache tables;
            proxy_cache_valid 200 1s;
            # The answer names the asking page's origin when it is listed (CORS).
            proxy_cache_key \$scheme\$proxy_host\$request_uri\$http_origin;
            proxy_cache_lock on;
            proxy_cache_background_update on;
            proxy_cache_use_stale updating error timeout http_502 http_503;
            add_header X-Cache \$upstream_cache_status;
        }
        location /api/ { proxy_pass http://table; }
        location = /healthz { proxy_pass http://table; }
        location = /metrics {
            allow 127.0.0.1;
            deny all;
            proxy_pass http://table;
        }
        # Files served as they are (the benchmark's yardstick).
        location /static/ { alias $dir/nginx/static/; }
        $panel_block
        location / { $root_block }
    }
}
CONF
}

start_nginx() {
    local dir=$1
    nginx -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -e "$dir/nginx/error.log" \
        || { cat "$dir/nginx/error.log" >&2; return 1; }
}

stop_nginx() {
    local dir=$1
    if [ -f "$dir/nginx/nginx.pid" ]; then
        nginx -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -e "$dir/nginx/error.log" -s quit 2>/dev/null || true
        local i
        for i in $(seq 50); do [ -f "$dir/nginx/nginx.pid" ] || break; sleep 0.1; done
    fi
    return 0
}
