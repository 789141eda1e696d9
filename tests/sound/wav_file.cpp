// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Each byte goes through uint8_t first, since a plain char may be signed and a byte of 0x80 or
// more would smear ones over the higher bits. Bytes 22 56 00 00 give 0x5622, or 22050. The caller
// checks that four bytes remain.
uint32_t le32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The result is signed, as samples need: bytes ff ff give -1, not 65535.
int le16(const std::string& b, size_t at)
{
    return static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8));
}

void put16(std::string& b, int v)
{
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& b, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        b.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

} // namespace

// A file that cannot be opened gives an empty string, which readWav turns away as too short.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Walks the chunks after the 12-byte header and sets valid only once a 16-bit data chunk has been
// read after its format; every other way out leaves valid unset.
WavFile readWav(const std::string& path)
{
    WavFile wav;
    const std::string b = readBytes(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return wav;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const size_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.rate = static_cast<int>(le32(b, body + 4));
            wav.bits = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bits == 16 && wav.channels > 0) {
            const size_t frameBytes = 2 * static_cast<size_t>(wav.channels);
            // A partial frame at the end is dropped: in stereo, 10 bytes yield two frames.
            for (size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
                const int first = le16(b, f);
                wav.left.push_back(static_cast<int16_t>(first));
                for (size_t c = 1; c < static_cast<size_t>(wav.channels); ++c) {
                    wav.channelsMatch = wav.channelsMatch && le16(b, f + 2 * c) == first;
                }
            }
            wav.valid = true;
            return wav;
        }
        // Chunks are padded to an even length that size leaves out: a size of 5 moves on 6 bytes
        // past the body.
        at = body + size + (size & 1);
    }
    return wav;
}

std::string stereoWavBytes(int frames, int16_t value)
{
    const auto dataSize = static_cast<uint32_t>(frames) * 4u;
    std::string b = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(b, 36 + dataSize);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);
    put16(b, 2);
    put32(b, 22050);
    put32(b, 22050 * 4);
    put16(b, 4);
    put16(b, 16);
    b += "data";
    put32(b, dataSize);
    for (int i = 0; i < 2 * frames; ++i) {
        put16(b, value);
    }
    return b;
}
