// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Running the checker on an outside file, inside bubblewrap: no network, no
// view of the machine but the system's programs and libraries (read-only), the
// world folder (read-only), the one round file (read-only) and a fresh tmpfs;
// CPU time, memory and file sizes bounded by rlimits it inherits.
#pragma once

#include <string>

struct CheckLimits {
    long cpuMs = 0;       // CPU time: the process is stopped past it (whole seconds), and a run that used more is over
    long wallMs = 0;      // the run is killed when it takes longer than this
    long memoryBytes = 0; // address space of each process inside
};

struct CheckRun {
    bool started = false; // false: the sandbox could not be set up (`error` says why)
    bool exited = false;  // ended by itself with `status`
    int status = 0;
    int signal = 0;        // the signal that ended it, when it did not exit
    bool pastCpu = false;  // used more CPU than its budget
    bool pastWall = false; // killed at the wall-clock deadline
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::string out; // what it printed on stdout (at most a few KiB)
    std::string error;
};

struct Sandbox {
    std::string bwrap = "/usr/bin/bwrap";
    std::string checker; // the shoalward-check program
};

CheckRun runChecker(const Sandbox& sandbox, const std::string& worldFolder, const std::string& roundFile,
                    const CheckLimits& limits);
