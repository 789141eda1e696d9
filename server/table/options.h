// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The table's programs are tools: they take their settings as `--name value`
// arguments, or as `name value` lines of a file named by `--config FILE`
// (blank lines and lines starting with '#' are skipped). A name given more
// than once keeps every value, in order (the worlds, the origins).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct Options {
    std::map<std::string, std::vector<std::string>> values;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    // The last value given, or `fallback`.
    std::string text(const std::string& name, const std::string& fallback) const;
    // The last value as a whole number in [low, high], or `fallback`; `error` is set when it is not one.
    long number(const std::string& name, long fallback, long low, long high, std::string& error) const;
    const std::vector<std::string>& all(const std::string& name) const;
};

// Reads argv[1..] (and the files `--config` names) into `out`. Only the names in
// `known` are taken, and `flags` are names that take no value. On failure
// `error` says why and the result is false.
bool parseOptions(int argc, char** argv, const std::set<std::string>& known, const std::set<std::string>& flags,
                  Options& out, std::string& error);
