// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Synthesises the game's sound effects as 16-bit samples at 22050 Hz: one
// maker per effect of the sound list, wav/racket.elf.
//
// Every effect is built from sines, noise and simple filters. The noise comes
// from a fixed-seed generator and nothing reads the clock: every run makes the
// same samples. Two programs use it: the build's generator, which writes the
// runtime folder's WAV files (wavfiles.cpp), and the web page's, which makes
// the same samples in the browser after the first picture (pageeffects.cpp),
// so that the page downloads a small program instead of the files.
#include "soundgen.h"

#include "sound/effectlist.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr int sampleRate = effectSampleRate;
constexpr double pi = 3.14159265358979323846;

using Signal = std::vector<double>;

int frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * sampleRate));
}

double midiHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double dbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

// xorshift32 with a fixed seed per effect: white noise in -1..1.
struct Noise {
    uint32_t state;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A state-variable filter: its cutoff may move every sample without blowing up
// as long as it stays well below a sixth of the sample rate.
struct Filter {
    double low = 0.0;
    double band = 0.0;
    double high = 0.0;
    void run(double input, double cutoff, double damping)
    {
        const double f = 2.0 * std::sin(pi * cutoff / sampleRate);
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
};

// Raised-cosine attack and release around an exponential decay; zero outside
// 0..length, so every note starts and ends at silence. A decay of 0 holds.
double envelope(double t, double length, double attack, double decay, double release)
{
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    double level = decay > 0.0 ? std::exp(-t / decay) : 1.0;
    if (t < attack) {
        level *= 0.5 - 0.5 * std::cos(pi * t / attack);
    }
    if (t > length - release) {
        level *= 0.5 + 0.5 * std::cos(pi * (t - (length - release)) / release);
    }
    return level;
}

struct Partial {
    double ratio; // of the fundamental
    double level;
    double decay; // seconds; 0 holds
};

struct Note {
    double start;
    double length;
    double hz;
    double level;
    double attack;
    double release;
};

// Adds one additive note: each partial decays at its own rate, so the bright
// overtones die first the way struck bars and bells do.
void addNote(Signal& out, const Note& note, const std::vector<Partial>& partials)
{
    const int first = frames(note.start);
    const int count = frames(note.length);
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double sum = 0.0;
        for (const Partial& p : partials) {
            const double shape = envelope(t, note.length, note.attack, p.decay, note.release);
            sum += p.level * shape * std::sin(2.0 * pi * note.hz * p.ratio * t);
        }
        out[static_cast<size_t>(first + i)] += note.level * sum;
    }
}

double peakOf(const Signal& s)
{
    double peak = 0.0;
    for (double v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

double rmsOf(const Signal& s)
{
    double sum = 0.0;
    for (double v : s) {
        sum += v * v;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

void scaleTo(Signal& s, double factor)
{
    for (double& v : s) {
        v *= factor;
    }
}

// Scales the effect so that its loudest sample sits at `peakDb` dBFS.
void normalise(Signal& s, double peakDb)
{
    const double peak = peakOf(s);
    if (peak > 0.0) {
        scaleTo(s, dbToLinear(peakDb) / peak);
    }
}

// A one-shot effect still gets a short fade at both ends, so a rounding
// remainder can never make a click where it starts or stops.
void fadeEnds(Signal& s, double fadeIn, double fadeOut)
{
    const int in = frames(fadeIn);
    const int out = frames(fadeOut);
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < in && i < n; ++i) {
        s[static_cast<size_t>(i)] *= 0.5 - 0.5 * std::cos(pi * i / in);
    }
    for (int i = 0; i < out && i < n; ++i) {
        s[static_cast<size_t>(n - 1 - i)] *= 0.5 - 0.5 * std::cos(pi * i / out);
    }
}

// ------------------------------------------------------------ loudness

// The game plays every effect at a fixed chunk volume of 10 of 128, about 22 dB
// down, so an effect that only reaches its level on its first few milliseconds
// disappears under the sea. Each effect is therefore made dense: its loudness
// is brought up towards its peak by a compressor, and the few peaks still
// standing out are rounded off by a soft limiter rather than clipped.
struct Loudness {
    double thresholdDb; // below the effect's peak, where the compressor starts
    double ratio;
    double attack;  // seconds
    double release; // seconds
    double drive;   // of the soft limiter; 0 leaves the peaks as they are
    bool looped;    // the loop's end runs on into its start
};

// The level the compressor follows: a peak follower run forward and backward,
// so that the gain is already down when a peak arrives (no overshoot to clip)
// and recovers smoothly after it. A loop is followed round its seam twice, so
// its first and last samples get the same gain.
Signal levelOf(const Signal& s, const Loudness& how)
{
    const double rise = 1.0 - std::exp(-1.0 / (how.attack * sampleRate));
    const double fall = 1.0 - std::exp(-1.0 / (how.release * sampleRate));
    const int n = static_cast<int>(s.size());
    const int passes = how.looped ? 2 : 1;
    Signal forward(s.size(), 0.0);
    Signal backward(s.size(), 0.0);
    double level = 0.0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < n; ++i) {
            const double v = std::fabs(s[static_cast<size_t>(i)]);
            level += (v - level) * (v > level ? rise : fall);
            forward[static_cast<size_t>(i)] = level;
        }
    }
    level = 0.0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = n - 1; i >= 0; --i) {
            const double v = std::fabs(s[static_cast<size_t>(i)]);
            level += (v - level) * (v > level ? fall : rise);
            backward[static_cast<size_t>(i)] = level;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        forward[i] = std::max(forward[i], backward[i]);
    }
    return forward;
}

// Compresses, limits and sets the peak at `peakDb` dBFS.
void makeLoud(Signal& s, const Loudness& how, double peakDb)
{
    normalise(s, 0.0);
    const Signal level = levelOf(s, how);
    const double threshold = dbToLinear(how.thresholdDb);
    for (size_t i = 0; i < s.size(); ++i) {
        if (level[i] > threshold) {
            // Above the threshold every `ratio` dB in gives one dB out.
            s[i] *= std::pow(level[i] / threshold, 1.0 / how.ratio - 1.0);
        }
    }
    normalise(s, 0.0);
    if (how.drive > 0.0) {
        const double top = std::tanh(how.drive);
        for (double& v : s) {
            v = std::tanh(how.drive * v) / top;
        }
    }
    normalise(s, peakDb);
}

// Every effect's peak, 7 dB under full scale: the game starts at volume 102 of
// 128, where play (the ocean loop with rescues and bites over it) sits near
// -20 dBFS RMS, and at the top setting the loop and two one-shots peaking
// together still stay clear of clipping.
constexpr double effectPeakDb = -7.0;

// Frames come two per 55 ms period, so an effect restarted on a later frame
// is cut off 52 ms or more after it began. An effect that restarts often is
// over by then: a restart never cuts a wave mid-cycle, which would click.
constexpr double restartGap = 0.052;

// ---------------------------------------------------------------- the bite

// A snap of band-passed noise over a short "chomp": a sine whose pitch falls
// from 520 to 130 Hz. Short and dry, because it also answers every press of
// the volume buttons; over before a restart on a later frame can cut it.
Signal makeBite()
{
    const double length = restartGap;
    Signal out(static_cast<size_t>(frames(length)), 0.0);
    Noise noise{0x0B17Eu};
    Filter snapFilter;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double hz = 130.0 + 390.0 * std::exp(-t / 0.03);
        phase += 2.0 * pi * hz / sampleRate;
        const double body = envelope(t, length, 0.002, 0.03, 0.025) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
        snapFilter.run(noise.next(), 2500.0, 0.35);
        const double snap = envelope(t, 0.04, 0.001, 0.006, 0.01) * snapFilter.band;
        out[i] = body + 0.9 * snap;
    }
    makeLoud(out, {-30.0, 5.0, 0.001, 0.02, 2.5, false}, effectPeakDb);
    fadeEnds(out, 0.003, 0.02);
    return out;
}

// --------------------------------------------------------------- the ocean

// A swell crest at `centre` of the loop: it builds over `rise` and falls away
// faster over `fall` (fractions of the loop).
double crest(double phase, double centre, double rise, double fall)
{
    double d = phase - centre;
    if (d > 0.5) {
        d -= 1.0;
    } else if (d < -0.5) {
        d += 1.0;
    }
    const double width = d < 0.0 ? rise : fall;
    return std::exp(-(d / width) * (d / width));
}

// How high the sea is at `phase` (0..1 of the loop): two waves of different
// size over a trough at phase 0, periodic so the loop meets itself.
double swell(double phase)
{
    return 0.2 + 0.8 * crest(phase, 0.32, 0.16, 0.08) + 0.55 * crest(phase, 0.78, 0.12, 0.07);
}

// Three layers of noise follow the swell: the surf (low-passed noise whose
// cutoff opens as a wave rises), a deep rumble of brown noise, and the fizz of
// foam just after each crest. The loop is rendered a little longer than itself
// and its tail is cross-faded over its head, so the last sample runs into the
// first like any other pair; then it is turned to start at a zero crossing in
// the trough, where starting it makes no click.
Signal makeOcean()
{
    const int loop = frames(6.0);
    const int overlap = frames(0.5);
    const int warmUp = frames(1.0);
    const int total = loop + overlap;
    Signal surf(static_cast<size_t>(total));
    Signal rumble(static_cast<size_t>(total));
    Signal foam(static_cast<size_t>(total));
    Noise noise{0x5EA5u};
    Filter surfFilter;
    Filter rumbleFilter;
    Filter foamFilter;
    double brown = 0.0;
    for (int i = -warmUp; i < total; ++i) {
        const double phase = std::fmod(static_cast<double>(i + loop) / loop, 1.0);
        const double sea = swell(phase);
        surfFilter.run(noise.next(), 250.0 + 1300.0 * sea * sea, 1.2);
        brown = 0.996 * brown + 0.04 * noise.next();
        rumbleFilter.run(brown, 110.0, 1.0);
        foamFilter.run(noise.next(), 3000.0, 1.0);
        if (i >= 0) {
            const size_t k = static_cast<size_t>(i);
            const double fizz = crest(phase, 0.36, 0.03, 0.08) + 0.6 * crest(phase, 0.82, 0.03, 0.07);
            surf[k] = sea * surfFilter.low;
            rumble[k] = (0.6 + 0.4 * sea) * rumbleFilter.low;
            foam[k] = fizz * foamFilter.high;
        }
    }
    scaleTo(surf, 1.0 / rmsOf(surf));
    scaleTo(rumble, 0.55 / rmsOf(rumble));
    scaleTo(foam, 0.22 / rmsOf(foam));

    Signal sea(static_cast<size_t>(loop));
    for (int i = 0; i < loop; ++i) {
        const size_t k = static_cast<size_t>(i);
        sea[k] = surf[k] + rumble[k] + foam[k];
    }
    // Equal-power cross-fade: the two stretches of noise are unrelated, so
    // sine and cosine weights keep the level steady through the join.
    for (int i = 0; i < overlap; ++i) {
        const double w = 0.5 * pi * i / overlap;
        const size_t k = static_cast<size_t>(i);
        const size_t tail = static_cast<size_t>(loop + i);
        sea[k] = std::sin(w) * sea[k] + std::cos(w) * (surf[tail] + rumble[tail] + foam[tail]);
    }

    // The quietest upward zero crossing within a tenth of a second of the trough.
    const int search = frames(0.1);
    int best = 0;
    double bestStep = 1e9;
    for (int j = -search; j <= search; ++j) {
        const size_t at = static_cast<size_t>((j + loop) % loop);
        const size_t before = static_cast<size_t>((j - 1 + 2 * loop) % loop);
        if (sea[before] < 0.0 && sea[at] >= 0.0 && sea[at] - sea[before] < bestStep) {
            bestStep = sea[at] - sea[before];
            best = (j + loop) % loop;
        }
    }
    Signal out(static_cast<size_t>(loop));
    for (int i = 0; i < loop; ++i) {
        out[static_cast<size_t>(i)] = sea[static_cast<size_t>((best + i) % loop)];
    }
    makeLoud(out, {-18.0, 3.0, 0.01, 0.3, 1.0, true}, effectPeakDb);
    return out;
}

// -------------------------------------------------------------- the rescue

// A bright rising "bli-ip": two quick chirps a fifth apart (E6 gliding up into
// B6), each with a few harmonics so it stays clear over the sea. Sweeping
// through a school saves fish after fish and restarts this on frame after
// frame: both chirps sound within the first 35 ms and the rest fades out
// before a restart on a later frame, so a run of saves becomes a clean trill
// rather than a stutter of chirps cut off mid-wave.
Signal makeRescue()
{
    const double length = restartGap;
    Signal out(static_cast<size_t>(frames(length)), 0.0);
    struct Chirp {
        double start;
        double note;
        double level;
    };
    const Chirp chirps[] = {{0.0, 88.0, 0.8}, {0.016, 95.0, 1.0}};
    const double harmonics[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.15}};
    for (const Chirp& c : chirps) {
        double phase = 0.0;
        for (int i = frames(c.start); i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i) / sampleRate - c.start;
            // A quick upward glide of a semitone into the note: the "bl" of "blip".
            const double hz = midiHz(88) * std::pow(2.0, (c.note - 88.0 - std::exp(-t / 0.006)) / 12.0);
            phase += 2.0 * pi * hz / sampleRate;
            double sum = 0.0;
            for (const auto& h : harmonics) {
                sum += h[1] * std::sin(h[0] * phase);
            }
            out[static_cast<size_t>(i)] += c.level * envelope(t, length - c.start, 0.002, 0.02, 0.015) * sum;
        }
    }
    makeLoud(out, {-16.0, 3.0, 0.001, 0.02, 1.5, false}, effectPeakDb);
    // The fade after the second chirp, down to silence at the end.
    const int fadeFrom = frames(0.034);
    const int fadeLength = static_cast<int>(out.size()) - fadeFrom;
    for (int i = 0; i < fadeLength; ++i) {
        out[static_cast<size_t>(fadeFrom + i)] *= 0.5 + 0.5 * std::cos(pi * i / fadeLength);
    }
    fadeEnds(out, 0.003, 0.003);
    return out;
}

// ---------------------------------------------------------------- the calm

// Eight seconds, four bars of two: a music-box arpeggio over a soft pad,
// C major 7, A minor 7, F major 7, then a G suspended chord left to ring out.
// Everything has died away by the end of the fourth bar, so the loop meets
// itself in silence and the same file can be played once without a click.
Signal makeCalm()
{
    const double bar = 2.0;
    Signal out(static_cast<size_t>(frames(4 * bar)), 0.0);
    const std::vector<Partial> musicBox = {{1.0, 1.0, 0.9}, {2.0, 0.22, 0.35}, {3.0, 0.07, 0.18}, {4.0, 0.03, 0.1}};
    const std::vector<Partial> pad = {{1.0, 1.0, 0.0}, {1.0015, 0.7, 0.0}, {2.0, 0.12, 0.0}};
    const int arpeggios[3][4] = {{60, 67, 76, 71}, {57, 64, 72, 67}, {53, 60, 69, 64}};
    const int padChords[4][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 60}};
    for (int b = 0; b < 3; ++b) {
        for (int n = 0; n < 4; ++n) {
            const double start = b * bar + n * 0.5;
            addNote(out, {start, 1.8, midiHz(arpeggios[b][n]), n == 0 ? 0.55 : 0.42, 0.006, 0.4}, musicBox);
        }
    }
    // The last bar: the suspended chord, strummed, ringing into silence.
    const int ending[4] = {55, 62, 67, 72};
    for (int n = 0; n < 4; ++n) {
        addNote(out, {3 * bar + n * 0.045, 1.9 - n * 0.045, midiHz(ending[n]), 0.4, 0.006, 0.6}, musicBox);
    }
    for (int b = 0; b < 4; ++b) {
        const double length = b < 3 ? bar + 0.5 : bar;
        for (int note : padChords[b]) {
            addNote(out, {b * bar, length, midiHz(note), 0.12, 0.5, b < 3 ? 0.7 : 1.4}, pad);
        }
    }
    makeLoud(out, {-24.0, 3.0, 0.005, 0.25, 1.5, true}, effectPeakDb);
    return out;
}

// --------------------------------------------------------------- the sting

// "Dum, dum, DUMMM": G3, E flat 3, then a C minor chord, in a brassy tone of
// falling harmonics, with a low thump under the last chord.
Signal makeSting()
{
    const double length = 1.6;
    Signal out(static_cast<size_t>(frames(length)), 0.0);
    std::vector<Partial> brass;
    for (int h = 1; h <= 9; ++h) {
        brass.push_back({static_cast<double>(h), 1.0 / h, 0.9 / (1.0 + 0.25 * h)});
    }
    addNote(out, {0.0, 0.2, midiHz(55), 0.7, 0.008, 0.05}, brass);
    addNote(out, {0.19, 0.2, midiHz(51), 0.7, 0.008, 0.05}, brass);
    for (int note : {36, 48, 51, 55}) {
        addNote(out, {0.38, 1.2, midiHz(note), note == 36 ? 0.6 : 0.45, 0.01, 0.5}, brass);
    }
    double phase = 0.0;
    for (int i = frames(0.38); i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / sampleRate - 0.38;
        phase += 2.0 * pi * (48.0 + 30.0 * std::exp(-t / 0.08)) / sampleRate;
        out[static_cast<size_t>(i)] += 0.9 * envelope(t, 0.9, 0.004, 0.25, 0.3) * std::sin(phase);
    }
    makeLoud(out, {-20.0, 3.0, 0.003, 0.1, 2.0, false}, effectPeakDb);
    fadeEnds(out, 0.002, 0.03);
    return out;
}

// -------------------------------------------------------------- the jingle

// A quick marimba run up C5, E5, G5, C6 and a bell chord on top: bright and
// over in about a second, for the brand picture.
Signal makeJingle()
{
    const double length = 1.3;
    Signal out(static_cast<size_t>(frames(length)), 0.0);
    // A marimba bar's overtones sit near four and ten times its fundamental
    // and die much faster than it does.
    const std::vector<Partial> marimba = {{1.0, 1.0, 0.25}, {3.93, 0.3, 0.05}, {9.87, 0.08, 0.02}};
    const std::vector<Partial> bell = {{1.0, 1.0, 0.45}, {2.0, 0.3, 0.2}, {3.0, 0.1, 0.1}, {4.16, 0.06, 0.05}};
    const int run[4] = {72, 76, 79, 84};
    for (int n = 0; n < 4; ++n) {
        addNote(out, {n * 0.09, 0.45, midiHz(run[n]), 0.7, 0.003, 0.1}, marimba);
    }
    for (int note : {84, 88, 91}) {
        addNote(out, {0.36, 0.94, midiHz(note), 0.4, 0.003, 0.25}, bell);
    }
    makeLoud(out, {-20.0, 3.0, 0.002, 0.08, 2.0, false}, effectPeakDb);
    fadeEnds(out, 0.002, 0.02);
    return out;
}

struct Effect {
    const char* name;
    Signal (*make)();
};

// One maker per effect of the sound list, in its order: the list's `w:bite`
// is made by makeBite. A listed effect without a maker does not compile, and
// a maker the list does not name is an unused function, an error too under
// the build's default warnings-as-errors.
#define SHOALWARD_MAKER(name, Name) {#name, make##Name},
const Effect effects[] = {SHOALWARD_EFFECTS(SHOALWARD_MAKER)};
#undef SHOALWARD_MAKER

} // namespace

int effectCount()
{
    return static_cast<int>(std::size(effects));
}

const char* effectName(int index)
{
    return effects[index].name;
}

std::vector<int16_t> effectSamples(int index)
{
    const Signal signal = effects[index].make();
    std::vector<int16_t> samples(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i], -1.0, 1.0) * 32767.0));
    }
    return samples;
}
