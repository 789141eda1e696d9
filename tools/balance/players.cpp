// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "players.h"

#include <cmath>
#include <cstdlib>

namespace {

// The Direction of a vector, one of the eight: a component counts when it is
// at least tan(22.5 degrees) of the larger one.
int headingToward(double dx, double dy)
{
    const double big = std::max(std::fabs(dx), std::fabs(dy));
    if (big < 1e-9) {
        return 0;
    }
    const double least = big * 0.4142;
    const int sx = dx >= least ? 1 : dx <= -least ? -1 : 0;
    const int sy = dy >= least ? 1 : dy <= -least ? -1 : 0;
    // keypad layout: 7 8 9 / 4 5 6 / 1 2 3, y downward
    return 5 + sx - 3 * sy;
}

double lengthOf(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

const SeenCreature* nearest(const View& view, Seen kind)
{
    const SeenCreature* best = nullptr;
    double bestDistance = 1e18;
    for (const SeenCreature& c : view.creatures) {
        const double d = lengthOf(c.dx, c.dy);
        if (c.kind == kind && d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

constexpr int compass[8] = {1, 2, 3, 4, 6, 7, 8, 9};

// Swims one way for a few seconds, then picks another, as a player exploring
// the ocean does.
int wander(PlayerMind& mind, const View& view)
{
    if (view.frame >= mind.wanderUntil || mind.wanderHeading == 0) {
        mind.wanderHeading = compass[std::uniform_int_distribution<int>(0, 7)(mind.dice)];
        mind.wanderUntil = view.frame + std::uniform_int_distribution<int>(60, 160)(mind.dice);
    }
    return mind.wanderHeading;
}

// Pushed away from every orca on the screen, harder from the near ones. The
// saved school trails behind the fish, so an orca near a saved fish counts as
// well: the fish then leads its school away from it.
struct Threat {
    double x = 0;
    double y = 0;
    double closest = 1e18;
};

Threat threatOf(const View& view, double reach, bool guardSchool)
{
    Threat t;
    for (const SeenCreature& orca : view.creatures) {
        if (orca.kind != Seen::Orca) {
            continue;
        }
        double d = lengthOf(orca.dx, orca.dy);
        t.closest = std::min(t.closest, d);
        if (guardSchool) {
            for (const SeenCreature& fish : view.creatures) {
                if (fish.kind == Seen::SavedFish) {
                    d = std::min(d, 1.5 * lengthOf(orca.dx - fish.dx, orca.dy - fish.dy));
                }
            }
        }
        if (d < reach) {
            const double w = 1.0 / std::max(d * d, 1.0);
            t.x -= orca.dx * w;
            t.y -= orca.dy * w;
        }
    }
    return t;
}

Answer randomPlayer(PlayerMind& mind, const View& view)
{
    Answer a{0, false};
    if (std::uniform_int_distribution<int>(0, 19)(mind.dice) == 0) {
        a.heading = compass[std::uniform_int_distribution<int>(0, 7)(mind.dice)];
    }
    a.boost = std::uniform_int_distribution<int>(0, 59)(mind.dice) == 0;
    (void)view;
    return a;
}

Answer seeker(PlayerMind& mind, const View& view)
{
    if (const SeenCreature* fish = nearest(view, Seen::FreeFish)) {
        return {headingToward(fish->dx, fish->dy), false};
    }
    return {wander(mind, view), false};
}

Answer fleer(PlayerMind& mind, const View& view)
{
    const Threat t = threatOf(view, 200, false);
    if (t.x != 0 || t.y != 0) {
        return {headingToward(t.x, t.y), false};
    }
    (void)mind;
    return {0, false};
}

// Seeks free fish while no orca is near, leads its school away from orcas that
// come close, and boosts away from one that is about to bite.
Answer skilled(PlayerMind& mind, const View& view)
{
    const Threat t = threatOf(view, 150, true);
    const bool threatened = t.x != 0 || t.y != 0;
    const double away = lengthOf(t.x, t.y);
    if (threatened && t.closest < 70) {
        return {headingToward(t.x, t.y), true};
    }
    // The best free fish: near, and not toward an orca.
    const SeenCreature* best = nullptr;
    double bestCost = 1e18;
    for (const SeenCreature& c : view.creatures) {
        if (c.kind != Seen::FreeFish) {
            continue;
        }
        const double d = lengthOf(c.dx, c.dy);
        double cost = d;
        if (threatened) {
            const double along = (c.dx * t.x + c.dy * t.y) / (d * away + 1e-9);
            if (along < 0) {
                continue;
            }
            cost -= 80 * along;
        }
        if (cost < bestCost) {
            best = &c;
            bestCost = cost;
        }
    }
    // Boosting while an orca is on the screen keeps it from closing in.
    const bool orcaInSight = t.closest < 1e17;
    if (best != nullptr) {
        return {headingToward(best->dx, best->dy), orcaInSight};
    }
    if (threatened) {
        return {headingToward(t.x, t.y), true};
    }
    return {wander(mind, view), orcaInSight};
}

} // namespace

PlayerMind makePlayer(PlayerKind kind, unsigned seed)
{
    return {kind, std::mt19937(seed * 2654435761u + static_cast<unsigned>(kind)), 0, 0};
}

Answer decide(PlayerMind& mind, const View& view)
{
    switch (mind.kind) {
    case PlayerKind::Idle:
        return {0, false};
    case PlayerKind::Random:
        return randomPlayer(mind, view);
    case PlayerKind::Seeker:
        return seeker(mind, view);
    case PlayerKind::Fleer:
        return fleer(mind, view);
    case PlayerKind::Skilled:
        return skilled(mind, view);
    }
    return {0, false};
}

const char* playerName(PlayerKind kind)
{
    switch (kind) {
    case PlayerKind::Idle:
        return "idle";
    case PlayerKind::Random:
        return "random";
    case PlayerKind::Seeker:
        return "seeker";
    case PlayerKind::Fleer:
        return "fleer";
    case PlayerKind::Skilled:
        return "skilled";
    }
    return "?";
}
