#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""shoalward-check gives shoalward-replay's verdict on every replay the tests
have: the sessions and scripts recorded here with the replay driver (one at
70% speed), the shipped demo, and a table of damaged copies. A checked round
carries the numbers shoalward-replay replays it to; a refused one carries the
reason shoalward-replay prints. Then the checker's own edges: --world given
relative to another folder, a world changed by a byte, a world folder without
the world, a world that does not load, and its usage.

usage: agree.py GAME_DIR SOURCE_DIR [EMULATOR...] DRIVER
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

GAME_DIR, SOURCE_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
EMULATOR, DRIVER = sys.argv[3:-1], os.path.abspath(sys.argv[-1])
CHECK = os.path.join(GAME_DIR, "shoalward-check")
REPLAY = os.path.join(GAME_DIR, "shoalward-replay")
WORLD_FILES = ["bmp/ocean.elf", "bmp/sprite.elf", "bmp/fish.elf", "bmp/predator.elf", "bmp/islands.elf",
               "wav/racket.elf"]
CONTRACT_KEYS = {
    "checked": ["verdict", "score", "kills", "saves", "frames", "runningFrames", "speed", "name", "world", "version"],
    "refused": ["verdict", "reason"],
    "error": ["verdict", "reason"],
}
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def run(command, cwd=None):
    return subprocess.run(EMULATOR + command, capture_output=True, text=True, cwd=cwd, timeout=600)


def verdict_of(result, label):
    """The checker's one JSON line, or None (with the failure noted)."""
    lines = result.stdout.splitlines()
    if len(lines) != 1:
        fail(f"{label}: the checker printed {len(lines)} lines, not one: {result.stdout!r} {result.stderr!r}")
        return None
    try:
        line = json.loads(lines[0])
    except json.JSONDecodeError as error:
        fail(f"{label}: not a JSON line ({error}): {lines[0]!r}")
        return None
    keys = CONTRACT_KEYS.get(line.get("verdict"))
    if keys is None or list(line) != keys:
        fail(f"{label}: the line's fields are not the contract's: {lines[0]}")
        return None
    return line


def header_of(path):
    data = open(path, "rb").read()
    number = lambda at, size: int.from_bytes(data[at:at + size], "little")
    return {"digest": number(26, 8), "name": data[46:56].rstrip(b"\0").decode("ascii", "replace"),
            "speed": number(69, 1)}


def agree(path, label, want):
    """Both tools on one file; `want` is the verdict the file must get."""
    replay = run([REPLAY, path])
    check = run([CHECK, path])
    line = verdict_of(check, label)
    if line is None:
        return None
    if line["verdict"] != want:
        fail(f"{label}: checked as {line['verdict']}, wanted {want}: {check.stdout.strip()}")
    want_status = {"checked": 0, "refused": 1}.get(line["verdict"], 2)
    if check.returncode != want_status:
        fail(f"{label}: the checker's status is {check.returncode} for a {line['verdict']} line")
    if replay.returncode != check.returncode:
        fail(f"{label}: shoalward-replay ends {replay.returncode}, shoalward-check {check.returncode}")
    if line["verdict"] == "checked":
        replayed = re.search(r"^replayed: score (-?\d+) kills (-?\d+) saves (-?\d+) frames (-?\d+) "
                             r"\((\d+) running frames\)$", replay.stdout, re.M)
        ours = [line[k] for k in ("score", "kills", "saves", "frames", "runningFrames")]
        if replayed is None or [int(n) for n in replayed.groups()] != ours:
            fail(f"{label}: the checker's round {ours} is not shoalward-replay's: {replay.stdout!r}")
        header = header_of(path)
        speed = header["speed"] or 100
        if (line["name"], line["world"], line["speed"]) != (header["name"], f"{header['digest']:016x}", speed):
            fail(f"{label}: name, world or speed are not the header's: {line}")
    elif line["verdict"] == "refused":
        said = replay.stderr.strip().splitlines()
        theirs = said[-1] if said else ""
        if theirs != f"{path}: {line['reason']}":
            fail(f"{label}: the checker's reason {line['reason']!r} is not shoalward-replay's {theirs!r}")
    print(f"{label}: {check.stdout.strip()}")
    return line


def patched(source, target, at, data):
    shutil.copy(source, target)
    with open(target, "r+b") as f:
        f.seek(at)
        f.write(data)
    return target


def world_digest(folder):
    """The world files' digest as the game takes it: FNV-1a over each name and its bytes."""
    value = 1469598103934665603
    for name in WORLD_FILES:
        for byte in name.encode() + open(os.path.join(folder, name), "rb").read():
            value = ((value ^ byte) * 1099511628211) & (2**64 - 1)
    return value


def copy_world(target):
    for name in WORLD_FILES:
        os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
        shutil.copy(os.path.join(GAME_DIR, name), os.path.join(target, name))
    return target


def record(work, script_path, name, speed=None):
    script = os.path.join(work, name + ".script")
    out = os.path.join(work, name + ".swr")
    with open(script, "w") as f:
        f.write(open(script_path).read() + f"\nrecord {out}\n")
    command = [DRIVER] + (["--speed", str(speed)] if speed else []) + [script, GAME_DIR]
    result = run(command)
    if result.returncode != 0 or not os.path.exists(out):
        fail(f"{name}: the driver did not record it: {result.stderr.strip()}")
        return None
    return out


def main():
    os.environ.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    work = tempfile.mkdtemp()
    try:
        replay_dir = os.path.join(SOURCE_DIR, "tests", "replay")
        session = record(work, os.path.join(replay_dir, "sessions", "two-rounds.session"), "session")
        slow = record(work, os.path.join(replay_dir, "sessions", "two-rounds.session"), "slow", speed=70)
        scripts = sorted(os.listdir(os.path.join(replay_dir, "scripts")))
        recorded = [record(work, os.path.join(replay_dir, "scripts", s), s[:-7]) for s in scripts
                    if s.endswith(".replay")]
        if session is None or slow is None or None in recorded:
            return
        for path in [session] + recorded:
            agree(path, os.path.basename(path), "checked")
        line = agree(slow, "at 70%", "checked")
        if line is not None and line["speed"] != 70:
            fail(f"the round played at 70% says speed {line['speed']}")
        agree(os.path.join(GAME_DIR, "bmp", "demo.swr"), "shipped demo", "checked")

        data = open(session, "rb").read()
        size = len(data)
        input_bytes = int.from_bytes(data[70:74], "little")
        running = int.from_bytes(data[64:68], "little")
        damaged = [
            # name, offset, bytes (None: see below), verdict
            ("cut", None, None, "refused"),
            ("empty", None, None, "refused"),
            ("trailing byte", None, None, "refused"),
            ("wrong magic", 0, b"XHOALRPL", "refused"),
            ("newer format", 8, b"\x02\x00", "refused"),
            ("another world", 26, b"\x01\x02\x03\x04", "refused"),
            ("left instead of right at frame 10", 79, b"\x02", "refused"),
            ("a header score above the inputs'", 56, b"\x01\x00", "refused"),
            ("more kills in the header", 58, b"\x00\x00", "refused"),
            ("another round length in the header", 62, b"\x01\x00", "refused"),
            ("an absurd frame count", 64, b"\xff\xff\xff\x7f", "refused"),
            ("running frames short of the round's end", 64, None, "refused"),
            ("the map view at the opening", 68, b"\x01", "refused"),
            ("a byte that stands for nothing", 79, b"\x7f", "refused"),
            ("a speed byte of 100", 69, b"\x64", "refused"),
            ("a speed byte of 85", 69, b"\x55", "checked"),
            ("a name with a quote and a backslash", 46, b'A"B\\C\0\0\0\0\0', "checked"),
            ("the last digest changed", size - 4, b"\x00\x00\x00\x00", "refused"),
            ("the input's last item dropped", None, None, "refused"),
        ]
        for name, at, patch, want in damaged:
            target = os.path.join(work, re.sub(r"\W+", "-", name) + ".swr")
            if name == "cut":
                open(target, "wb").write(data[:100])
            elif name == "empty":
                open(target, "wb").close()
            elif name == "trailing byte":
                open(target, "wb").write(data + b"\x80")
            elif name == "running frames short of the round's end":
                # The same count of digests, the round's end some frames later than the file says.
                patched(session, target, 64, (running - running % 64).to_bytes(4, "little"))
            elif name == "the input's last item dropped":
                body = bytearray(data)
                del body[78 + input_bytes - 1]
                body[70:74] = (input_bytes - 1).to_bytes(4, "little")
                open(target, "wb").write(bytes(body))
            else:
                patched(session, target, at, patch)
            line = agree(target, name, want)
            if name.startswith("a speed byte of 85") and line and line.get("speed") != 85:
                fail(f"{name}: speed {line.get('speed')}, not 85")
            if name.startswith("a name with") and line and line.get("name") != 'A"B\\C':
                fail(f"{name}: the name came back as {line.get('name')!r}")
        agree(os.path.join(work, "no-such-file.swr"), "a file that is not there", "refused")
        agree(work, "a folder", "refused")
        os.symlink(session, os.path.join(work, "link.swr"))
        agree(os.path.join(work, "link.swr"), "a link to a good replay", "refused")

        # --world: a copy of the world, named relative to another folder.
        elsewhere = os.path.join(work, "elsewhere")
        os.makedirs(elsewhere)
        copy_world(os.path.join(elsewhere, "world"))
        shutil.copy(session, os.path.join(elsewhere, "round.swr"))
        want = verdict_of(run([CHECK, session]), "the session beside the game")
        got = verdict_of(run([CHECK, "--world", "world", "round.swr"], cwd=elsewhere), "--world relative")
        if want is None or got != want:
            fail(f"--world relative: {got}, not {want}")
        changed = copy_world(os.path.join(work, "changed"))
        with open(os.path.join(changed, "bmp", "fish.elf"), "a") as f:
            f.write("\n")
        line = verdict_of(run([CHECK, "--world", changed, session]), "a changed world")
        if line and not (line["verdict"] == "refused" and line["reason"].startswith("made on another world")):
            fail(f"a changed world: {line}")
        for folder, label in ((os.path.join(work, "nowhere"), "no such folder"), (work, "a folder without the world")):
            result = run([CHECK, "--world", folder, session])
            line = verdict_of(result, label)
            if result.returncode != 2 or (line and line["verdict"] != "error"):
                fail(f"{label}: status {result.returncode}, {result.stdout.strip()}; wanted an error and status 2")
        # A world whose digest the replay carries but whose ocean does not load:
        # the host's fault, an error, never a refused round.
        broken = copy_world(os.path.join(work, "broken"))
        open(os.path.join(broken, "bmp", "ocean.elf"), "w").write("no count line here\n")
        fitted = patched(session, os.path.join(work, "fitted.swr"), 26, world_digest(broken).to_bytes(8, "little"))
        result = run([CHECK, "--world", broken, fitted])
        line = verdict_of(result, "a world that does not load")
        if result.returncode != 2 or (line and line["verdict"] != "error"):
            fail(f"a world that does not load: status {result.returncode}, {result.stdout.strip()}")
        for words in ([], ["--world", GAME_DIR], ["--watch", session], [session, session]):
            result = run([CHECK] + words)
            if result.returncode != 2 or result.stdout != "" or "usage: shoalward-check" not in result.stderr:
                fail(f"usage {words}: status {result.returncode}, {result.stdout!r} {result.stderr!r}")
    finally:
        shutil.rmtree(work)


main()
if failures:
    print(f"{len(failures)} disagreements", file=sys.stderr)
    sys.exit(1)
print("shoalward-check agrees with shoalward-replay on every replay")
