// Reduces true-colour frames to one shared GIF palette (median cut), so an
// animation of many frames keeps the colours its pictures actually use.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace palette {

using rgb = std::array<uint8_t, 3>;

inline uint32_t key(rgb c) { return (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2]; }

// A box of distinct colours, each with the number of pixels of that colour.
struct box {
    std::vector<std::pair<rgb, uint64_t>> colours;

    int widestchannel() const {
        int best = 0, bestrange = -1;
        for (int ch = 0; ch < 3; ch++) {
            auto [lo, hi] = std::minmax_element(colours.begin(), colours.end(),
                                                [ch](auto &a, auto &b) { return a.first[ch] < b.first[ch]; });
            const int range = hi->first[ch] - lo->first[ch];
            if (range > bestrange) bestrange = range, best = ch;
        }
        return best;
    }
    // Split at the pixel-weighted median of the widest channel.
    box split() {
        const int ch = widestchannel();
        std::sort(colours.begin(), colours.end(), [ch](auto &a, auto &b) {
            return a.first[ch] != b.first[ch] ? a.first[ch] < b.first[ch] : key(a.first) < key(b.first);
        });
        uint64_t total = 0, run = 0;
        for (auto &c : colours) total += c.second;
        size_t cut = 1;
        while (cut < colours.size() - 1 && (run += colours[cut - 1].second) < total / 2) cut++;
        box upper{{colours.begin() + (long)cut, colours.end()}};
        colours.resize(cut);
        return upper;
    }
    rgb mean() const {
        uint64_t sum[3] = {}, n = 0;
        for (auto &c : colours) {
            for (int ch = 0; ch < 3; ch++) sum[ch] += c.first[ch] * c.second;
            n += c.second;
        }
        return {(uint8_t)((sum[0] + n / 2) / n), (uint8_t)((sum[1] + n / 2) / n), (uint8_t)((sum[2] + n / 2) / n)};
    }
};

// At most `size` colours for the pixels of `frames` (RGB triples).
inline std::vector<rgb> mediancut(const std::vector<std::vector<uint8_t>> &frames, size_t size) {
    std::unordered_map<uint32_t, uint64_t> counts;
    for (auto &f : frames)
        for (size_t i = 0; i + 2 < f.size(); i += 3) counts[key({f[i], f[i + 1], f[i + 2]})]++;
    box all;
    for (auto [k, n] : counts) all.colours.push_back({{(uint8_t)(k >> 16), (uint8_t)(k >> 8), (uint8_t)k}, n});
    // The map's order is unspecified: sort so every run builds the same palette.
    std::sort(all.colours.begin(), all.colours.end(), [](auto &a, auto &b) { return key(a.first) < key(b.first); });
    std::vector<box> boxes{all};
    while (boxes.size() < size) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](auto &a, auto &b) { return a.colours.size() < b.colours.size(); });
        if (widest->colours.size() < 2) break;
        boxes.push_back(widest->split());
    }
    std::vector<rgb> out;
    for (auto &b : boxes) out.push_back(b.mean());
    return out;
}

// Each pixel of an RGB frame as the index of its nearest palette colour.
class mapper {
public:
    explicit mapper(std::vector<rgb> colours) : pal(std::move(colours)) {}
    std::vector<uint8_t> indices(const std::vector<uint8_t> &frame) {
        std::vector<uint8_t> out;
        out.reserve(frame.size() / 3);
        for (size_t i = 0; i + 2 < frame.size(); i += 3) out.push_back(nearest({frame[i], frame[i + 1], frame[i + 2]}));
        return out;
    }
    // 256 x RGB, as the GIF writer takes it.
    std::vector<uint8_t> table() const {
        std::vector<uint8_t> t;
        for (rgb c : pal) t.insert(t.end(), c.begin(), c.end());
        return t;
    }

private:
    std::vector<rgb> pal;
    std::unordered_map<uint32_t, uint8_t> seen;

    uint8_t nearest(rgb c) {
        auto hit = seen.find(key(c));
        if (hit != seen.end()) return hit->second;
        int best = 0, bestd = 1 << 30;
        for (size_t i = 0; i < pal.size(); i++) {
            int d = 0;
            for (int ch = 0; ch < 3; ch++) d += (c[ch] - pal[i][ch]) * (c[ch] - pal[i][ch]);
            if (d < bestd) bestd = d, best = (int)i;
        }
        return seen[key(c)] = (uint8_t)best;
    }
};

}  // namespace palette
