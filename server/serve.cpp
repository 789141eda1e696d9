// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-table-server: the world table's JSON API, on loopback behind nginx.
// It keeps no state of its own: every round, name and entry is in PostgreSQL,
// so any number of servers can answer for one table.
//
//   shoalward-table-server --database CONNINFO --world DIR [--world DIR...]
//       [--listen 127.0.0.1:8380] [--origin https://example.org...]
//       [--rounds-per-hour 30] [--max-frames 1000000] [--threads 8] [--config FILE]
#include "table/options.h"
#include "table/store.h"
#include "table/submission.h"
#include "table/worlds.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using nlohmann::json;

// The options as main settles them before the server binds its port; the handlers read them from
// many threads without a lock, so nothing may change them once requests are answered.
struct Settings {
    std::string database;
    std::vector<KeptWorld> worlds;
    std::set<std::string> origins;
    // Main assigns both limits on every start, so the fallbacks in its options.number calls take
    // effect, not these values.
    long roundsPerHour = 30;
    long maxFrames = 1000000;
};

Settings settings;
httplib::Server* running = nullptr;

// One connection per server thread, made again after the store went away.
thread_local std::unique_ptr<pqxx::connection> connection;

// Gives this thread's connection, opening it on first use. If opening throws, the pointer stays
// empty, guarded turns the exception into an answer, and the thread's next request tries again. A
// connection carries one transaction at a time, so a handler must end its pqxx::work before it
// starts another.
pqxx::connection& database()
{
    if (!connection || !connection->is_open()) {
        connection.reset();
        connection = std::make_unique<pqxx::connection>(settings.database);
    }
    return *connection;
}

void answer(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    // dump() throws when a string in the body is not valid UTF-8; within a handler that ends in
    // guarded's 500 answer. The bodies guarded builds itself are fixed ASCII text, so they cannot
    // fail this way.
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason)
{
    answer(res, status, json{{"status", "refused"}, {"reason", reason}});
}

// Every handler runs through here: a store that cannot be reached answers 503
// (the client sends again later; nothing half-done was kept), anything else 500.
template <typename Handler>
httplib::Server::Handler guarded(Handler handler)
{
    // The more specific exceptions are caught first, since both derive from std::exception. By the
    // time a catch block runs, the handler's transaction has been unwound, so the connection can
    // be dropped without a live pqxx::work still pointing at it.
    return [handler](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const pqxx::broken_connection&) {
            connection.reset();
            answer(res, 503, json{{"status", "unavailable"}, {"reason", "the table's store is not reachable now"}});
        } catch (const pqxx::in_doubt_error&) {
            // Here the connection broke during a commit, so the work may or may not have been
            // stored. Sending again is harmless for a round: postRound finds the same bytes by
            // their hash and answers with the round already stored.
            connection.reset();
            answer(res, 503, json{{"status", "unavailable"}, {"reason", "the table's store is not reachable now"}});
        } catch (const std::exception& e) {
            // A lost connection can also surface as some other exception; a closed connection
            // tells that case from a real failure of the request.
            if (connection && !connection->is_open()) {
                connection.reset();
                answer(res, 503, json{{"status", "unavailable"}, {"reason", "the table's store is not reachable now"}});
                return;
            }
            std::fprintf(stderr, "shoalward-table-server: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
            answer(res, 500, json{{"status", "error"}, {"reason", "the table could not answer"}});
        }
    };
}

std::string roundUrl(long long id)
{
    return "/api/rounds/" + std::to_string(id);
}

// The round as GET /api/rounds/<id> shows it: the checked numbers once it is
// checked, what its header claims until then.
json roundJson(pqxx::work& tx, long long id, bool& found)
{
    // The place is one more than the number of entries in the same world and speed that beat this
    // one. Frames, time and id are negated so that a smaller value wins a tie. For a score of 74
    // in 1000 frames, against (80, 2000), (74, 900) and (74, 1100), the first two compare greater
    // and the place is 3. The order must stay the same as getTable's ORDER BY, or the two would
    // show different places.
    const pqxx::result r =
        tx.exec_params("SELECT r.status, r.reason, r.name, r.world, "
                       "  COALESCE(r.score, r.claimed_score), COALESCE(r.kills, r.claimed_kills), "
                       "  COALESCE(r.saves, r.claimed_saves), COALESCE(r.frames, r.claimed_frames), "
                       "  COALESCE(r.speed, CASE WHEN r.claimed_speed = 0 THEN 100 ELSE r.claimed_speed END), "
                       "  CASE WHEN e.round_id IS NULL THEN NULL ELSE (SELECT 1 + count(*) FROM entries o WHERE "
                       "o.world = e.world AND o.speed = e.speed AND "
                       "     (o.score, -o.frames, -extract(epoch FROM o.checked_at), -o.round_id) > "
                       "     (e.score, -e.frames, -extract(epoch FROM e.checked_at), -e.round_id)) END "
                       "FROM rounds r LEFT JOIN entries e ON e.round_id = r.id WHERE r.id = $1",
                       id);
    found = !r.empty();
    // An unknown id gives a JSON null, and `found` is what the caller has to look at.
    if (!found) {
        return {};
    }
    const pqxx::row row = r[0];
    // Columns are read by their position in the SELECT above, so a column added or moved there
    // shifts these indexes. Column 1 (reason) and column 9 (place) can be null and are added below
    // only when they hold a value.
    json out{{"id", id},
             {"status", row[0].as<std::string>()},
             {"name", row[2].as<std::string>()},
             {"world", row[3].as<std::string>()},
             {"score", row[4].as<int>()},
             {"kills", row[5].as<int>()},
             {"saves", row[6].as<int>()},
             {"frames", row[7].as<int>()},
             {"speed", row[8].as<int>()},
             {"url", roundUrl(id)}};
    if (!row[1].is_null()) {
        out["reason"] = row[1].as<std::string>();
    }
    if (!row[9].is_null()) {
        out["place"] = row[9].as<long long>();
    }
    return out;
}

// Takes a replay file in steps, each able to end the request: the key, the file itself, a file
// already stored, a name or play belonging to another key, and the hourly limit. Only then are the
// player and the round written, in one transaction, so a failure before the commit leaves neither
// behind. The player key goes to SQL as hex and is stored only as its SHA-256.
void postRound(const httplib::Request& req, httplib::Response& res)
{
    std::string key;
    if (!playerKeyFrom(req.get_header_value("Authorization"), key)) {
        refuse(res, 401, "a player key is needed: Authorization: Bearer and 64 lowercase hex digits");
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(req.body.data());
    const Examined round =
        examineRound(bytes, req.body.size(), settings.worlds, static_cast<uint32_t>(settings.maxFrames));
    if (!round.taken) {
        // The count is for /metrics only: a store that is away does not change the answer.
        try {
            pqxx::work tx(database());
            tx.exec("UPDATE counters SET value = value + 1 WHERE name = 'refused_at_submit'");
            tx.commit();
        } catch (const std::exception&) {
            connection.reset();
        }
        // The server accepts one byte more than tableMaxBodyBytes, so a body over by exactly that
        // byte gets here and is told 413; a file of allowed size that examineRound turns down gets
        // 422.
        refuse(res, req.body.size() > tableMaxBodyBytes ? 413 : 422, round.reason);
        return;
    }
    pqxx::connection& db = database();
    const ReplayHeader& h = round.replay.header;
    // Wrapped as binary so that NUL bytes in the replay reach the bytea parameters whole; a plain
    // string would be sent as text.
    const pqxx::binarystring body(req.body.data(), req.body.size());
    pqxx::work tx(db);
    // The same file again is the round already known, whoever sends it.
    const pqxx::result known = tx.exec_params("SELECT id FROM rounds WHERE file_hash = sha256($1)", body);
    // This comes before the name, play and hourly checks, so a client that lost its answer can
    // send the file again even when its hour is full. It gets the round as it stands now, which
    // may already be checked.
    if (!known.empty()) {
        bool found = false;
        const json shown = roundJson(tx, known[0][0].as<long long>(), found);
        tx.commit();
        answer(res, 202, shown);
        return;
    }
    // A name that nobody holds, or that this same key holds, gives no row and passes. Nothing is
    // reserved here.
    const pqxx::result holder = tx.exec_params(
        "SELECT 1 FROM names WHERE name = $1 AND key_hash <> sha256(decode($2, 'hex'))", round.name, key);
    if (!holder.empty()) {
        tx.commit();
        refuse(res, 409, "the name is held by another player");
        return;
    }
    // A play already checked under another key is someone else's round:
    // refused here, before it buys a check.
    const pqxx::result played = tx.exec_params(
        "SELECT 1 FROM plays WHERE play_hash = play_hash($1) AND key_hash <> sha256(decode($2, 'hex'))", body, key);
    if (!played.empty()) {
        tx.commit();
        refuse(res, 409, "another player's round under a new name");
        return;
    }
    const pqxx::result recent = tx.exec_params("SELECT count(*) FROM rounds WHERE key_hash = sha256(decode($1, 'hex')) "
                                               "AND received > now() - interval '1 hour'",
                                               key);
    // Only stored rounds count, so files refused above use up nothing. With a limit of 30, a
    // player with 29 rounds in the last hour may send one more, and with 30 is refused. The window
    // slides, so room can appear well before an hour has passed; the 600 seconds are a fixed hint,
    // not worked out from the rows.
    if (recent[0][0].as<long>() >= settings.roundsPerHour) {
        tx.commit();
        res.set_header("Retry-After", "600");
        refuse(res, 429, "too many rounds from this player in the last hour");
        return;
    }
    // The player's row has to exist before the round that refers to it; for a returning player the
    // insert does nothing.
    tx.exec_params("INSERT INTO players (key_hash) VALUES (sha256(decode($1, 'hex'))) ON CONFLICT DO NOTHING", key);
    const pqxx::result added = tx.exec_params(
        "INSERT INTO rounds (file_hash, body, key_hash, world, name, claimed_score, claimed_kills, claimed_saves, "
        "  claimed_frames, running_frames, claimed_speed) "
        "VALUES (sha256($1), $1, sha256(decode($2, 'hex')), $3, $4, $5, $6, $7, $8, $9, $10) "
        "ON CONFLICT (file_hash) DO NOTHING RETURNING id",
        body, key, round.world->name, round.name, h.score, h.killed, h.saved, h.frames,
        static_cast<long long>(h.runningFrames), static_cast<int>(h.speed));
    long long id = 0;
    // DO NOTHING returns no row on a conflict. The insert first waits for the other transaction to
    // end, so under PostgreSQL's default isolation the SELECT below sees the row it committed.
    if (added.empty()) {
        // Sent twice at once: the other request stored it first.
        id = tx.exec_params("SELECT id FROM rounds WHERE file_hash = sha256($1)", body)[0][0].as<long long>();
    } else {
        id = added[0][0].as<long long>();
        // PostgreSQL delivers a notification only at commit, so a listener that wakes can already
        // read the new round, and a rollback wakes nobody.
        tx.exec("NOTIFY round_queued");
    }
    tx.commit();
    answer(res, 202, json{{"id", id}, {"status", "queued"}, {"url", roundUrl(id)}});
}

// Reads the first captured group of the route. The routes allow at most 18 digits, which fit a
// long long; -1 stands for a number that could not be read, and both callers answer it with 404.
long long idFrom(const httplib::Request& req)
{
    try {
        return std::stoll(req.matches[1].str());
    } catch (const std::exception&) {
        return -1;
    }
}

void getRound(const httplib::Request& req, httplib::Response& res)
{
    const long long id = idFrom(req);
    pqxx::work tx(database());
    bool found = false;
    const json shown = id < 0 ? json{} : roundJson(tx, id, found);
    tx.commit();
    if (!found) {
        answer(res, 404, json{{"status", "unknown"}, {"reason", "no such round"}});
        return;
    }
    // The same URL answers differently once the round is checked, and its place moves as other
    // entries arrive, so a cached copy would go stale.
    res.set_header("Cache-Control", "no-store");
    answer(res, 200, shown);
}

void getReplay(const httplib::Request& req, httplib::Response& res)
{
    const long long id = idFrom(req);
    pqxx::work tx(database());
    const pqxx::result r = tx.exec_params("SELECT body FROM rounds WHERE id = $1", id);
    // The result already holds its rows on the client's side, so the body can still be read after
    // the commit.
    tx.commit();
    if (id < 0 || r.empty()) {
        answer(res, 404, json{{"status", "unknown"}, {"reason", "no such round"}});
        return;
    }
    // Undoes the bytea encoding, so the download is byte for byte the file that was submitted. No
    // key is asked for, and the round's status plays no part.
    const pqxx::binarystring bytes(r[0][0]);
    res.set_header("Content-Disposition", "attachment; filename=\"round-" + std::to_string(id) + ".swr\"");
    res.set_content(bytes.str(), "application/octet-stream");
}

// A query value as a whole number in [low, high]; `ok` falls when it is not one.
long queryNumber(const httplib::Request& req, const char* name, long fallback, long low, long high, bool& ok)
{
    // A missing parameter gives the fallback without a range check. `ok` is only ever lowered
    // here, so one flag can collect the outcome of several calls; the caller sets it to true first
    // and must test it before using the values, as an out-of-range number is still returned.
    if (!req.has_param(name)) {
        return fallback;
    }
    const std::string text = req.get_param_value(name);
    // Digits only, so a sign or a blank is refused. Nine digits give at most 999999999, which fits
    // even a 32-bit long, so std::stol below cannot overflow.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        ok = false;
        return fallback;
    }
    const long value = std::stol(text);
    if (value < low || value > high) {
        ok = false;
    }
    return value;
}

void getTable(const httplib::Request& req, httplib::Response& res)
{
    const KeptWorld* world = findWorld(settings.worlds, req.matches[1].str());
    if (world == nullptr) {
        answer(res, 404, json{{"status", "unknown"}, {"reason", "this table keeps no such world"}});
        return;
    }
    bool ok = true;
    // The refusal text below spells these ranges out by hand and has to change with them.
    const long speed = queryNumber(req, "speed", 100, slowestSpeedMark, 100, ok);
    const long limit = queryNumber(req, "limit", 20, 1, 100, ok);
    const long offset = queryNumber(req, "offset", 0, 0, 100000000, ok);
    if (!ok) {
        answer(res, 400,
               json{{"status", "refused"},
                    {"reason", "speed is a percent from 10 to 100, limit 1 to 100, offset 0 or more"}});
        return;
    }
    pqxx::work tx(database());
    // The round id comes last in the order so that entries equal in all else keep one fixed order;
    // without it, neighbouring pages could repeat or miss a row.
    const pqxx::result r =
        tx.exec_params("SELECT name, score, kills, saves, frames, "
                       "  to_char(checked_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), round_id "
                       "FROM entries WHERE world = $1 AND speed = $2 "
                       "ORDER BY score DESC, frames, checked_at, round_id LIMIT $3 OFFSET $4",
                       world->name, speed, limit, offset);
    tx.commit();
    json entries = json::array();
    // Counted on from the offset: with offset=20 the first row is place 21. Equal scores still get
    // separate places, and an offset past the end gives an empty list with status 200.
    long place = offset;
    for (const pqxx::row& row : r) {
        entries.push_back({{"place", ++place},
                           {"name", row[0].as<std::string>()},
                           {"score", row[1].as<int>()},
                           {"kills", row[2].as<int>()},
                           {"saves", row[3].as<int>()},
                           {"frames", row[4].as<int>()},
                           {"date", row[5].as<std::string>()},
                           {"round", row[6].as<long long>()}});
    }
    answer(res, 200, json{{"world", world->name}, {"speed", speed}, {"entries", entries}});
}

// Removes everything stored under the key. A key with no player answers 200 with 0 rounds, so a
// client may repeat the request after a lost answer.
void deletePlayer(const httplib::Request& req, httplib::Response& res)
{
    std::string key;
    if (!playerKeyFrom(req.get_header_value("Authorization"), key)) {
        refuse(res, 401, "a player key is needed: Authorization: Bearer and 64 lowercase hex digits");
        return;
    }
    pqxx::work tx(database());
    // The player's rounds are locked first, in the order a worker takes a
    // round's row and then the player's (for the name it adds): deleting the
    // player's row first would lock the other way round, and a verdict being
    // written meanwhile would end one side in a deadlock.
    const pqxx::result rounds =
        tx.exec_params("SELECT id FROM rounds WHERE key_hash = sha256(decode($1, 'hex')) ORDER BY id FOR UPDATE", key);
    // Rounds, entries, names and plays go with the player (ON DELETE CASCADE).
    tx.exec_params("DELETE FROM players WHERE key_hash = sha256(decode($1, 'hex'))", key);
    tx.commit();
    // The number comes from the rows locked above, because the DELETE itself would report only the
    // player's row and not the cascaded ones.
    answer(res, 200, json{{"status", "deleted"}, {"rounds", static_cast<long long>(rounds.size())}});
}

// Asks the store a real question, so the answer is 200 only when PostgreSQL replies; otherwise
// guarded answers 503 or 500 in JSON.
void getHealth(const httplib::Request&, httplib::Response& res)
{
    pqxx::work tx(database());
    tx.exec("SELECT 1");
    tx.commit();
    res.set_content("ok\n", "text/plain");
}

void getMetrics(const httplib::Request&, httplib::Response& res)
{
    pqxx::work tx(database());
    const pqxx::result queued = tx.exec("SELECT count(*) FROM rounds WHERE status = 'queued'");
    const pqxx::result counters = tx.exec("SELECT name, value FROM counters");
    tx.commit();
    // Reading a name through operator[] gives 0 when the table has no such counter, so each metric
    // is still printed. A double holds both the whole counts and the fractional seconds.
    std::map<std::string, double> value;
    for (const pqxx::row& row : counters) {
        value[row[0].as<std::string>()] = row[1].as<double>();
    }
    // snprintf cuts the text at this size, so the buffer has to grow when metrics are added.
    char text[1200];
    std::snprintf(text, sizeof text,
                  "# HELP shoalward_table_rounds_queued Rounds waiting for a check.\n"
                  "# TYPE shoalward_table_rounds_queued gauge\n"
                  "shoalward_table_rounds_queued %lld\n"
                  "# HELP shoalward_table_rounds_checked_total Rounds re-run to their score.\n"
                  "# TYPE shoalward_table_rounds_checked_total counter\n"
                  "shoalward_table_rounds_checked_total %.0f\n"
                  "# HELP shoalward_table_rounds_refused_total Rounds refused, at submission or by the check.\n"
                  "# TYPE shoalward_table_rounds_refused_total counter\n"
                  "shoalward_table_rounds_refused_total{stage=\"submit\"} %.0f\n"
                  "shoalward_table_rounds_refused_total{stage=\"check\"} %.0f\n"
                  "# HELP shoalward_table_check_seconds_total Wall-clock seconds spent re-running rounds.\n"
                  "# TYPE shoalward_table_check_seconds_total counter\n"
                  "shoalward_table_check_seconds_total %.3f\n",
                  queued[0][0].as<long long>(), value["checked"], value["refused_at_submit"], value["refused_by_check"],
                  value["check_seconds"]);
    res.set_content(text, "text/plain; version=0.0.4");
}

void stop(int)
{
    if (running != nullptr) {
        running->stop();
    }
}

} // namespace

// Ends with status 2 for wrong options, 1 when the database, the migrations or the port fail, and
// 0 once the server has been stopped.
int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, {"database", "world", "listen", "origin", "rounds-per-hour", "max-frames", "threads"},
                      {}, options, error)) {
        std::fprintf(stderr, "shoalward-table-server: %s\n", error.c_str());
        return 2;
    }
    settings.database = options.text("database", "");
    // The option readers report through the same `error`, which is tested once, after the address
    // and the worlds have been looked at too.
    settings.roundsPerHour = options.number("rounds-per-hour", 30, 1, 100000, error);
    settings.maxFrames = options.number("max-frames", 1000000, 1, replayMaxFrames, error);
    const long threads = options.number("threads", 8, 1, 256, error);
    for (const std::string& origin : options.all("origin")) {
        settings.origins.insert(origin);
    }
    const std::string listen = options.text("listen", "127.0.0.1:8380");
    // Split at the last colon: in the default it is at index 9, giving the nine characters before
    // it as the host and 8380 as the port. No colon, an empty port or one that is not a number all
    // become -1 and share the message below.
    const size_t colon = listen.rfind(':');
    std::string host = listen.substr(0, colon);
    long port = 0;
    try {
        port = colon == std::string::npos ? -1 : std::stol(listen.substr(colon + 1));
    } catch (const std::exception&) {
        port = -1;
    }
    if (port < 0 || port > 65535) {
        error = "--listen needs HOST:PORT";
    }
    // Worlds are loaded only when the options so far are right, so an earlier message is not
    // replaced.
    if (error.empty()) {
        keepWorlds(options.all("world"), settings.worlds, error);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "shoalward-table-server: %s\n", error.c_str());
        return 2;
    }
    try {
        // This connection lives only for the block. It makes an unreachable database stop the
        // start-up, and it brings the schema up to date before any handler can run a query.
        pqxx::connection db(settings.database);
        if (!applyMigrations(db, error)) {
            std::fprintf(stderr, "shoalward-table-server: migrations: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shoalward-table-server: cannot reach the database: %s\n", e.what());
        return 1;
    }

    httplib::Server server;
    // Each pool thread opens its own database connection, so the handlers can hold up to `threads`
    // of them, 8 by default; PostgreSQL's connection limit must leave room for that across all
    // servers.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // One byte past the limit, so that a body just too long is seen as such.
    server.set_payload_max_length(tableMaxBodyBytes + 1);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        // Only an origin listed with --origin, matched exactly, is echoed back. Other requests are
        // still served, but a browser then keeps the answer from the calling page. Vary stops a
        // shared cache from giving one origin's headers to another.
        if (!origin.empty() && settings.origins.count(origin) != 0) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE, OPTIONS");
            res.set_header("Access-Control-Max-Age", "600");
        }
        // Browsers send OPTIONS ahead of a cross-origin request that carries Authorization. No
        // route handles that method, so it is answered here for every path, and the headers set
        // above decide whether the browser goes on.
        if (req.method == "OPTIONS") {
            res.status = 204;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // New routes need the guarded wrapper too, since it turns a lost store into 503 and resets the
    // thread's connection. The handlers that read req.matches[1] depend on the first group of
    // their pattern.
    server.Post("/api/rounds", guarded(postRound));
    server.Get(R"(/api/rounds/(\d{1,18}))", guarded(getRound));
    server.Get(R"(/api/rounds/(\d{1,18})/replay)", guarded(getReplay));
    server.Get(R"(/api/tables/([a-z0-9]{1,16}))", guarded(getTable));
    server.Delete("/api/players/me", guarded(deletePlayer));
    server.Get("/healthz", guarded(getHealth));
    server.Get("/metrics", guarded(getMetrics));

    running = &server;
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    // Binding is separate from listening so that a port already in use is reported with status 1,
    // and the line below is printed only once the port is held.
    if (!server.bind_to_port(host.c_str(), static_cast<int>(port))) {
        std::fprintf(stderr, "shoalward-table-server: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    std::fprintf(stderr, "shoalward-table-server: listening on %s, %zu world(s), shipped %s\n", listen.c_str(),
                 settings.worlds.size(), settings.worlds.front().name.c_str());
    // Blocks here, serving requests, until stop() ends it.
    server.listen_after_bind();
    return 0;
}
