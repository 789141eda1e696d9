// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "table/sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Runs one checker under bubblewrap and reports how it ended. runChecker builds the command line
// with sandboxArguments, forks, and sets the limits in the child before the exec; the parent
// gathers stdout through a pipe until it closes or the wall-clock deadline passes, then kills if
// needed, reaps, and works out the CPU time. The run uses state of the whole process: it becomes a
// subreaper, waits for every child it has, and measures the children's summed CPU time. A caller
// must therefore have no other children and make one run at a time.
bool isLink(const char* path)
{
    struct stat about {};
    return lstat(path, &about) == 0 && S_ISLNK(about.st_mode);
}

std::vector<std::string> sandboxArguments(const Sandbox& sandbox, const std::string& worldFolder,
                                          const std::string& roundFile)
{
    std::vector<std::string> args = {sandbox.bwrap, "--unshare-all", "--die-with-parent", "--new-session", "--cap-drop",
                                     "ALL",         "--clearenv",    "--ro-bind",         "/usr",          "/usr"};
    // Merged /usr (Debian 12) has these as links; older layouts as folders.
    for (const char* top : {"/lib", "/lib64", "/bin", "/sbin"}) {
        char target[256] = {};
        // A link is made again as a link, since its target lies in the /usr bound above. readlink
        // adds no terminator, so the zeroed buffer keeps its last byte free. A folder found in
        // neither form is left out.
        if (isLink(top) && readlink(top, target, sizeof target - 1) > 0) {
            args.insert(args.end(), {"--symlink", target, top});
        } else if (access(top, F_OK) == 0) {
            args.insert(args.end(), {"--ro-bind", top, top});
        }
    }
    // Inside, the files have fixed paths, so the checker's own arguments after `--` do not depend
    // on where the host keeps them.
    args.insert(args.end(), {"--proc",
                             "/proc",
                             "--dev",
                             "/dev",
                             "--tmpfs",
                             "/tmp",
                             "--ro-bind",
                             worldFolder,
                             "/world",
                             "--ro-bind",
                             sandbox.checker,
                             "/check/shoalward-check",
                             "--ro-bind",
                             roundFile,
                             "/round/round.swr",
                             "--chdir",
                             "/tmp",
                             "--",
                             "/check/shoalward-check",
                             "--world",
                             "/world",
                             "/round/round.swr"});
    return args;
}

void limit(int resource, rlim_t value)
{
    // With the hard limit as low as the soft one, an unprivileged process cannot raise it again.
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

} // namespace

CheckRun runChecker(const Sandbox& sandbox, const std::string& worldFolder, const std::string& roundFile,
                    const CheckLimits& limits)
{
    CheckRun run;
    const std::vector<std::string> args = sandboxArguments(sandbox, worldFolder, roundFile);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // These point into the strings of `args`, which must stay unchanged until the exec.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec drops both pipe ends at the exec; the copy dup2 puts on stdout does not carry
    // the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    // The checker runs as a grandchild of bubblewrap, in a process namespace of
    // its own; as the subreaper of everything it starts, this process reaps
    // them all, so that their CPU time is counted below.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The sum covers every child reaped so far, earlier runs included, so this run's share is a
    // difference.
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        run.error = std::string("fork: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        // A group of its own, numbered by the child's pid, lets the parent kill it as a whole.
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Whole seconds are all RLIMIT_CPU knows: at least one, past the budget.
        const rlim_t cpuSeconds = static_cast<rlim_t>((limits.cpuMs + 999) / 1000);
        // The soft limit sends SIGXCPU, the hard one a second later SIGKILL. A budget of 2500 ms
        // gives 3 and 4 seconds.
        const rlimit cpu{cpuSeconds < 1 ? 1 : cpuSeconds, (cpuSeconds < 1 ? 1 : cpuSeconds) + 1};
        setrlimit(RLIMIT_CPU, &cpu);
        limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
        limit(RLIMIT_FSIZE, 16u << 20);
        limit(RLIMIT_CORE, 0);
        execv(argv[0], argv.data());
        // Reached only when the exec fails. _exit keeps the child from running the parent's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    // While this process held a write end, the read below would never see the end of the output.
    close(out[1]);
    char buffer[4096];
    bool open = true;
    while (open) {
        // Worked out anew on each pass, so neither output nor interrupted calls push the deadline
        // back.
        const long left = limits.wallMs - static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                std::chrono::steady_clock::now() - started)
                                                                .count());
        if (left <= 0) {
            run.pastWall = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // After a timeout, the top of the loop finds no time left and sets pastWall.
        if (ready <= 0) {
            continue;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Output past the cap is still read but dropped, so the checker does not block on a
            // full pipe. The size is tested before the append, so `out` can reach 8191 + 4096
            // bytes.
            open = false;
        } else if (run.out.size() < 8192) {
            run.out.append(buffer, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    if (run.pastWall) {
        kill(-pid, SIGKILL);
        // Reaches the child even if it has not made its group yet.
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // What bubblewrap left behind dies with it (--die-with-parent); reap it all.
    for (;;) {
        // Ends when no children remain. Only reaped processes count in the usage read next.
        if (waitpid(-1, nullptr, 0) < 0 && errno != EINTR) {
            break;
        }
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    run.started = true;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds =
        seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
    if (WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    // This test is finer than the limit in whole seconds: with a budget of 2500 ms, a run that
    // used 2.7 s can exit by itself and is still past it.
    run.pastCpu = run.cpuSeconds * 1000.0 > static_cast<double>(limits.cpuMs) || run.signal == SIGXCPU;
    // A failed exec prints nothing, so 127 with no output is taken as a sandbox that never
    // started.
    if (run.exited && run.status == 127 && run.out.empty()) {
        run.started = false;
        run.error = "cannot start " + sandbox.bwrap;
    }
    return run;
}
