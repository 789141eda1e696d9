// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "table/store.h"

namespace {

struct Migration {
    const char* name;
    const char* text;
};

const Migration migrations[] = {
#include "migrations.inc"
};

// Any fixed number: every program of the table takes this one lock to migrate.
constexpr long long migrationLock = 0x53484f414c; // "SHOAL"

} // namespace

int migrationCount()
{
    return static_cast<int>(sizeof migrations / sizeof migrations[0]);
}

bool applyMigrations(pqxx::connection& db, std::string& error)
{
    // The lock belongs to the session, so it holds across the transactions below.
    const auto once = [&db](const std::string& sql) {
        pqxx::nontransaction n(db);
        n.exec_params(sql, migrationLock);
    };
    try {
        once("SELECT pg_advisory_lock($1)");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    bool ok = true;
    try {
        {
            pqxx::work setup(db);
            setup.exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                       "name text PRIMARY KEY, applied timestamptz NOT NULL DEFAULT now())");
            setup.commit();
        }
        for (const Migration& m : migrations) {
            pqxx::work step(db);
            if (!step.exec_params("SELECT 1 FROM schema_migrations WHERE name = $1", m.name).empty()) {
                continue;
            }
            step.exec(m.text);
            step.exec_params("INSERT INTO schema_migrations (name) VALUES ($1)", m.name);
            step.commit();
        }
    } catch (const std::exception& e) {
        error = e.what();
        ok = false;
    }
    try {
        once("SELECT pg_advisory_unlock($1)");
    } catch (const std::exception&) {
        // The lock goes with the session when the connection closes.
    }
    return ok;
}
