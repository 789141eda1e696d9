// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Writes the game's sound effects (soundgen.cpp) into <folder>/<name>.wav:
// 16-bit stereo WAVs with the same samples in both channels, the format the
// mixer is opened with, so the effects load without conversion.
#include "soundgen.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void put16(std::string& bytes, int value)
{
    const auto v = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

// A canonical 44-byte header, then each sample twice (left, right).
bool writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const int channels = 2;
    const int bytesPerFrame = channels * 2;
    const auto dataSize = static_cast<uint32_t>(samples.size() * bytesPerFrame);
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, channels);
    put32(bytes, effectSampleRate);
    put32(bytes, effectSampleRate * bytesPerFrame);
    put16(bytes, bytesPerFrame);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataSize);
    for (const int16_t sample : samples) {
        for (int c = 0; c < channels; ++c) {
            put16(bytes, sample);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (int i = 0; i < effectCount(); ++i) {
        const std::string path = std::string(argv[1]) + "/" + effectName(i) + ".wav";
        if (!writeWav(path, effectSamples(i))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
