#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""The world table past one machine: the database, the server and two check
workers, each in a network namespace of its own (made here, needs root),
joined to the database's namespace by veth pairs with private addresses that
exist inside these namespaces only. A round sent to the server is checked by a
worker on another "host"; a worker host cut off mid-check (its link down)
leaves the round to the other after the lease, and its own late verdict is
dropped.

usage: hosts_test.py --repo REPO --build BUILD [--checker PATH]"""

import argparse
import atexit
import json
import os
import signal
import subprocess
import sys
import time

import table_test
from table_test import check, failures, header_result, new_key, with_name


def ip(*args):
    subprocess.run(["ip"] + list(args), check=True)


class Hosts:
    def __init__(self, repo, build, checker):
        self.repo, self.build, self.checker = repo, build, checker
        self.dir = os.path.join(build, "table-hosts")
        subprocess.run(["rm", "-rf", self.dir], check=True)
        os.makedirs(self.dir)
        os.chmod(self.dir, 0o755)
        tag = "sw%d" % os.getpid()
        self.ns = {h: "%s-%s" % (tag, h) for h in ("db", "srv", "w1", "w2")}
        self.procs = {}
        atexit.register(self.stop)
        for n in self.ns.values():
            ip("netns", "add", n)
            ip("-n", n, "link", "set", "lo", "up")
        # One link from the database's host to each other host: 10.231.N.1 on
        # the database's side, 10.231.N.2 on the other.
        self.db_address = {}
        for i, host in enumerate(("srv", "w1", "w2"), start=1):
            ip("-n", self.ns["db"], "link", "add", "to-" + host, "type", "veth", "peer", "name", "to-db",
               "netns", self.ns[host])
            ip("-n", self.ns["db"], "addr", "add", "10.231.%d.1/30" % i, "dev", "to-" + host)
            ip("-n", self.ns[host], "addr", "add", "10.231.%d.2/30" % i, "dev", "to-db")
            ip("-n", self.ns["db"], "link", "set", "to-" + host, "up")
            ip("-n", self.ns[host], "link", "set", "to-db", "up")
            self.db_address[host] = "10.231.%d.1" % i
        self.pg_port = 5432
        self.database = self.in_host("db", "start_postgres", self.dir, str(self.pg_port),
                                     env={"PG_LISTEN": "127.0.0.1,10.231.1.1,10.231.2.1,10.231.3.1",
                                          "PG_CLIENTS": "10.231.0.0/16"})
        self.world = os.path.join(build, "game")

    def in_host(self, host, function, *args, env=None):
        script = ('source "$REPO/scripts/common.sh"; source "$REPO/scripts/table-services.sh"; '
                  + function + ' "$@" || exit 1; [ -z "${TABLE_DATABASE:-}" ] || echo "$TABLE_DATABASE"')
        full = dict(os.environ, REPO=self.repo, **(env or {}))
        return subprocess.run(["ip", "netns", "exec", self.ns[host], "bash", "-c", script, "_"] + list(args),
                              env=full, check=True, stdout=subprocess.PIPE, text=True).stdout.strip()

    def reaching_db(self, host):
        return self.database.replace("host=127.0.0.1", "host=" + self.db_address[host])

    def psql(self, sql):
        return subprocess.run(["ip", "netns", "exec", self.ns["db"], "psql", self.database, "-tAq", "-c", sql],
                              check=True, stdout=subprocess.PIPE, text=True).stdout.strip()

    def start(self, host, program, *args):
        log = open(os.path.join(self.dir, host + ".log"), "a")
        p = subprocess.Popen(["ip", "netns", "exec", self.ns[host], os.path.join(self.build, "server", program)]
                             + list(args), stdout=log, stderr=subprocess.STDOUT)
        self.procs[host] = p
        return p

    def start_worker(self, host):
        return self.start(host, "shoalward-table-worker", "--database", self.reaching_db(host), "--world",
                          self.world, "--checker", self.checker, "--name", host, "--base-cpu-ms", "500",
                          "--frames-per-cpu-second", "100000", "--lease-margin-ms", "1000", "--scratch", self.dir)

    def http(self, method, path, body=None, key=None):
        """curl on the server's host: the only way in, since its address is
        nowhere but in its own namespace."""
        cmd = ["ip", "netns", "exec", self.ns["srv"], "curl", "-s", "-X", method, "-w", "\n%{http_code}",
               "http://127.0.0.1:8380" + path]
        if key:
            cmd += ["-H", "Authorization: Bearer " + key]
        if body is not None:
            cmd += ["-H", "Content-Type: application/octet-stream", "--data-binary", "@-"]
        out = subprocess.run(cmd, input=body, stdout=subprocess.PIPE, check=False).stdout.decode()
        text, _, status = out.rpartition("\n")
        try:
            return int(status), json.loads(text)
        except ValueError:
            return int(status or 0), {}

    def verdict(self, round_id, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            status, shown = self.http("GET", "/api/rounds/%d" % round_id)
            if status == 200 and shown["status"] != "queued":
                return shown
            time.sleep(0.1)
        return {"status": "timed out"}

    def log(self, host):
        return open(os.path.join(self.dir, host + ".log")).read()

    def stop(self):
        for p in self.procs.values():
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                p.wait()
        try:
            self.in_host("db", "stop_postgres", self.dir)
        finally:
            for n in self.ns.values():
                subprocess.run(["ip", "netns", "pids", n], stdout=subprocess.DEVNULL)
                subprocess.run(["ip", "netns", "del", n])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repo", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--checker")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    checker = args.checker or os.path.join(build, "game", "shoalward-check")
    h = Hosts(os.path.abspath(args.repo), build, checker)
    fixtures = os.path.join(h.dir, "fixtures")
    os.makedirs(fixtures)
    long = table_test.cached_long_session(build, fixtures)
    demo = open(os.path.join(build, "game", "bmp", "demo.swr"), "rb").read()

    h.start("srv", "shoalward-table-server", "--database", h.reaching_db("srv"), "--world", h.world,
            "--listen", "127.0.0.1:8380")
    deadline = time.time() + 20
    while h.http("GET", "/healthz")[0] != 200 and time.time() < deadline:
        time.sleep(0.1)
    h.start_worker("w1")

    print("== a round checked on another host")
    status, shown = h.http("POST", "/api/rounds", with_name(demo, "HOSTS"), new_key())
    v = h.verdict(shown.get("id", 0), 30)
    owner = h.psql("SELECT lease_owner FROM rounds WHERE id = %d" % shown.get("id", 0))
    check(v.get("status") == "checked" and v.get("score") == header_result(demo)["score"] and owner == "w1",
          "the server's round is checked by the worker on host w1 (%s, %s)" % (v.get("status"), owner))

    print("== a worker host cut off mid-check")
    status, shown = h.http("POST", "/api/rounds", with_name(long, "CUTOFF"), new_key())
    rid = shown["id"]
    deadline = time.time() + 30
    while h.psql("SELECT lease_owner FROM rounds WHERE id = %d" % rid) != "w1" and time.time() < deadline:
        time.sleep(0.01)
    ip("-n", h.ns["w1"], "link", "set", "to-db", "down")
    check(h.psql("SELECT status || ' ' || lease_owner FROM rounds WHERE id = %d" % rid) == "queued w1",
          "host w1 took the round and is cut off from the database")
    h.start_worker("w2")
    v = h.verdict(rid, 60)
    owner = h.psql("SELECT lease_owner || ' ' || attempts FROM rounds WHERE id = %d" % rid)
    check(v.get("status") == "checked" and owner == "w2 2" and v.get("score") == header_result(long)["score"],
          "host w2 takes the round after the lease and checks it (%s, %s)" % (v.get("status"), owner))
    ip("-n", h.ns["w1"], "link", "set", "to-db", "up")
    deadline = time.time() + 40
    while "was taken by another worker" not in h.log("w1") and time.time() < deadline:
        time.sleep(0.2)
    check("round %d was taken by another worker" % rid in h.log("w1"),
          "host w1, back on the network, drops its late verdict")
    check(h.psql("SELECT status FROM rounds WHERE id = %d" % rid) == "checked"
          and "round %d checked" % rid not in h.log("w1"), "the round has the one verdict, w2's")

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks across hosts passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
