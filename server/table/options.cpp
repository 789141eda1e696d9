// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "table/options.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// Turns command-line words and config file lines into the lists of values in Options. parseOptions
// walks argv and passes each pair to take, which stores it or, for the name `config`, opens that
// file through readConfigFile, whose lines go back through take; this declaration lets the two
// call each other. A file's values land where its `--config` stands, so for text and number, which
// read the last value, a later word overrides the file. The first error stops the reading and
// leaves what was stored before it.
bool readConfigFile(const std::string& path, const std::set<std::string>& known, const std::set<std::string>& flags,
                    Options& out, std::string& error, int depth);

bool take(const std::string& name, const std::string& value, const std::set<std::string>& known,
          const std::set<std::string>& flags, Options& out, std::string& error, int depth)
{
    if (name == "config") {
        return readConfigFile(value, known, flags, out, error, depth + 1);
    }
    // Flags are let through as well, because a flag in a config file comes this way; one on the
    // command line is stored by parseOptions itself.
    if (known.count(name) == 0 && flags.count(name) == 0) {
        error = "unknown setting: " + name;
        return false;
    }
    out.values[name].push_back(value);
    return true;
}

bool readConfigFile(const std::string& path, const std::set<std::string>& known, const std::set<std::string>& flags,
                    Options& out, std::string& error, int depth)
{
    // A file named on the command line has depth 1, so files nest four deep and a fifth is
    // refused. This also ends a file that names itself.
    if (depth > 4) {
        error = "config files name each other too deep: " + path;
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the config file " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        const size_t end = line.find_last_not_of(" \t\r");
        line = line.substr(start, end - start + 1);
        const size_t space = line.find_first_of(" \t");
        const std::string name = line.substr(0, space);
        std::string value;
        if (space != std::string::npos) {
            // The line was trimmed, so something follows the blank. Inner blanks stay: `name  a b`
            // gives "a b".
            value = line.substr(line.find_first_not_of(" \t", space));
        }
        if (flags.count(name) == 0 && value.empty()) {
            error = path + ": " + name + " needs a value";
            return false;
        }
        if (!take(name, value, known, flags, out, error, depth)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string Options::text(const std::string& name, const std::string& fallback) const
{
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second.back();
}

long Options::number(const std::string& name, long fallback, long low, long high, std::string& error) const
{
    const auto found = values.find(name);
    if (found == values.end()) {
        return fallback;
    }
    const std::string& text = found->second.back();
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An unset name or a good value leaves `error` alone, so a caller can read several numbers and
    // test it once.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
        error = "--" + name + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return fallback;
    }
    return value;
}

const std::vector<std::string>& Options::all(const std::string& name) const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const std::vector<std::string> none;
    const auto found = values.find(name);
    return found == values.end() ? none : found->second;
}

bool parseOptions(int argc, char** argv, const std::set<std::string>& known, const std::set<std::string>& flags,
                  Options& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            error = "unexpected argument: " + word;
            return false;
        }
        const std::string name = word.substr(2);
        if (flags.count(name) != 0) {
            // The empty value only makes the name present for has.
            out.values[name].push_back("");
            continue;
        }
        if (i + 1 >= argc) {
            error = word + " needs a value";
            return false;
        }
        if (!take(name, argv[++i], known, flags, out, error, 0)) {
            return false;
        }
    }
    return true;
}
