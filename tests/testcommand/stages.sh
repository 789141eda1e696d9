#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Runs scripts/test on stand-in stages: a scratch git repository holds a copy
# of scripts/test and scripts/common.sh and a scripts/test.d/ of small stages
# that leave marks in $MARKS and fail when the runner breaks its promise (a
# need not yet passed, a lock held twice, two stages that should run together
# running apart). None of them needs the native build, so none is made.
#
#   stages.sh SOURCE_DIR
set -euo pipefail
SOURCE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch repository with the runner and the stages given as NAME=BODY
# pairs; each body is a stage's test-stage line and its commands.
make_repo() { # FOLDER NAME BODY [NAME BODY...]
    local repo=$1
    shift
    mkdir -p "$repo/scripts/test.d"
    cp "$SOURCE/scripts/test" "$SOURCE/scripts/common.sh" "$repo/scripts/"
    while [ $# -gt 0 ]; do
        printf '#!/usr/bin/env bash\n%s\n' "$2" >"$repo/scripts/test.d/$1"
        chmod +x "$repo/scripts/test.d/$1"
        shift 2
    done
    git -C "$repo" init -q
    git -C "$repo" add -A
    git -C "$repo" -c user.name=t -c user.email=t@localhost commit -qm base
}

run() { # FOLDER ARGS...: the runner's output in $WORK/out, its status in $status
    local repo=$1
    shift
    status=0
    BUILD_DIR=$repo/build "$repo/scripts/test" "$@" >"$WORK/out" 2>&1 || status=$?
}

# Waits up to 8 s for the file; fails the stage that calls it otherwise.
waiter='wait_for() { for _ in $(seq 80); do [ -e "$1" ] && return 0; sleep 0.1; done; echo "$1 never came"; exit 1; }'
# Holds the lock LOCK for half a second; fails when another stage holds it.
holder='hold() { mkdir "$MARKS/$1" 2>/dev/null || { echo "$1 held twice"; exit 1; }; sleep 0.5; rmdir "$MARKS/$1"; }'

# --- needs, locks, stages together ---
export MARKS=$WORK/marks
mkdir -p "$MARKS"
make_repo "$WORK/a" \
    10-first '# test-stage: paths=*
sleep 1; touch "$MARKS/first"; echo first done' \
    20-after '# test-stage: needs=10-first
[ -e "$MARKS/first" ] || { echo "started before 10-first passed"; exit 1; }' \
    30-lock-a "# test-stage: locks=disk
$holder; hold disk; hold disk" \
    31-lock-b "# test-stage: locks=disk,screen
$holder; hold disk; hold disk" \
    40-pair-a "# test-stage: paths=*
$waiter; touch \"\$MARKS/pair-a\"; wait_for \"\$MARKS/pair-b\"" \
    41-pair-b "# test-stage: paths=*
$waiter; touch \"\$MARKS/pair-b\"; wait_for \"\$MARKS/pair-a\""
run "$WORK/a" --stages 4
[ "$status" = 0 ] || { cat "$WORK/out" >&2; fail "the runner ended with $status on stages that all pass"; }
for stage in 10-first 20-after 30-lock-a 31-lock-b 40-pair-a 41-pair-b; do
    grep -q "^== $stage passed in [0-9]* s\.$" "$WORK/out" || { cat "$WORK/out" >&2; fail "no pass line for $stage"; }
done
# Each stage's output stands as one block under its name.
grep -A1 -x '== 10-first' "$WORK/out" | grep -qx 'first done' || { cat "$WORK/out" >&2; fail "10-first's output is not in its block"; }
grep -q '^All tests passed' "$WORK/out" || fail "no closing line"
[ ! -e "$WORK/a/build/CMakeCache.txt" ] || fail "the native build was made though no stage needs it"

# In series the pair waits for a partner that never comes: the runner does run
# one stage at a time when told to.
rm -rf "${MARKS:?}"/*
run "$WORK/a" --stages 1
[ "$status" = 1 ] && grep -q '^== 40-pair-a FAILED' "$WORK/out" ||
    { cat "$WORK/out" >&2; fail "--stages 1 ran the pair together"; }

# --- a stage that waits on a browser: beside the others, at their priority plus 10 ---
# In series, the waiting stage still runs beside one that takes the place (each
# waits for the other's mark), with its own priority kept; the other runs nicer.
make_repo "$WORK/w" \
    10-waits "# test-stage: waits=yes paths=*
$waiter; nice >\"\$MARKS/waits-nice\"; touch \"\$MARKS/waits\"; wait_for \"\$MARKS/works\"" \
    20-works "# test-stage: paths=*
$waiter; nice >\"\$MARKS/works-nice\"; touch \"\$MARKS/works\"; wait_for \"\$MARKS/waits\"" \
    30-after "# test-stage: paths=*
[ -e \"\$MARKS/works\" ] || { echo 'started beside 20-works in series'; exit 1; }"
rm -rf "${MARKS:?}"/*
run "$WORK/w" --stages 1
[ "$status" = 0 ] || { cat "$WORK/out" >&2; fail "in series a waiting stage did not run beside another"; }
[ $(( $(cat "$MARKS/works-nice") - $(cat "$MARKS/waits-nice") )) = 10 ] ||
    fail "beside a waiting stage the other ran at nice $(cat "$MARKS/works-nice"), the waiting one at $(cat "$MARKS/waits-nice")"

# --- a failure: its log shown, the stage that needs it not run, the others run ---
make_repo "$WORK/b" \
    10-breaks '# test-stage: paths=*
echo "the reason it broke"; exit 3' \
    20-needs-it '# test-stage: needs=10-breaks
touch "$MARKS/ran-anyway"' \
    30-fine '# test-stage: paths=*
touch "$MARKS/fine"'
rm -rf "${MARKS:?}"/*
run "$WORK/b" --stages 2
[ "$status" = 1 ] || { cat "$WORK/out" >&2; fail "a failed stage ended the runner with $status, not 1"; }
grep -q '^== 10-breaks FAILED (status 3)' "$WORK/out" && grep -qx 'the reason it broke' "$WORK/out" ||
    { cat "$WORK/out" >&2; fail "the failed stage's status or output is not shown"; }
grep -q '^== 20-needs-it not run' "$WORK/out" && [ ! -e "$MARKS/ran-anyway" ] ||
    { cat "$WORK/out" >&2; fail "a stage ran though the stage it needs failed"; }
[ -e "$MARKS/fine" ] || fail "a failure stopped a stage that does not need it"
grep -q '^FAILED: .*10-breaks' "$WORK/out" || fail "the closing line does not name the failed stage"

# --- an interrupt ends the stages that run, with everything they started ---
make_repo "$WORK/d" \
    10-long '# test-stage: paths=*
sleep 60 & echo $! >"$MARKS/sleeper"; wait'
rm -rf "${MARKS:?}"/*
BUILD_DIR=$WORK/d/build "$WORK/d/scripts/test" >"$WORK/out" 2>&1 &
runner=$!
for _ in $(seq 100); do [ -s "$MARKS/sleeper" ] && break; sleep 0.1; done
[ -s "$MARKS/sleeper" ] || { cat "$WORK/out" >&2; fail "the long stage never started"; }
kill -TERM "$runner"
status=0
wait "$runner" || status=$?
[ "$status" = 130 ] || { cat "$WORK/out" >&2; fail "an interrupted runner ended with $status, not 130"; }
sleeper=$(cat "$MARKS/sleeper")
for _ in $(seq 50); do kill -0 "$sleeper" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$sleeper" 2>/dev/null || { kill "$sleeper"; fail "a stage's process outlived the interrupted runner"; }

# --- --since: the stages whose paths a change touches ---
make_repo "$WORK/c" \
    10-page '# test-stage: paths=web/,scripts/web' \
    20-game '# test-stage: paths=src/,cmake/' \
    30-any '# test-stage: paths=*'
picked() { sed -n 's/^Changed since [^:]*: [0-9]* files; stages: //p' "$WORK/out"; }
# Each case: the files changed (committed or not) and the stages picked.
while IFS='|' read -r files expected; do
    (cd "$WORK/c" && git reset -q --hard && git clean -qfd)
    for file in $files; do
        mkdir -p "$WORK/c/$(dirname "$file")"
        echo '# a change' >>"$WORK/c/$file"
    done
    run "$WORK/c" --since HEAD
    [ "$status" = 0 ] || { cat "$WORK/out" >&2; fail "--since after changing $files ended with $status"; }
    [ "$(picked)" = "$expected" ] || { cat "$WORK/out" >&2; fail "changing $files picked '$(picked)', not '$expected'"; }
done <<'CASES'
web/page.js|10-page 30-any
src/game.cpp|20-game 30-any
cmake/x.cmake web/a.css|10-page 20-game 30-any
scripts/test.d/20-game|20-game 30-any
scripts/common.sh|10-page 20-game 30-any
packaging/control|30-any
CASES
# Documentation alone picks no stage, not even one that reads anything (the
# runner then runs the docs' own checks, which this scratch tree lacks).
(cd "$WORK/c" && git reset -q --hard && git clean -qfd)
mkdir -p "$WORK/c/docs"
echo '# a change' >"$WORK/c/docs/page.md"
echo '# a change' >"$WORK/c/README.md"
run "$WORK/c" --since HEAD
[ "$(picked)" = none ] || { cat "$WORK/out" >&2; fail "a change of documentation alone picked '$(picked)'"; }
(cd "$WORK/c" && git reset -q --hard && git clean -qfd)
run "$WORK/c" --since HEAD
[ "$status" = 0 ] && grep -q '^Nothing changed since HEAD' "$WORK/out" ||
    { cat "$WORK/out" >&2; fail "no change did not say so"; }
echo "scripts/test: needs, locks, stages together, waiting stages, failures, interrupts and --since behave"
