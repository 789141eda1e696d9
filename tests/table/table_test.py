#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""The world table against real components: a PostgreSQL cluster and an nginx
of the test's own (in the build folder, on 127.0.0.1), the table server and
check workers running the real checker in bubblewrap.

usage: table_test.py --repo REPO --build BUILD [--checker PATH]

Hostile submissions are refused with their reasons and leave no entry; rounds
recorded by the game's own driver are checked to their recorded results; and
the faults: the database restarted under load, a worker killed mid-check, a
round past its CPU budget, the server restarted with rounds queued."""

import argparse
import atexit
import hashlib
import http.client
import json
import os
import re
import secrets
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

# Replay header offsets (src/replay/format.h).
NAME_AT, SCORE_AT, KILLS_AT, FRAMES_AT = 46, 56, 58, 64
SPEED_AT, INPUT_BYTES_AT, DIGESTS_AT, HEADER = 69, 70, 74, 78

failures = []


def check(ok, what):
    if ok:
        print("  ok   " + what)
    else:
        print("  FAIL " + what)
        failures.append(what)
    return ok


def new_key():
    return secrets.token_hex(32)


def with_name(body, name):
    raw = name.encode().ljust(10, b"\0")
    return body[:NAME_AT] + raw + body[NAME_AT + 10:]


def patched(body, at, raw):
    return body[:at] + raw + body[at + len(raw):]


def header_result(body):
    score, kills, saves, frames = struct.unpack_from("<hhhh", body, SCORE_AT)
    return {"score": score, "kills": kills, "saves": saves, "frames": frames}


class Table:
    """The services of one test run, all under BUILD/table-test."""

    def __init__(self, repo, build, checker, folder="table-test"):
        self.repo, self.build, self.checker = repo, build, checker
        # Each user of the services has a folder of its own under BUILD, so
        # that the browser stage's table and this stage's run side by side.
        self.dir = os.path.join(build, folder)
        subprocess.run(["rm", "-rf", self.dir], check=True)
        os.makedirs(self.dir)
        if os.getuid() == 0:
            # The cluster's folder belongs to the postgres user.
            subprocess.run(["chmod", "755", self.dir], check=True)
        self.world = os.path.join(build, "game")
        self.pg_port = self.free_port()
        self.server_port = self.free_port()
        self.nginx_port = self.free_port()
        self.servers = []
        self.workers = {}
        self.logs = {}
        self.database = self.services("start_postgres", self.dir, str(self.pg_port))
        atexit.register(self.stop_all)

    @staticmethod
    def free_port():
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        return port

    def services(self, function, *args, env=None):
        script = ('source "$REPO/scripts/common.sh"; source "$REPO/scripts/table-services.sh"; '
                  + function + ' "$@" || exit 1; [ -z "${TABLE_DATABASE:-}" ] || echo "$TABLE_DATABASE"')
        full = dict(os.environ, REPO=self.repo, **(env or {}))
        out = subprocess.run(["bash", "-c", script, "_"] + list(args), env=full, check=True,
                             stdout=subprocess.PIPE, text=True)
        return out.stdout.strip()

    def psql(self, sql):
        out = subprocess.run(["psql", self.database, "-tAq", "-c", sql], check=True,
                             stdout=subprocess.PIPE, text=True)
        return out.stdout.strip()

    def start_server(self, *extra, from_file=False):
        log = open(os.path.join(self.dir, "server-%d.log" % len(self.servers)), "w")
        settings = ["--database", self.database, "--world", self.world, "--listen",
                    "127.0.0.1:%d" % self.server_port, "--rounds-per-hour", "25", "--origin",
                    "https://club.example"] + list(extra)
        if from_file:
            # The same settings as a host's config file: "name value" lines.
            path = os.path.join(self.dir, "server.conf")
            with open(path, "w") as f:
                f.write("# the test's server\n\n")
                for name, value in zip(settings[::2], settings[1::2]):
                    f.write("%s %s\n" % (name[2:], value))
            settings = ["--config", path]
        p = subprocess.Popen([os.path.join(self.build, "server", "shoalward-table-server")] + settings,
                             stdout=log, stderr=subprocess.STDOUT)
        self.servers.append(p)
        self.wait_for(lambda: self.request("GET", "/healthz", direct=True)[0] == 200, "the server answers")
        return p

    def stop_server(self):
        for p in self.servers:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                p.wait(10)

    def start_worker(self, name, *extra):
        path = os.path.join(self.dir, "worker-%s.log" % name)
        log = open(path, "a")
        p = subprocess.Popen([os.path.join(self.build, "server", "shoalward-table-worker"),
                              "--database", self.database, "--world", self.world,
                              "--checker", self.checker, "--name", name,
                              "--base-cpu-ms", "500", "--frames-per-cpu-second", "100000",
                              "--lease-margin-ms", "1000", "--scratch", self.dir] + list(extra),
                             stdout=log, stderr=subprocess.STDOUT)
        self.workers[name] = p
        self.logs[name] = path
        return p

    def stop_worker(self, name):
        p = self.workers.pop(name)
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            p.wait(20)

    def start_nginx(self):
        env = {"NGINX_SENDS_PER_MINUTE": "60000", "NGINX_BODY_TIMEOUT": "2s"}
        self.services("write_nginx_conf", self.dir, str(self.nginx_port), "",
                      "127.0.0.1:%d" % self.server_port, env=env)
        self.services("start_nginx", self.dir)

    def stop_all(self):
        for name in list(self.workers):
            p = self.workers.pop(name)
            if p.poll() is None:
                p.kill()
                p.wait()
        for p in self.servers:
            if p.poll() is None:
                p.kill()
                p.wait()
        try:
            self.services("stop_nginx", self.dir)
        finally:
            self.services("stop_postgres", self.dir)

    def request(self, method, path, body=None, key=None, direct=False, headers=None):
        port = self.server_port if direct else self.nginx_port
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
        h = dict(headers or {})
        if key is not None:
            h["Authorization"] = "Bearer " + key
        if body is not None:
            h["Content-Type"] = "application/octet-stream"
        try:
            c.request(method, path, body=body, headers=h)
            r = c.getresponse()
            data = r.read()
            return r.status, data, dict(r.getheaders())
        except (ConnectionError, http.client.HTTPException, socket.timeout) as e:
            return 0, str(e).encode(), {}
        finally:
            c.close()

    def send(self, body, key):
        status, data, _ = self.request("POST", "/api/rounds", body, key)
        try:
            return status, json.loads(data)
        except ValueError:
            return status, {"raw": data.decode(errors="replace")}

    def verdict(self, round_id, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            status, data, _ = self.request("GET", "/api/rounds/%d" % round_id)
            if status == 200:
                shown = json.loads(data)
                if shown["status"] != "queued":
                    return shown
            time.sleep(0.05)
        return {"status": "timed out"}

    def table(self, world="shipped", speed=100, limit=100):
        status, data, _ = self.request("GET", "/api/tables/%s?speed=%d&limit=%d" % (world, speed, limit),
                                       direct=True)
        return json.loads(data)["entries"] if status == 200 else None

    def rows(self, sql):
        return [line.split("|") for line in self.psql(sql).splitlines() if line]

    @staticmethod
    def wait_for(condition, what, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        raise SystemExit("gave up waiting: " + what)


def record(build, dir, name, script_lines):
    """A session played by the game's own replay driver, recorded to a file;
    returns the file's bytes and the driver's end line."""
    path = os.path.join(dir, name + ".swr")
    script = os.path.join(dir, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(script_lines + ["record " + path]) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([os.path.join(build, "tests", "replay", "replay_driver"), script,
                          os.path.join(build, "game")], env=env, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    with open(path, "rb") as f:
        return f.read()


def fresh_plays(build, dir, seeds):
    """A round of its own for each seed, recorded side by side. A play belongs
    to the first key that had it checked, so a test that needs a new key's
    round checked needs a play no other key has had checked."""
    plays = {}

    def one(seed):
        plays[seed] = record(build, dir, "play%d" % seed, ["seed %d" % seed, "frames 3000", "rounds 12",
                                                            "press 5 4", "release 300 4", "press 301 6"])

    threads = [threading.Thread(target=one, args=(seed,)) for seed in seeds]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return [plays[seed] for seed in seeds]


def with_input_after(body, extra):
    """The same file with items added after its input: the check stops at the
    round's end, so they change the file and not the play."""
    inputs = struct.unpack_from("<I", body, INPUT_BYTES_AT)[0]
    body = patched(body, INPUT_BYTES_AT, struct.pack("<I", inputs + len(extra)))
    return body[:HEADER + inputs] + extra + body[HEADER + inputs:]


def cross_builds(repo):
    """The ARM builds the ARM stage left (build-arm, build-arm64, build-armhf):
    for each, its name, its emulator's words and its replay driver, as its own
    recorded-session test runs them."""
    found = []
    for name in ("build-arm", "build-arm64", "build-armhf"):
        tests = os.path.join(repo, name, "tests", "replay", "CTestTestfile.cmake")
        if not os.path.exists(tests):
            continue
        line = re.search(r"add_test\(\[=\[replay\.recorded_session\]=\] (.*)\)", open(tests).read())
        words = re.findall(r'"([^"]*)"', line.group(1)) if line else []
        # check-recorded SESSION GAME_DIR [EMULATOR...] DRIVER
        if len(words) >= 5 and os.access(words[-1], os.X_OK):
            found.append((name, words[3:-1], words[-1], words[2]))
    return found


def cached_long_session(build, dir):
    """About ten minutes of play (21,800 running frames and more). Recording it
    takes the driver most of a minute, so a build keeps one and records it again
    only when shoalward-replay no longer checks it (the rules changed)."""
    keep = os.path.join(build, "table-fixtures")
    os.makedirs(keep, exist_ok=True)
    path = os.path.join(keep, "long.swr")
    if os.path.exists(path):
        ok = subprocess.run([os.path.join(build, "game", "shoalward-replay"), path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if ok:
            with open(path, "rb") as f:
                return f.read()
    body = record(build, keep, "long", ["seed 5", "frames 22000", "rounds 400", "press 10 6", "release 400 6",
                                         "press 401 2"])
    return body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repo", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--checker")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    checker = args.checker or os.path.join(build, "game", "shoalward-check")
    if not os.access(checker, os.X_OK):
        raise SystemExit("no checker at %s: build the shoalward-check target" % checker)

    t = Table(os.path.abspath(args.repo), build, checker)
    fixtures = os.path.join(t.dir, "fixtures")
    os.makedirs(fixtures)
    long_session = {}
    recorder = threading.Thread(target=lambda: long_session.update(body=cached_long_session(build, fixtures)))
    recorder.start()

    demo = open(os.path.join(build, "game", "bmp", "demo.swr"), "rb").read()
    two = record(build, fixtures, "two", open(os.path.join(t.repo, "tests", "replay", "sessions",
                                                                "two-rounds.session")).read().splitlines())
    three = record(build, fixtures, "three", ["seed 11", "frames 3000", "rounds 12", "press 5 4",
                                              "release 300 4", "press 301 6"])
    # The desktop's, the restart's, the race's (two) and the load's (up to 12 keys).
    fresh = fresh_plays(build, fixtures, list(range(201, 209)) + list(range(301, 313)))
    desk_play, restart_play, race_plays, after_play, dora_play = fresh[0], fresh[1], fresh[2:4], fresh[4], fresh[5]
    limited_play, copied_play, load_plays = fresh[6], fresh[7], fresh[8:]

    print("== the schema: two servers and a worker starting together on a new database")
    t.psql("CREATE DATABASE racing")
    racing = t.database.replace("dbname=shoalward", "dbname=racing")
    starters = [subprocess.Popen([os.path.join(build, "server", "shoalward-table-server"), "--database", racing,
                                  "--world", t.world, "--listen", "127.0.0.1:%d" % t.free_port()],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT) for _ in range(2)]
    starters.append(subprocess.Popen([os.path.join(build, "server", "shoalward-table-worker"), "--database", racing,
                                      "--world", t.world, "--checker", checker, "--until-idle"],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT))
    time.sleep(3)
    alive = [p.poll() is None for p in starters[:2]]
    for p in starters:
        if p.poll() is None:
            p.terminate()
        p.wait()
    applied = subprocess.run(["psql", racing, "-tAq", "-c", "SELECT name FROM schema_migrations ORDER BY name"],
                             stdout=subprocess.PIPE, text=True).stdout.split()
    shipped = sorted(os.listdir(os.path.join(t.repo, "server", "migrations")))
    check(alive == [True, True] and starters[2].returncode == 0 and applied == shipped,
          "all three start, and each migration is applied once (%s, %s)" % (alive, applied))

    t.start_server()
    t.start_nginx()
    t.start_worker("w1")
    t.start_worker("w2")

    print("== recorded rounds are checked to their recorded results")
    alice, bob = new_key(), new_key()
    played = [("ALICE", demo, alice), ("BOB", two, bob), ("ALICE2", three, alice)]
    sent = {}
    for name, body, key in played:
        status, shown = t.send(with_name(body, name), key)
        check(status == 202 and shown.get("status") == "queued", "%s is queued (%s %s)" % (name, status, shown))
        sent[name] = shown.get("id")
    for name, body, key in played:
        v = t.verdict(sent[name])
        want = header_result(body)
        got = {k: v.get(k) for k in want}
        check(v.get("status") == "checked" and got == want and v.get("name") == name,
              "%s checked to its recorded %s (%s)" % (name, want, v))
    entries = t.table()
    scores = [e["score"] for e in entries]
    check([e["place"] for e in entries] == list(range(1, len(entries) + 1)) and scores == sorted(scores, reverse=True),
          "the table is in order of score with places 1.. (%s)" % [(e["name"], e["score"]) for e in entries])
    for name, _, _ in played:
        v = t.verdict(sent[name])
        place = [e["place"] for e in entries if e["name"] == name]
        check(place and v.get("place") == place[0], "%s's round shows its place %s" % (name, place))
    again = t.send(with_name(demo, "ALICE"), bob)
    check(again[0] == 202 and again[1].get("id") == sent["ALICE"] and again[1].get("status") == "checked",
          "the same file again answers the round already known, whoever sends it (%s)" % (again,))
    status, data, _ = t.request("GET", "/api/rounds/%d/replay" % sent["BOB"])
    check(status == 200 and data == with_name(two, "BOB"), "a round's replay comes back byte for byte")
    for speed in (85, 70):
        name = "SLOW%d" % speed
        status, shown = t.send(patched(with_name(demo, name), SPEED_AT, bytes([speed])), alice)
        v = t.verdict(shown.get("id", 0))
        check(v.get("status") == "checked" and v.get("speed") == speed,
              "a round at %d%% is checked at %d (%s)" % (speed, speed, v.get("speed")))
    listed = {speed: [e["name"] for e in t.table(speed=speed)] for speed in (100, 85, 70)}
    check(listed[85] == ["SLOW85"] and listed[70] == ["SLOW70"] and not any(n.startswith("SLOW") for n in listed[100]),
          "each slower round is listed in its own speed's table only (%s)" % listed)

    print("== rounds recorded on the ARM builds, under qemu")
    builds = cross_builds(t.repo)
    if not builds:
        print("  NOT RUN: no ARM build here (scripts/test.d/90-arm makes build-arm, build-arm64, build-armhf)")
    session_lines = open(os.path.join(t.repo, "tests", "replay", "sessions", "two-rounds.session")).read()
    for name, emulator, driver, game in builds:
        path = os.path.join(fixtures, name + ".swr")
        with open(path + ".script", "w") as f:
            f.write(session_lines + "\nrecord %s\n" % path)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(emulator + [driver, path + ".script", game], env=env, check=True, stdout=subprocess.DEVNULL)
        body = with_name(open(path, "rb").read(), name.replace("build-", "").upper())
        # The session is BOB's play, so BOB's key sends it.
        status, shown = t.send(body, bob)
        v = t.verdict(shown.get("id", 0)) if status == 202 else {}
        want = header_result(body)
        check(v.get("status") == "checked" and {k: v.get(k) for k in want} == want
              and want == header_result(two), "%s's round (%s) is checked here to its result %s (%s)"
              % (name, os.path.basename(emulator[0]) if emulator else "native", want, v.get("status")))

    print("== shoalward-replay --send, through nginx")
    # A runtime folder of its own, so that the key the tool makes there is this run's.
    desk = os.path.join(fixtures, "desktop")
    shutil.copytree(os.path.join(build, "game"), desk, ignore=shutil.ignore_patterns("table-key", "topten",
                                                                                    "replays"))
    url = "http://127.0.0.1:%d" % t.nginx_port
    kept = os.path.join(fixtures, "desk.swr")
    with open(kept, "wb") as f:
        f.write(with_name(desk_play, "DESK"))
    sent_by_tool = subprocess.run([os.path.join(desk, "shoalward-replay"), "--send", url, kept],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    listed = [e for e in t.table() if e["name"] == "DESK"]
    check(sent_by_tool.returncode == 0 and listed and "place %d" % listed[0]["place"] in sent_by_tool.stdout
          and "scored %d" % header_result(desk_play)["score"] in sent_by_tool.stdout,
          "the tool's round is checked and it prints the place (%r)" % sent_by_tool.stdout.strip()[-120:])
    key_file = os.path.join(desk, "table-key")
    key_mode = os.stat(key_file).st_mode & 0o777 if os.path.exists(key_file) else None
    check(key_mode == 0o600 and t.psql("SELECT count(*) FROM players WHERE key_hash = sha256(decode('%s', 'hex'))"
                                       % open(key_file).read().strip()) == "1",
          "its key file (mode %s) is the player the table knows by the key's digest" % oct(key_mode or 0))
    with open(kept, "wb") as f:
        f.write(with_name(two, "ALICE"))
    held = subprocess.run([os.path.join(desk, "shoalward-replay"), "--send", url, kept],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(held.returncode != 0 and "held by another player" in held.stdout and len(held.stdout.splitlines()) == 1,
          "a name held by another key: one line and a failing status (%r)" % held.stdout.strip())

    print("== hostile submissions")
    carol = new_key()
    # Damage that the cheap checks see: refused at once, nothing stored.
    first_press = next(i for i in range(HEADER, len(two)) if two[i] < 0x20)
    flipped = patched(with_name(two, "H-FLIP"), first_press, bytes([two[first_press] ^ 0x04]))
    higher = patched(with_name(two, "H-SCORE"), SCORE_AT, struct.pack("<h", header_result(two)["score"] + 10))
    digests = 900000 // 64
    absurd = with_name(two, "H-FRAMES")
    inputs = struct.unpack_from("<I", absurd, INPUT_BYTES_AT)[0]
    absurd = patched(absurd, FRAMES_AT, struct.pack("<I", digests * 64))
    absurd = patched(absurd, DIGESTS_AT, struct.pack("<I", digests))
    absurd = absurd[:HEADER + inputs] + bytes(4 * digests)
    bad_item = patched(with_name(two, "H-ITEM"), HEADER, bytes([0x1f]))
    hostile = [
        # what, body, key, status, reason (a part of it)
        ("cut", with_name(two, "H-CUT")[:100], carol, 422, "cut short"),
        ("wrong magic", b"X" + with_name(two, "H-MAGIC")[1:], carol, 422, "not a SHOALWARD replay"),
        ("newer format", patched(with_name(two, "H-NEW"), 8, b"\x02\x00"), carol, 422, "newer than"),
        ("unknown world", patched(with_name(two, "H-WORLD"), 26, b"\x01\x02\x03\x04"), carol, 422,
         "does not keep"),
        ("absurd frame claim", absurd, carol, 422, "its input makes at most"),
        ("bad item", bad_item, carol, 422, "damaged replay input"),
        ("speed byte of 100", patched(with_name(two, "H-SPEED"), SPEED_AT, bytes([100])), carol, 422,
         "damaged replay header"),
        ("empty body", b"", carol, 422, "empty"),
        ("300 KiB", with_name(two, "H-BIG") + bytes(300 * 1024), carol, 413, ""),
        ("no key", with_name(two, "H-NOKEY"), None, 401, "player key"),
        ("a key in capitals", with_name(two, "H-CAPS"), carol.upper(), 401, "player key"),
        ("a key too short", with_name(two, "H-SHORT"), carol[:63], 401, "player key"),
        ("a name held by another key", with_name(three, "ALICE"), carol, 409, "the name is held by another player"),
        # The game pads a name with spaces to its width: these are BOB's name.
        ("a held name with a space after it", with_name(three, "BOB "), carol, 409, "held by another player"),
        ("a held name padded to its width", with_name(three, "BOB".ljust(10)), carol, 409, "held by another player"),
        ("a name of spaces only", with_name(three, "   "), carol, 422, "a round without a name"),
    ]
    for what, body, key, want, reason in hostile:
        status, shown = t.send(body, key)
        said = json.dumps(shown)
        check(status == want and reason in said, "%s: %d with its reason (%d %s)" % (what, want, status, said[:120]))
        stored = t.psql("SELECT count(*) FROM rounds WHERE file_hash = decode('%s', 'hex')"
                        % hashlib.sha256(body).hexdigest())
        check(stored == "0", "%s: nothing stored" % what)
    # Damage only a re-run sees: taken, then refused by the check.
    for what, body, reason in [("a flipped input byte", flipped, "H-FLIP"), ("a score above the input's", higher,
                                                                               "H-SCORE")]:
        # BOB's play damaged: his key sends it, so that only the check can refuse it.
        status, shown = t.send(body, bob)
        v = t.verdict(shown.get("id", 0)) if status == 202 else {}
        check(v.get("status") == "refused" and v.get("reason"), "%s: refused by the check (%s)" % (what, v))
    status, shown = t.send(with_name(two, "BOB  "), bob)
    v = t.verdict(shown.get("id", 0)) if status == 202 else {}
    check(v.get("status") == "checked" and v.get("name") == "BOB"
          and [e["name"] for e in t.table()].count("BOB") == 1,
          "BOB's own round under his padded name is his one entry (%s)" % v)
    # BOB's listed round, sent by another key with only what a sender may
    # write freely changed: the check makes BOB's score, and the play is his.
    copies = [
        ("only the name", with_name(two, "H-COPY")),
        ("input added after the round's end", with_input_after(with_name(two, "H-COPYIN"), b"\x80\x80\x05")),
        ("the speed byte at 85", patched(with_name(two, "H-COPY85"), SPEED_AT, bytes([85]))),
        ("another date", patched(with_name(two, "H-COPYDATE"), 38, struct.pack("<q", 1700000000))),
    ]
    for what, body in copies:
        status, shown = t.send(body, carol)
        check(status == 409 and shown.get("reason") == "another player's round under a new name",
              "a copy of another player's round, %s: refused before its check (%s %s)" % (what, status, shown))
    # A body that trickles: nginx gives up on it.
    s = socket.create_connection(("127.0.0.1", t.nginx_port), timeout=15)
    s.sendall(("POST /api/rounds HTTP/1.1\r\nHost: table\r\nAuthorization: Bearer %s\r\n"
               "Content-Type: application/octet-stream\r\nContent-Length: %d\r\n\r\n" % (carol, len(two))).encode())
    s.sendall(two[:20])
    started = time.time()
    try:
        reply = s.recv(200)
    except socket.timeout:
        reply = b""
    s.close()
    waited = time.time() - started
    # nginx ends such a request with 408, which it says by closing, at its
    # body timeout (2 s here); nothing reached the server.
    check((reply == b"" or reply.startswith(b"HTTP/1.1 408")) and 1.5 < waited < 6,
          "a body that trickles is timed out (%r after %.1f s)" % (reply[:40], waited))
    names = {e["name"] for e in t.table()}
    check(not any(n.startswith("H-") for n in names), "no hostile round has an entry (%s)" % sorted(names))
    check(t.psql("SELECT count(*) FROM entries WHERE name LIKE 'H-%'") == "0", "no hostile entry in the store")

    print("== players")
    limited = new_key()
    answers = [t.send(with_name(limited_play, "RL%02d" % i), limited)[0] for i in range(26)]
    check(answers[:25] == [202] * 25 and answers[25] == 429, "a key gets 25 rounds an hour, then 429 (%s)" % answers)
    status, data, headers = t.request("OPTIONS", "/api/rounds", headers={"Origin": "https://club.example"},
                                      direct=True)
    check(headers.get("Access-Control-Allow-Origin") == "https://club.example", "CORS for a listed origin")
    status, data, headers = t.request("GET", "/api/tables/shipped", headers={"Origin": "https://other.example"},
                                      direct=True)
    check("Access-Control-Allow-Origin" not in headers, "no CORS for an origin not listed")
    # Through nginx's cache: an answer kept for one origin is not given to another.
    seen = []
    for origin in (None, "https://club.example", "https://other.example", "https://club.example"):
        _, _, headers = t.request("GET", "/api/tables/shipped?limit=7", headers={"Origin": origin} if origin else {})
        seen.append(headers.get("Access-Control-Allow-Origin"))
    check(seen == [None, "https://club.example", None, "https://club.example"],
          "nginx's cached table answers keep each origin's CORS (%s)" % seen)
    # A player deleted while a worker writes a verdict of theirs: the worker
    # holds the round's row and then adds the name (the key's row in players
    # is what the name refers to). The deletion waits for the verdict and then
    # takes it all away; neither side is lost to a deadlock.
    dora = new_key()
    status, shown = t.send(with_name(dora_play, "DORA"), dora)
    t.verdict(shown.get("id", 0))
    holder = subprocess.Popen(["psql", t.database, "-q", "-v", "ON_ERROR_STOP=1"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    holder.stdin.write("BEGIN; SELECT 1 FROM rounds WHERE id = %d FOR UPDATE;\n" % shown.get("id", 0))
    holder.stdin.flush()
    time.sleep(0.5)
    deleted = []
    deleter = threading.Thread(target=lambda: deleted.append(t.request("DELETE", "/api/players/me", key=dora)))
    deleter.start()
    time.sleep(0.5)
    holder.stdin.write("INSERT INTO names (name, key_hash) VALUES ('DORA2', sha256(decode('%s', 'hex'))) "
                       "ON CONFLICT DO NOTHING; COMMIT;\n" % dora)
    holder.stdin.close()
    said = holder.stdout.read()
    holder.wait()
    deleter.join()
    check(holder.returncode == 0 and deleted[0][0] == 200
          and t.psql("SELECT count(*) FROM names WHERE key_hash = sha256(decode('%s', 'hex'))" % dora) == "0",
          "a player deleted while a verdict of theirs is written: both end (%s, %s %s)"
          % (said.strip()[-80:], deleted[0][0], deleted[0][1][:60]))
    status, data, _ = t.request("DELETE", "/api/players/me", key=alice)
    check(status == 200, "DELETE /api/players/me (%d %s)" % (status, data[:80]))
    left = t.psql("SELECT count(*) FROM rounds r JOIN players p USING (key_hash) "
                  "WHERE p.key_hash = sha256(decode('%s', 'hex'))" % alice)
    check(left == "0" and "ALICE" not in {e["name"] for e in t.table()}, "the player's rounds and entries are gone")
    status, shown = t.send(with_name(three, "ALICE"), carol)
    v = t.verdict(shown.get("id", 0)) if status == 202 else {}
    check(v.get("status") == "checked", "the name is free again for another key (%s)" % v)
    check(t.psql("SELECT count(*) FROM players WHERE length(key_hash) <> 32") == "0"
          and t.psql("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public' "
                     "AND column_name ~ 'addr|ip|mail'") == "0",
          "the store holds key digests and no address")
    status, data, _ = t.request("GET", "/metrics")
    metrics = data.decode()
    check(status == 200 and re.search(r"^shoalward_table_rounds_checked_total [1-9]", metrics, re.M)
          and re.search(r'^shoalward_table_rounds_refused_total\{stage="submit"\} [1-9]', metrics, re.M),
          "/metrics counts checked and refused rounds")

    print("== faults: the database restarted under load")
    posted, answers_seen, stop = [], [], threading.Event()

    def load():
        i = 0
        while not stop.is_set():
            # A new key every 20 rounds (the hour's limit is 25), each key
            # with its own play, so that every round can be checked.
            if i % 20 == 0:
                key = new_key()
            if i // 20 >= len(load_plays):
                break
            status, shown = t.send(with_name(load_plays[i // 20], "PG%05d" % i), key)
            answers_seen.append(status)
            if status == 202:
                posted.append(shown["id"])
            i += 1
            time.sleep(0.03)

    poster = threading.Thread(target=load)
    poster.start()
    time.sleep(1.5)
    t.services("stop_postgres", t.dir)
    time.sleep(2)
    t.services("start_postgres", t.dir, str(t.pg_port))
    time.sleep(2)
    stop.set()
    poster.join()
    check(503 in answers_seen and set(answers_seen) <= {202, 503},
          "writes answer 503 while the database is down, 202 otherwise (%s)"
          % {s: answers_seen.count(s) for s in set(answers_seen)})
    verdicts = [t.verdict(i, 60)["status"] for i in posted]
    check(verdicts and all(v == "checked" for v in verdicts),
          "every one of %d rounds that got 202 is checked" % len(posted))

    print("== faults: a worker killed mid-check")
    t.stop_worker("w1")
    t.stop_worker("w2")
    recorder.join()
    long = long_session["body"]
    t.start_worker("wk")
    long_key = new_key()
    status, shown = t.send(with_name(long, "LONG"), long_key)
    victim = t.workers["wk"]

    def mid_check():
        owner = t.psql("SELECT lease_owner FROM rounds WHERE id = %d AND status = 'queued'" % shown["id"])
        children = subprocess.run(["pgrep", "-P", str(victim.pid)], stdout=subprocess.PIPE).stdout.strip()
        return owner == "wk" and children

    t.wait_for(mid_check, "the worker is checking the long round", 30)
    victim.kill()
    victim.wait()
    t.workers.pop("wk")
    check(t.psql("SELECT status || ' ' || attempts FROM rounds WHERE id = %d" % shown["id"]) == "queued 1",
          "the killed worker's round stays queued under its lease")
    t.start_worker("heir")
    v = t.verdict(shown["id"], 60)
    owner = t.psql("SELECT lease_owner || ' ' || attempts FROM rounds WHERE id = %d" % shown["id"])
    check(v.get("status") == "checked" and owner == "heir 2" and v.get("score") == header_result(long)["score"],
          "another worker takes the round after the lease and checks it (%s, %s)" % (owner, v.get("status")))

    print("== faults: a round past its CPU budget")
    t.stop_worker("heir")
    # The long round needs a few tenths of a second; this worker gives every
    # round 100 ms, enough for the demo's few hundred frames.
    t.start_worker("tight", "--base-cpu-ms", "100", "--frames-per-cpu-second", "100000000")
    # The long round's own player, under another name: a new key's copy would be refused unchecked.
    status, over = t.send(with_name(long, "TOOLONG"), long_key)
    v = t.verdict(over["id"], 60)
    check(v.get("status") == "refused" and "CPU budget" in v.get("reason", ""), "refused past its budget (%s)" % v)
    status, after = t.send(with_name(after_play, "AFTER"), new_key())
    v = t.verdict(after["id"], 30)
    check(v.get("status") == "checked" and t.workers["tight"].poll() is None,
          "the worker goes on and checks the next round (%s)" % v.get("status"))
    t.stop_worker("tight")
    # Too little memory for any check to start: each try ends without a
    # verdict, the lease passes on, and the round is refused when its tries
    # are used up, while the worker goes on.
    t.start_worker("starved", "--memory-mib", "2", "--attempts", "2")
    status, starved = t.send(with_name(demo, "STARVED"), new_key())
    v = t.verdict(starved["id"], 60)
    check(v.get("status") == "refused" and "did not finish in 2 tries" in v.get("reason", "")
          and t.workers["starved"].poll() is None, "a round no check can finish is refused after its tries (%s)" % v)
    t.stop_worker("starved")

    print("== faults: the server restarted with rounds queued (its settings from a config file)")
    restarter = new_key()
    queued = [t.send(with_name(restart_play, "RS%d" % i), restarter)[1]["id"] for i in range(3)]
    # Two keys' rounds under one new name, both queued before either is
    # checked: the first checked takes the name, the check refuses the other.
    racing = [t.send(with_name(body, "RACE"), new_key()) for body in race_plays]
    # One play from two keys, both queued before either is checked: the
    # first checked takes the play, the check refuses the other.
    copied = [t.send(with_name(copied_play, name), new_key()) for name in ("FIRST", "SECOND")]
    t.stop_server()
    t.start_server(from_file=True)
    t.start_worker("w3")
    check(all(t.verdict(i, 30)["status"] == "checked" for i in queued), "the queued rounds are checked after it")
    raced = [t.verdict(shown.get("id", 0), 30) for _, shown in racing]
    check([s for s, _ in racing] == [202, 202] and [v.get("status") for v in raced] == ["checked", "refused"]
          and raced[1].get("reason") == "the name is held by another player",
          "one new name from two keys: the first round checked takes it (%s)"
          % [(v.get("status"), v.get("reason")) for v in raced])
    copied_v = [t.verdict(shown.get("id", 0), 30) for _, shown in copied]
    check([s for s, _ in copied] == [202, 202] and [v.get("status") for v in copied_v] == ["checked", "refused"]
          and copied_v[1].get("reason") == "another player's round under a new name",
          "one play from two keys: the first round checked takes it (%s)"
          % [(v.get("status"), v.get("reason")) for v in copied_v])
    t.stop_worker("w3")

    print("== every round got one verdict")
    lines = []
    for path in t.logs.values():
        lines += re.findall(r"round (\d+) (?:checked|refused)", open(path).read())
    twice = sorted({i for i in lines if lines.count(i) > 1})
    check(not twice, "no round was given a verdict twice (%s)" % twice[:10])
    check(t.psql("SELECT count(*) FROM rounds WHERE status = 'queued'") == "0", "no round is left queued")

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all table checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
