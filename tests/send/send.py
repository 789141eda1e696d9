#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""shoalward-replay --send against a small world table of the test's own on
loopback, which answers each scenario (a part of the URL's path) as a table
may: checked with a place or none, at a slower speed, the same file already
known, refused by the check or by the cheap checks, the name held, too large,
busy, rate-limited, an error, an answer that is not JSON, a round that stays
queued, a server that never answers, a round that is gone; and nothing
listening. Every verdict must be printed with its numbers and place, every
failure as one line with a non-zero status. The player key: made on the first
send (64 lowercase hex digits, mode 0600, in the player's folder: the build's
runtime folder, or for the installed layout $XDG_DATA_HOME/shoalward or
~/.local/share/shoalward), sent as the Bearer key of every POST and the same
on the next send; a link, a damaged key, a file that is no replay or too
large: one line, nothing sent, nothing changed.

usage: send.py REPLAY_PROGRAM REPLAY_FILE
"""

import http.server
import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM, ROUND = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
HEX = set("0123456789abcdef")
failures = []
posts = []  # (scenario, headers, body) of every POST the table took
polls = {}  # scenario -> GETs so far


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


ROUND_FIELDS = {"score": 111, "kills": 65, "saves": 62, "frames": 383, "name": "DEMO", "world": "4d63056a0b259f5e"}


def checked(**more):
    return dict(status="checked", speed=100, **ROUND_FIELDS, **more)


# scenario -> (the POST's status and body, the GETs' answers in turn: the last one repeats)
SCENARIOS = {
    "ok": ((202, {"id": "r1", "status": "queued", "url": "/api/rounds/r1"}),
           [(200, {"id": "r1", "status": "queued"}), (200, {"id": "r1", "status": "queued"}),
            (200, checked(id="r1", place=3))]),
    "known": ((200, checked(id=7, place=1)), [(200, checked(id=7, place=1))]),
    "slow": ((202, {"id": "s", "status": "queued"}), [(200, dict(checked(id="s", place=2), speed=70))]),
    "noplace": ((202, {"id": "n", "status": "queued"}), [(200, checked(id="n"))]),
    "later": ((202, {"id": "x", "status": "queued"}),
              [(200, {"id": "x", "status": "refused", "reason": "disagrees with the game at frame 64"})]),
    "cheap": ((422, {"status": "refused", "reason": "made on another world"}), []),
    "held": ((409, {"status": "refused", "reason": "the name is held by another player"}), []),
    "heldbare": ((409, None), []),
    "large": ((413, None), []),
    "busy": ((503, None), []),
    "limited": ((429, None), []),
    "broken": ((500, None), []),
    "garbage": ((202, "this is no JSON"), []),
    "forever": ((202, {"id": "f", "status": "queued"}), [(200, {"id": "f", "status": "queued"})]),
    "gone": ((202, {"id": "g", "status": "queued"}), [(404, {"error": "no such round"})]),
    "hang": (None, []),
}


class Table(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = b"" if body is None else (body if isinstance(body, str) else json.dumps(body)).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json" if isinstance(body, dict) else "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        scenario, _, rest = self.path.strip("/").partition("/")
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        posts.append((scenario, dict(self.headers), body))
        if rest != "api/rounds" or scenario not in SCENARIOS:
            return self.answer(404, {"error": "no such path"})
        first = SCENARIOS[scenario][0]
        if first is None:
            time.sleep(20)  # a table that never answers in time
            return
        self.answer(*first)

    def do_GET(self):
        scenario, _, rest = self.path.strip("/").partition("/")
        turns = SCENARIOS.get(scenario, (None, []))[1]
        if not rest.startswith("api/rounds/") or not turns:
            return self.answer(404, {"error": "no such round"})
        n = polls.get(scenario, 0)
        polls[scenario] = n + 1
        self.answer(*turns[min(n, len(turns) - 1)])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def run(program, words, env=None):
    started = time.monotonic()
    result = subprocess.run([program, "--send"] + words, capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, **(env or {})))
    return result, time.monotonic() - started


def one_line(result, label):
    lines = result.stderr.splitlines()
    if len(lines) != 1:
        fail(f"{label}: {len(lines)} lines on standard error, not one: {result.stderr!r}")
        return ""
    return lines[0]


def layout(root, installed):
    """A copy of the program, in a build's runtime folder or as the package lays it out."""
    if installed:
        folder = os.path.join(root, "lib", "games", "shoalward")
        os.makedirs(os.path.join(root, "share", "games", "shoalward", "bmp"))
    else:
        folder = os.path.join(root, "game")
        os.makedirs(os.path.join(folder, "bmp"))
        open(os.path.join(folder, "bmp", "ocean.elf"), "w").write("#:1,4,4,1,1\n")
    os.makedirs(folder, exist_ok=True)
    program = os.path.join(folder, "shoalward-replay")
    shutil.copy(PROGRAM, program)
    return program, folder


def key_in(folder, label):
    path = os.path.join(folder, "table-key")
    if not os.path.isfile(path) or os.path.islink(path):
        fail(f"{label}: no key file {path}")
        return None
    mode = stat.S_IMODE(os.lstat(path).st_mode)
    text = open(path).read()
    if mode != 0o600:
        fail(f"{label}: the key file's mode is {mode:o}, not 600")
    if len(text) != 65 or not set(text[:64]) <= HEX or text[64] != "\n":
        fail(f"{label}: the key file does not hold 64 lowercase hex digits: {text!r}")
    return text[:64]


def main():
    server = Server(("127.0.0.1", 0), Table)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    work = tempfile.mkdtemp()
    os.umask(0o022)
    try:
        program, folder = layout(os.path.join(work, "build"), installed=False)
        round_bytes = open(ROUND, "rb").read()

        # Verdicts: one line on stdout (and the key's place after the first).
        verdicts = [
            ("ok", "checked: DEMO scored 111 (65 kills, 62 saves, 383 frames): place 3 on the world table"),
            ("known", "checked: DEMO scored 111 (65 kills, 62 saves, 383 frames): place 1 on the world table"),
            ("slow", "checked: DEMO scored 111 (65 kills, 62 saves, 383 frames): place 2 on the world table at 70%"),
            ("noplace", "checked: DEMO scored 111 (65 kills, 62 saves, 383 frames): no place on the world table"),
        ]
        key = None
        for scenario, line in verdicts:
            result, _ = run(program, [f"{base}/{scenario}/", ROUND])
            out = result.stdout.splitlines()
            if result.returncode != 0 or not out or out[0] != line or result.stderr:
                fail(f"{scenario}: status {result.returncode}, {result.stdout!r} {result.stderr!r}; wanted {line!r}")
            if key is None:
                key = key_in(folder, "the first send")
                want = f"your player key, which holds your names on the table: {folder}/table-key"
                if out[1:] != [want]:
                    fail(f"the first send does not say where the key is: {out[1:]}")
            elif out[1:]:
                fail(f"{scenario}: more than the verdict on a later send: {out[1:]}")
        if polls.get("ok") != 3:
            fail(f"the client asked {polls.get('ok')} times for the round that was checked at the third")
        if key_in(folder, "after four sends") != key:
            fail("a later send changed the key")
        for scenario, headers, body in posts:
            if headers.get("Authorization") != f"Bearer {key}":
                fail(f"{scenario}: sent with {headers.get('Authorization')!r}, not the key")
            if headers.get("Content-Type") != "application/octet-stream" or body != round_bytes:
                fail(f"{scenario}: the body is not the file's bytes as an octet-stream")

        # Failures: one line on stderr, the status.
        failing = [
            ("later", 1, "refused: disagrees with the game at frame 64"),
            ("cheap", 1, "refused: made on another world"),
            ("held", 1, "refused: the name is held by another player"),
            ("heldbare", 1, "refused: the name is held by another player"),
            ("large", 1, "refused: too large for the world table"),
            ("busy", 3, "the world table is not taking rounds at the moment (HTTP 503): try later"),
            ("limited", 3, "the world table takes no more rounds from this player or address for now: try later"),
            ("broken", 3, "the world table answered HTTP 500"),
            ("garbage", 3, "the world table took the round but named no round to ask after"),
            ("gone", 3, "the world table answered HTTP 404 for round g"),
            ("forever", 3, "no verdict from the world table within 2 s: round f is still queued"),
            ("hang", 3, f"cannot send to {base}/hang: "),
            ("nowhere", 3, "cannot send to http://127.0.0.1:"),
        ]
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            closed = s.getsockname()[1]  # bound, never listening: nothing answers there
            for scenario, status, line in failing:
                url = f"http://127.0.0.1:{closed}" if scenario == "nowhere" else f"{base}/{scenario}"
                result, took = run(program, [url, ROUND, "--wait", "2"])
                got = one_line(result, scenario)
                if result.returncode != status or not got.startswith(line) or result.stdout:
                    fail(f"{scenario}: status {result.returncode}, {got!r} {result.stdout!r}; wanted {status}, {line!r}")
                if took > 8:
                    fail(f"{scenario}: took {took:.1f} s with a wait of 2")
        if key_in(folder, "after the failures") != key:
            fail("a failed send changed the key")

        # What is refused before anything is sent: nothing sent, no key made.
        fresh, fresh_folder = layout(os.path.join(work, "fresh"), installed=False)
        large = os.path.join(work, "large.swr")
        open(large, "wb").write(round_bytes + bytes(300 * 1024))
        notreplay = os.path.join(work, "notes.txt")
        open(notreplay, "w").write("no replay\n")
        link = os.path.join(work, "link.swr")
        os.symlink(ROUND, link)
        before = len(posts)
        too_large = f"too large for the world table ({len(round_bytes) + 300 * 1024} bytes; it takes at most 262144)"
        for path, line in ((large, too_large),
                           (notreplay, "not a SHOALWARD replay"), (link, "a link, not a replay"),
                           (os.path.join(work, "none.swr"), "No such file or directory")):
            result, _ = run(fresh, [f"{base}/ok", path])
            got = one_line(result, line)
            if result.returncode != 1 or got != f"{path}: {line}":
                fail(f"{path}: status {result.returncode}, {got!r}; wanted 1 and {line!r}")
        if os.path.lexists(os.path.join(fresh_folder, "table-key")):
            fail("a file refused before sending made a key")
        # What is in the key's place is the player's: one line, nothing sent, nothing changed.
        target = os.path.join(work, "elsewhere")
        os.symlink(target, os.path.join(fresh_folder, "table-key"))
        result, _ = run(fresh, [f"{base}/ok", ROUND])
        got = one_line(result, "a link as the key")
        if result.returncode != 3 or "table-key: a link, not a key" not in got or os.path.lexists(target):
            fail(f"a link as the key: status {result.returncode}, {got!r}")
        os.unlink(os.path.join(fresh_folder, "table-key"))
        open(os.path.join(fresh_folder, "table-key"), "w").write("0123\n")
        result, _ = run(fresh, [f"{base}/ok", ROUND])
        got = one_line(result, "a damaged key")
        if result.returncode != 3 or "table-key: not a player key" not in got:
            fail(f"a damaged key: status {result.returncode}, {got!r}")
        if open(os.path.join(fresh_folder, "table-key")).read() != "0123\n":
            fail("a damaged key was changed")
        if len(posts) != before:
            fail(f"{len(posts) - before} rounds were sent that should not have been")

        # The installed layout: the player's folder the game's own command makes.
        installed, _ = layout(os.path.join(work, "usr"), installed=True)
        home = os.path.join(work, "home")
        xdg = os.path.join(work, "xdg")
        for env, where, label in (
                ({"HOME": home, "XDG_DATA_HOME": ""}, os.path.join(home, ".local/share/shoalward"), "HOME"),
                ({"HOME": home, "XDG_DATA_HOME": xdg}, os.path.join(xdg, "shoalward"), "XDG_DATA_HOME"),
                ({"HOME": home, "XDG_DATA_HOME": "relative/data"}, os.path.join(home, ".local/share/shoalward"),
                 "a relative XDG_DATA_HOME")):
            result, _ = run(installed, [f"{base}/known", ROUND], env)
            if result.returncode != 0:
                fail(f"installed, {label}: status {result.returncode}, {result.stderr!r}")
            key_in(where, f"installed, {label}")
        if os.path.exists(os.path.join(work, "usr", "lib", "games", "shoalward", "table-key")):
            fail("the installed program kept the key beside itself")

        for words in ([], [base], [base, ROUND, "--wait"], [base, ROUND, "--wait", "0"],
                      [base, ROUND, "--wait", "soon"], [base, ROUND, "extra"]):
            result, _ = run(program, words)
            if result.returncode != 2 or len(result.stderr.splitlines()) != 1:
                fail(f"usage {words}: status {result.returncode}, {result.stderr!r}")
    finally:
        server.shutdown()
        shutil.rmtree(work)


main()
if failures:
    print(f"{len(failures)} failures", file=sys.stderr)
    sys.exit(1)
print("shoalward-replay --send: every verdict and failure as it should be")
