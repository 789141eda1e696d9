// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The one store: PostgreSQL. The schema is the numbered migrations built into
// the program, applied at start-up, each once, by whichever server or worker
// gets there first.
#pragma once

#include <pqxx/pqxx>

#include <string>

// Applies the migrations not applied yet, each in a transaction of its own,
// under an advisory lock so that programs starting together wait for each
// other. On failure `error` says why and the result is false.
bool applyMigrations(pqxx::connection& db, std::string& error);

// How many migrations the program carries (for its start-up line).
int migrationCount();
