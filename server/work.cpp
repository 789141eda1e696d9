// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-table-worker: takes queued rounds from the table's store, has the
// checker re-run each one in a sandbox, and writes the verdict and the table
// entry in one transaction. A round is taken under a lease that expires, so a
// worker that dies or is cut off mid-check leaves its round to another, and a
// verdict is written only by the lease's holder, so no round gets two.
//
//   shoalward-table-worker --database CONNINFO --world DIR [--world DIR...]
//       --checker PATH [--bwrap /usr/bin/bwrap] [--name ID]
//       [--base-cpu-ms 2000] [--frames-per-cpu-second 10000] [--memory-mib 256]
//       [--attempts 3] [--lease-margin-ms 10000] [--scratch /tmp] [--until-idle]
//       [--config FILE]
#include "table/options.h"
#include "table/sandbox.h"
#include "table/store.h"
#include "table/submission.h"
#include "table/worlds.h"

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using nlohmann::json;

volatile sig_atomic_t stopping = 0;

void stop(int)
{
    stopping = 1;
}

struct Settings {
    std::string database;
    std::string name;
    std::vector<KeptWorld> worlds;
    Sandbox sandbox;
    std::string scratch = "/tmp";
    long baseCpuMs = 2000;
    long framesPerCpuSecond = 10000;
    long memoryMib = 256;
    long attempts = 3;
    long leaseMarginMs = 10000;
    bool untilIdle = false;
};

Settings settings;

// Woken by the server's NOTIFY when a round is queued.
struct QueueBell : pqxx::notification_receiver {
    explicit QueueBell(pqxx::connection_base& c)
        : pqxx::notification_receiver(c, "round_queued")
    {
    }
    void operator()(const std::string&, int) override {}
};

struct Taken {
    long long id = 0;
    std::string lease;
    std::string body;
    std::string world;
    long runningFrames = 0;
};

CheckLimits limitsFor(long runningFrames)
{
    CheckLimits limits;
    limits.cpuMs = settings.baseCpuMs +
                   static_cast<long>(static_cast<long long>(runningFrames) * 1000 / settings.framesPerCpuSecond);
    // A loaded machine shares its cores: the wall-clock deadline leaves room for that.
    limits.wallMs = 3 * limits.cpuMs + 2000;
    limits.memoryBytes = (settings.memoryMib << 20) + static_cast<long>(runningFrames) * 64;
    return limits;
}

// Takes the oldest queued round whose lease is free, and refuses those that
// used up their attempts (a file that stops every worker that tries it).
bool takeRound(pqxx::connection& db, Taken& out)
{
    pqxx::work tx(db);
    const pqxx::result given_up =
        tx.exec_params("UPDATE rounds SET status = 'refused', checked_at = now(), lease_token = NULL, "
                       "  reason = 'the check did not finish in ' || attempts || ' tries' "
                       "WHERE status = 'queued' AND attempts >= $1 AND lease_until < now() RETURNING id",
                       settings.attempts);
    if (!given_up.empty()) {
        tx.exec_params("UPDATE counters SET value = value + $1 WHERE name = 'refused_by_check'",
                       static_cast<long>(given_up.size()));
    }
    // The lease runs past the check's own deadline, so it only expires on a
    // worker that is gone or cut off.
    const pqxx::result r = tx.exec_params(
        "UPDATE rounds SET lease_token = gen_random_uuid(), lease_owner = $1, attempts = attempts + 1, "
        "  lease_until = now() + make_interval(secs => ($2 + 3000.0 * running_frames / $3 + $5) / 1000.0) "
        "WHERE id = (SELECT id FROM rounds WHERE status = 'queued' AND attempts < $4 "
        "            AND (lease_until IS NULL OR lease_until < now()) "
        "            ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
        "RETURNING id, lease_token::text, body, world, running_frames",
        settings.name, 3 * settings.baseCpuMs, settings.framesPerCpuSecond, settings.attempts,
        2000 + settings.leaseMarginMs);
    tx.commit();
    if (r.empty()) {
        return false;
    }
    out.id = r[0][0].as<long long>();
    out.lease = r[0][1].as<std::string>();
    out.body = pqxx::binarystring(r[0][2]).str();
    out.world = r[0][3].as<std::string>();
    out.runningFrames = r[0][4].as<long>();
    return true;
}

struct Verdict {
    bool decided = false; // false: the worker could not check (its own fault); the lease passes on
    bool checked = false;
    std::string reason;
    json line;
    double seconds = 0;
};

Verdict check(const Taken& round)
{
    Verdict v;
    const KeptWorld* world = findWorld(settings.worlds, round.world);
    if (world == nullptr) {
        std::fprintf(stderr, "%s: round %lld is of world %s, which this worker does not keep\n", settings.name.c_str(),
                     round.id, round.world.c_str());
        return v;
    }
    std::string folder = settings.scratch + "/shoalward-round-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a scratch folder in %s\n", settings.name.c_str(),
                     settings.scratch.c_str());
        return v;
    }
    const std::string file = folder + "/round.swr";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    bool written =
        fd >= 0 && write(fd, round.body.data(), round.body.size()) == static_cast<ssize_t>(round.body.size());
    if (fd >= 0) {
        written = close(fd) == 0 && written;
    }
    CheckRun run;
    const CheckLimits limits = limitsFor(round.runningFrames);
    if (written) {
        run = runChecker(settings.sandbox, world->folder, file, limits);
    }
    unlink(file.c_str());
    rmdir(folder.c_str());
    if (!written || !run.started) {
        std::fprintf(stderr, "%s: cannot check round %lld: %s\n", settings.name.c_str(), round.id,
                     written ? run.error.c_str() : "cannot write the round's file");
        return v;
    }
    v.seconds = run.wallSeconds;
    if (run.pastCpu || run.pastWall) {
        char why[160];
        std::snprintf(why, sizeof why, "the check ran past its CPU budget (%ld ms for %ld running frames)",
                      limits.cpuMs, round.runningFrames);
        v.decided = true;
        v.reason = why;
        return v;
    }
    const size_t end = run.out.find('\n');
    try {
        v.line = json::parse(run.out.substr(0, end));
    } catch (const std::exception&) {
        v.line = json{};
    }
    const std::string verdict = v.line.is_object() ? v.line.value("verdict", "") : "";
    if (run.exited && run.status == 0 && verdict == "checked") {
        v.decided = true;
        v.checked = true;
        return v;
    }
    if (run.exited && run.status == 1 && verdict == "refused") {
        v.decided = true;
        v.reason = v.line.value("reason", "refused by the check");
        return v;
    }
    // A crash or an error line: said, and tried again by another worker
    // until the round's attempts are used up.
    std::fprintf(stderr, "%s: the check of round %lld ended with %s %d: %s\n", settings.name.c_str(), round.id,
                 run.exited ? "status" : "signal", run.exited ? run.status : run.signal,
                 run.out.substr(0, end).c_str());
    return v;
}

// Writes the verdict and the entry in one transaction, when the lease is still ours.
void record(pqxx::connection& db, const Taken& round, Verdict& v)
{
    pqxx::work tx(db);
    const pqxx::result mine = tx.exec_params("SELECT key_hash, name, world, claimed_score, claimed_kills, "
                                             "  claimed_saves, claimed_frames FROM rounds "
                                             "WHERE id = $1 AND lease_token = $2::uuid AND status = 'queued' "
                                             "FOR UPDATE",
                                             round.id, round.lease);
    if (mine.empty()) {
        std::fprintf(stderr, "%s: round %lld was taken by another worker meanwhile; its verdict is theirs\n",
                     settings.name.c_str(), round.id);
        return;
    }
    const pqxx::row row = mine[0];
    const pqxx::binarystring key(row[0]);
    const std::string name = row[1].as<std::string>();
    if (v.checked) {
        const json& l = v.line;
        // The checker re-made the header's own result on the round's own world,
        // or the line is not this round's.
        const bool agrees = tableName(l.value("name", "").c_str()) == name &&
                            l.value("world", "") == row[2].as<std::string>() &&
                            l.value("score", -99999) == row[3].as<int>() && l.value("kills", -1) == row[4].as<int>() &&
                            l.value("saves", -1) == row[5].as<int>() && l.value("frames", -1) == row[6].as<int>();
        if (!agrees) {
            v.checked = false;
            v.reason = "the check's result is not the header's";
        }
    }
    // The play goes to the first key that has it checked; the insert waits on
    // another worker's uncommitted one, so two copies checked at once cannot
    // both take it.
    bool tookPlay = false;
    if (v.checked) {
        tookPlay = !tx.exec_params("INSERT INTO plays (play_hash, key_hash) SELECT play_hash, $2 FROM rounds "
                                   "WHERE id = $1 ON CONFLICT DO NOTHING RETURNING 1",
                                   round.id, key)
                        .empty();
        const pqxx::result player = tx.exec_params(
            "SELECT p.key_hash = $2 FROM plays p JOIN rounds r USING (play_hash) WHERE r.id = $1", round.id, key);
        if (!player[0][0].as<bool>()) {
            v.checked = false;
            v.reason = "another player's round under a new name";
        }
    }
    if (v.checked) {
        tx.exec_params("INSERT INTO names (name, key_hash) VALUES ($1, $2) ON CONFLICT DO NOTHING", name, key);
        const pqxx::result holder = tx.exec_params("SELECT key_hash = $2 FROM names WHERE name = $1", name, key);
        if (!holder[0][0].as<bool>()) {
            v.checked = false;
            v.reason = "the name is held by another player";
            if (tookPlay) {
                // Nothing of this round is listed, so its play stays free.
                tx.exec_params("DELETE FROM plays WHERE play_hash = (SELECT play_hash FROM rounds WHERE id = $1)",
                               round.id);
            }
        }
    }
    if (v.checked) {
        const json& l = v.line;
        const int speed = l.value("speed", 100);
        tx.exec_params("UPDATE rounds SET status = 'checked', reason = NULL, score = $2, kills = $3, saves = $4, "
                       "  frames = $5, speed = $6, version = $7, checked_at = now(), check_seconds = $8, "
                       "  lease_token = NULL WHERE id = $1",
                       round.id, l.value("score", 0), l.value("kills", 0), l.value("saves", 0), l.value("frames", 0),
                       speed, l.value("version", ""), v.seconds);
        // The name's entry is its best: a higher score, or the same in fewer frames.
        tx.exec_params(
            "INSERT INTO entries (world, speed, name, round_id, score, kills, saves, frames, checked_at) "
            "SELECT world, speed, name, id, score, kills, saves, frames, checked_at FROM rounds WHERE id = $1 "
            "ON CONFLICT (world, speed, name) DO UPDATE SET round_id = EXCLUDED.round_id, score = EXCLUDED.score, "
            "  kills = EXCLUDED.kills, saves = EXCLUDED.saves, frames = EXCLUDED.frames, "
            "  checked_at = EXCLUDED.checked_at "
            "WHERE (EXCLUDED.score, -EXCLUDED.frames) > (entries.score, -entries.frames)",
            round.id);
        tx.exec("UPDATE counters SET value = value + 1 WHERE name = 'checked'");
    } else {
        tx.exec_params("UPDATE rounds SET status = 'refused', reason = $2, checked_at = now(), check_seconds = $3, "
                       "  lease_token = NULL WHERE id = $1",
                       round.id, v.reason, v.seconds);
        tx.exec("UPDATE counters SET value = value + 1 WHERE name = 'refused_by_check'");
    }
    tx.exec_params("UPDATE counters SET value = value + $1 WHERE name = 'check_seconds'", v.seconds);
    tx.commit();
    std::fprintf(stderr, "%s: round %lld %s%s%s (%.3f s)\n", settings.name.c_str(), round.id,
                 v.checked ? "checked" : "refused", v.checked ? "" : ": ", v.checked ? "" : v.reason.c_str(),
                 v.seconds);
}

// The lease of a round this worker could not check passes on at once.
void release(pqxx::connection& db, const Taken& round)
{
    pqxx::work tx(db);
    tx.exec_params("UPDATE rounds SET lease_until = now() + interval '2 seconds' "
                   "WHERE id = $1 AND lease_token = $2::uuid",
                   round.id, round.lease);
    tx.commit();
}

void work()
{
    std::unique_ptr<pqxx::connection> db;
    std::unique_ptr<QueueBell> bell;
    while (!stopping) {
        try {
            if (!db || !db->is_open()) {
                bell.reset();
                db.reset();
                db = std::make_unique<pqxx::connection>(settings.database);
                bell = std::make_unique<QueueBell>(*db);
            }
            Taken round;
            if (takeRound(*db, round)) {
                Verdict v = check(round);
                if (v.decided) {
                    record(*db, round, v);
                } else {
                    release(*db, round);
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
                continue;
            }
            if (settings.untilIdle) {
                return;
            }
            // A bell, or a look every second anyway: leases expire without one.
            db->await_notification(1, 0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: the store: %s\n", settings.name.c_str(), e.what());
            bell.reset();
            db.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv,
                      {"database", "world", "checker", "bwrap", "name", "base-cpu-ms", "frames-per-cpu-second",
                       "memory-mib", "attempts", "scratch", "lease-margin-ms"},
                      {"until-idle"}, options, error)) {
        std::fprintf(stderr, "shoalward-table-worker: %s\n", error.c_str());
        return 2;
    }
    char host[128] = "worker";
    gethostname(host, sizeof host - 1);
    settings.database = options.text("database", "");
    settings.name = options.text("name", std::string(host) + ":" + std::to_string(getpid()));
    settings.sandbox.checker = options.text("checker", "");
    settings.sandbox.bwrap = options.text("bwrap", "/usr/bin/bwrap");
    settings.scratch = options.text("scratch", "/tmp");
    settings.baseCpuMs = options.number("base-cpu-ms", 2000, 1, 3600000, error);
    settings.framesPerCpuSecond = options.number("frames-per-cpu-second", 10000, 1, 100000000, error);
    settings.memoryMib = options.number("memory-mib", 256, 1, 65536, error);
    settings.attempts = options.number("attempts", 3, 1, 100, error);
    settings.leaseMarginMs = options.number("lease-margin-ms", 10000, 0, 3600000, error);
    settings.untilIdle = options.has("until-idle");
    if (error.empty() && (settings.sandbox.checker.empty() || access(settings.sandbox.checker.c_str(), X_OK) != 0)) {
        error = "--checker needs the path of shoalward-check";
    }
    if (error.empty() && access(settings.sandbox.bwrap.c_str(), X_OK) != 0) {
        error = "no bubblewrap at " + settings.sandbox.bwrap + " (apt-get install bubblewrap)";
    }
    if (error.empty()) {
        keepWorlds(options.all("world"), settings.worlds, error);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "shoalward-table-worker: %s\n", error.c_str());
        return 2;
    }
    char real[4096];
    if (realpath(settings.sandbox.checker.c_str(), real) != nullptr) {
        settings.sandbox.checker = real;
    }
    for (KeptWorld& w : settings.worlds) {
        if (realpath(w.folder.c_str(), real) != nullptr) {
            w.folder = real;
        }
    }
    struct sigaction on {};
    on.sa_handler = stop;
    sigaction(SIGTERM, &on, nullptr);
    sigaction(SIGINT, &on, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // The schema may be new to this store: whoever starts first applies it.
    for (int tries = 0;; ++tries) {
        try {
            pqxx::connection db(settings.database);
            if (applyMigrations(db, error)) {
                break;
            }
            std::fprintf(stderr, "shoalward-table-worker: migrations: %s\n", error.c_str());
            return 1;
        } catch (const std::exception& e) {
            if (tries >= 30 || stopping) {
                std::fprintf(stderr, "shoalward-table-worker: cannot reach the database: %s\n", e.what());
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    std::fprintf(stderr, "%s: checking rounds of %zu world(s)\n", settings.name.c_str(), settings.worlds.size());
    work();
    return 0;
}
