// Small file fixtures for the resource tests: hand-built PNGs (any colour type
// and bit depth, with palette and transparency chunks), multi-frame GIFs,
// garbage bytes, and a throw-away working directory.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/gifwriter.h"

// Returns a buffer made with malloc, which EncodePng releases with free once the IDAT chunk holds
// a copy of it.
extern "C" unsigned char *stbi_zlib_compress(unsigned char *data, int data_len, int *out_len, int quality);

namespace fixtures {

using Bytes = std::vector<unsigned char>;

// Removes whatever an earlier run with the same name and process id left behind, then enters the
// new directory. The returned token is the previous directory and the new one, joined by a
// newline, for LeaveTempDir. For example, "gl" in process 4242 gives quarnvale_res_gl_4242.
inline std::string EnterTempDir(const std::string &name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quarnvale_res_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    return previous + "\n" + dir.string();
}

inline void LeaveTempDir(const std::string &token) {
    // Splits at the first newline. Removal errors go into ec, so a directory that is already gone
    // does not throw.
    size_t cut = token.find('\n');
    std::filesystem::current_path(token.substr(0, cut));
    std::error_code ec;
    std::filesystem::remove_all(token.substr(cut + 1), ec);
}

inline void WriteFile(const std::string &path, const Bytes &data) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FILE *f = fopen(path.c_str(), "wb");
    // A fixture that cannot be written leaves nothing to test, so the run stops here.
    if (f == NULL) abort();
    if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

inline void WriteText(const std::string &path, const std::string &text) {
    WriteFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes Garbage(size_t n, uint32_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; i++) {
        // A linear congruential step: the same seed always yields the same bytes. Only the top
        // byte of each state is kept.
        seed = seed * 1664525u + 1013904223u;
        out[i] = (unsigned char)(seed >> 24);
    }
    return out;
}

// ---- PNG ----

struct PngSpec {
    int width, height;
    int colorType;       // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth;        // 8 or 16
    Bytes samples;       // rows without filter bytes, big-endian 16-bit samples
    Bytes palette = {};  // RGB triples (colour type 3)
    Bytes trns = {};     // tRNS chunk body
};

// The reflected CRC-32 that PNG uses, starting from all ones. The caller inverts the result, so a
// crc returned uninverted can be passed back in to continue over more bytes.
inline uint32_t Crc32(const unsigned char *p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void PutBE32(Bytes &out, uint32_t v) {
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

inline void PutChunk(Bytes &out, const char *type, const Bytes &body) {
    PutBE32(out, (uint32_t)body.size());
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The CRC covers the type and the body but not the length.
    PutBE32(out, Crc32(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

inline Bytes EncodePng(const PngSpec &spec) {
    // Indexed by colour type. Types 1 and 5 do not exist, so they get 0. For example, RGBA (6) at
    // 16 bits and width 3 gives 3 * 4 * 2 = 24 bytes per row.
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    size_t rowBytes = (size_t)spec.width * channels[spec.colorType] * (spec.bitDepth / 8);

    Bytes raw;
    for (int y = 0; y < spec.height; y++) {
        raw.push_back(0);  // filter: none
        for (size_t i = 0; i < rowBytes; i++) {
            size_t at = y * rowBytes + i;
            // Samples missing past the end of spec.samples are written as zeros, so a short sample
            // vector still gives full rows.
            raw.push_back(at < spec.samples.size() ? spec.samples[at] : 0);
        }
    }
    int zlen = 0;
    unsigned char *z = stbi_zlib_compress(raw.data(), (int)raw.size(), &zlen, 8);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, (uint32_t)spec.width);
    PutBE32(ihdr, (uint32_t)spec.height);
    ihdr.push_back((unsigned char)spec.bitDepth);
    ihdr.push_back((unsigned char)spec.colorType);
    // Compression, filter and interlace methods, all 0, the only or default values.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(out, "IHDR", ihdr);
    // PLTE and tRNS must come before IDAT, and tRNS after PLTE, which this order keeps.
    if (!spec.palette.empty()) PutChunk(out, "PLTE", spec.palette);
    if (!spec.trns.empty()) PutChunk(out, "tRNS", spec.trns);
    PutChunk(out, "IDAT", Bytes(z, z + zlen));
    PutChunk(out, "IEND", Bytes());
    free(z);
    return out;
}

// ---- GIF ----

struct GifSpec {
    int width, height;
    std::vector<std::array<unsigned char, 3>> palette;  // up to 256 colours
    std::vector<Bytes> frames;                          // palette indices, full frames
};

// Written by the asset tools' GIF writer (which unit_gifwriter checks against
// an independent decoder), each frame shown for 0.1 s.
inline Bytes EncodeGif(const GifSpec &spec) {
    Bytes palette;
    for (const auto &colour : spec.palette) palette.insert(palette.end(), colour.begin(), colour.end());
    gif::writer out(spec.width, spec.height, palette);
    for (const Bytes &frame : spec.frames) out.frame(frame, 10);
    return out.finish();
}

}  // namespace fixtures
