// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// pollEvents, the one loop every pump, wait and screen runs: what it asks in
// which order, and that an end leaves the rest of the queue where it was (the
// signal check and the settings page's Escape rely on it: neither may take an
// event the next wait should see).

#include "input/events.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A queue of button presses, and the loop's calls written down as letters:
// b(efore), n(ext: got one), e(mpty), t(ake), i(dle).
struct Script {
    std::deque<int> queue;
    std::string calls;
    int stopBeforeAt = -1; // the pass whose `before` ends the loop
    int stopTakeAt = -1;   // the event whose `take` ends the loop
    int idleLooks = 0;     // how many empty looks the idle side rests through
};

std::string run(Script& s)
{
    int passes = 0;
    int taken = 0;
    int idles = 0;
    pollEvents(
        [&](SDL_Event* event) {
            if (s.queue.empty()) {
                s.calls += 'e';
                return false;
            }
            *event = SDL_Event{};
            event->type = SDL_JOYBUTTONDOWN;
            event->jbutton.button = static_cast<Uint8>(s.queue.front());
            s.queue.pop_front();
            s.calls += 'n';
            return true;
        },
        [&](const SDL_Event& event) {
            s.calls += 't';
            s.calls += static_cast<char>('0' + event.jbutton.button);
            return taken++ != s.stopTakeAt;
        },
        [&] {
            s.calls += 'i';
            return idles++ < s.idleLooks;
        },
        [&] {
            s.calls += 'b';
            return passes++ != s.stopBeforeAt;
        });
    return s.calls;
}

TEST(PollLoopTest, AsksInOrderAndEndsWhereItIsTold)
{
    struct Case {
        const char* what;
        Script script;
        const char* calls;
        size_t left; // events still queued afterwards
    };
    const Case cases[] = {
        {"a drain takes every event, then ends at the first empty look",
         {{1, 2, 3}, "", -1, -1, 0},
         "bnt1bnt2bnt3bei",
         0},
        {"a wait rests through empty looks until its idle side ends it", {{1}, "", -1, -1, 2}, "bnt1beibeibei", 0},
        {"before ends it ahead of the poll: the event stays queued", {{1, 2}, "", 1, -1, 0}, "bnt1b", 1},
        {"before ends it on the first pass: nothing is looked at", {{1, 2}, "", 0, -1, 0}, "b", 2},
        {"take ends it: the events after stay queued", {{1, 2, 3}, "", -1, 1, 0}, "bnt1bnt2", 1},
        {"an empty queue asks idle only", {{}, "", -1, -1, 0}, "bei", 0},
    };
    for (const Case& c : cases) {
        Script s = c.script;
        EXPECT_EQ(run(s), c.calls) << c.what;
        EXPECT_EQ(s.queue.size(), c.left) << c.what;
    }
}

// Without a `before`, every pass looks at the queue.
TEST(PollLoopTest, WithoutABeforeEveryPassPolls)
{
    std::deque<int> queue = {4, 5};
    std::string calls;
    pollEvents(
        [&](SDL_Event* event) {
            if (queue.empty()) {
                calls += 'e';
                return false;
            }
            *event = SDL_Event{};
            event->jbutton.button = static_cast<Uint8>(queue.front());
            queue.pop_front();
            calls += 'n';
            return true;
        },
        [&](const SDL_Event& event) {
            calls += static_cast<char>('0' + event.jbutton.button);
            return true;
        },
        [&] {
            calls += 'i';
            return false;
        });
    EXPECT_EQ(calls, "n4n5ei");
}

} // namespace
