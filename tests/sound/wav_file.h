// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Reading and writing the 16-bit PCM WAV files the effects come in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavFile {
    bool valid = false; // RIFF/WAVE with a PCM "fmt " chunk and a "data" chunk
    int format = 0;     // 1 for PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> left; // one sample per frame
    bool channelsMatch = true; // every frame has the same sample in every channel
};

WavFile readWav(const std::string& path);

// A stereo 22050 Hz file of `frames` frames, every sample `value`.
std::string stereoWavBytes(int frames, int16_t value);

// The whole file as bytes; empty when it cannot be read.
std::string readBytes(const std::string& path);
