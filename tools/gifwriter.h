// A small GIF89a writer: one global palette of up to 256 colours, looping
// animation, LZW-compressed frames of palette indices.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gif {

class bitpacker {
public:
    std::vector<uint8_t> bytes;
    void put(unsigned code, int width) {
        acc |= (uint32_t)code << nbits;
        nbits += width;
        while (nbits >= 8) {
            bytes.push_back((uint8_t)(acc & 0xff));
            acc >>= 8;
            nbits -= 8;
        }
    }
    void flush() {
        if (nbits > 0) bytes.push_back((uint8_t)(acc & 0xff));
        acc = 0;
        nbits = 0;
    }

private:
    uint32_t acc = 0;
    int nbits = 0;
};

// LZW with 8-bit roots: codes 0..255, clear 256, end 257; widths 9 to 12 bits.
inline std::vector<uint8_t> lzw(const std::vector<uint8_t> &indices) {
    const int clear = 256, eoi = 257;
    std::vector<int> dict(4096 * 256, -1);  // (prefix code, next byte) -> code
    bitpacker out;
    int codesize = 9, nextcode = 258;
    auto reset = [&] {
        std::fill(dict.begin(), dict.end(), -1);
        codesize = 9;
        nextcode = 258;
    };
    out.put(clear, codesize);
    if (indices.empty()) {
        out.put(eoi, codesize);
        out.flush();
        return out.bytes;
    }
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); i++) {
        const int p = indices[i];
        const int found = dict[(size_t)prefix * 256 + p];
        if (found >= 0) {
            prefix = found;
            continue;
        }
        out.put(prefix, codesize);
        dict[(size_t)prefix * 256 + p] = nextcode++;
        // The decoder adds its entry one code later, so it widens when the
        // table has grown past the current width.
        if (nextcode > (1 << codesize) && codesize < 12) codesize++;
        if (nextcode == 4096) {
            out.put(clear, codesize);
            reset();
        }
        prefix = p;
    }
    out.put(prefix, codesize);
    // The decoder adds one more entry after the last code and may widen for the end code.
    if (nextcode == (1 << codesize) && codesize < 12) codesize++;
    out.put(eoi, codesize);
    out.flush();
    return out.bytes;
}

struct writer {
    int w, h;
    std::vector<uint8_t> data;
    writer(int w_, int h_, const std::vector<uint8_t> &palette /* 256 x RGB */) : w(w_), h(h_) {
        for (char c : std::string("GIF89a")) data.push_back((uint8_t)c);
        le16(w);
        le16(h);
        data.push_back(0xF7);  // global table, 8-bit colour resolution, 256 entries
        data.push_back(0);     // background index
        data.push_back(0);     // square pixels
        for (int i = 0; i < 256 * 3; i++) data.push_back(i < (int)palette.size() ? palette[i] : 0);
        // Loop for ever.
        for (uint8_t b : {0x21, 0xFF, 0x0B}) data.push_back(b);
        for (char c : std::string("NETSCAPE2.0")) data.push_back((uint8_t)c);
        for (uint8_t b : {0x03, 0x01, 0x00, 0x00, 0x00}) data.push_back(b);
    }
    void frame(const std::vector<uint8_t> &indices, int delaycs) { patch(indices, delaycs, 0, 0, w, h); }
    // A frame that redraws only the pw x ph rectangle at (x, y); the rest of
    // the picture stays as the frame before left it.
    void patch(const std::vector<uint8_t> &indices, int delaycs, int x, int y, int pw, int ph) {
        // Graphic control: keep the frame, delay in 1/100 s, no transparency.
        for (uint8_t b : {0x21, 0xF9, 0x04, 0x04}) data.push_back(b);
        le16(delaycs);
        data.push_back(0);
        data.push_back(0);
        data.push_back(0x2C);
        le16(x);
        le16(y);
        le16(pw);
        le16(ph);
        data.push_back(0);  // no local table, not interlaced
        data.push_back(8);  // LZW minimum code size
        const std::vector<uint8_t> packed = lzw(indices);
        for (size_t i = 0; i < packed.size(); i += 255) {
            const size_t n = std::min<size_t>(255, packed.size() - i);
            data.push_back((uint8_t)n);
            data.insert(data.end(), packed.begin() + (long)i, packed.begin() + (long)(i + n));
        }
        data.push_back(0);
    }
    std::vector<uint8_t> finish() {
        data.push_back(0x3B);
        return data;
    }

private:
    void le16(int v) {
        data.push_back((uint8_t)(v & 0xff));
        data.push_back((uint8_t)((v >> 8) & 0xff));
    }
};

}  // namespace gif
