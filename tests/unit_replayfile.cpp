// The replay file: what the writer codes the reader gives back, and every
// damaged or hostile file is refused with a reason, without a crash, a hang
// or an allocation the size of what the file claims.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/replayfile.h"

namespace {

using bytes = std::vector<unsigned char>;

const char *const version = "1.0a";

FrameEvent key(int code, int action) { return FrameEvent{FRAME_KEY, code, action, 0, 0, 0}; }
FrameEvent move(float x, float y) { return FrameEvent{FRAME_MOVE, 0, 0, 0, x, y}; }

// Three frames: a key press with two mouse moves, a quiet one, a resize,
// fullscreen and the close button; started at clock 5 s.
bytes sample(replayfile::endkind end = replayfile::endkind::finished, const char *v = version) {
    replayfile::header h;
    h.set("version", v);
    h.set("save.cfg", "gr.fov=90\n");
    replayfile::writer w;
    w.start(h, 5000000);
    const FrameEvent first[] = {key(87, 1), move(1.5f, 2), move(3.25f, 4), FrameEvent{FRAME_BUTTON, 0, 1, 0, 0, 0}};
    w.frame(first, 4, 5016667);
    w.frame(nullptr, 0, 5033334);
    const FrameEvent last[] = {FrameEvent{FRAME_RESIZE, 800, 600, 0, 0, 0}, FrameEvent{FRAME_FULLSCREEN, 0, 1, 0, 0, 0},
                               FrameEvent{FRAME_CLOSE, 0, 0, 0, 0, 0}, move(3.25f, 4)};
    w.frame(last, 4, 5050000);
    bytes out = w.bytes(), end_;
    w.ending(end_, end, 0x1122334455667788ull);
    out.insert(out.end(), end_.begin(), end_.end());
    return out;
}

bool sameevent(const FrameEvent &a, const FrameEvent &b) {
    return a.kind == b.kind && a.code == b.code && a.value == b.value && a.locked == b.locked && a.x == b.x && a.y == b.y;
}

TEST(replayfile, reader_gives_back_what_the_writer_coded) {
    const bytes file = sample();
    replayfile::reader r;
    std::string why;
    ASSERT_TRUE(r.open(file.data(), file.size(), version, why)) << why;
    EXPECT_EQ(r.head().get("save.cfg"), "gr.fov=90\n");
    EXPECT_EQ(r.startclock(), 5000000);
    EXPECT_EQ(r.frames(), 3u);
    EXPECT_EQ(r.digest(), 0x1122334455667788ull);
    EXPECT_EQ(r.end(), replayfile::endkind::finished);

    // Only the last mouse move of a frame is kept, and none that does not move it.
    const std::vector<std::vector<FrameEvent>> expected = {
        {key(87, 1), FrameEvent{FRAME_BUTTON, 0, 1, 0, 0, 0}, move(3.25f, 4)},
        {},
        {FrameEvent{FRAME_RESIZE, 800, 600, 0, 0, 0}, FrameEvent{FRAME_FULLSCREEN, 0, 1, 0, 0, 0},
         FrameEvent{FRAME_CLOSE, 0, 0, 0, 0, 0}}};
    const long long clocks[] = {5016667, 5033334, 5050000};
    std::vector<FrameEvent> events;
    long long clock = 0;
    for (size_t f = 0; f < expected.size(); f++) {
        ASSERT_TRUE(r.next(events, clock)) << f;
        EXPECT_EQ(clock, clocks[f]) << f;
        ASSERT_EQ(events.size(), expected[f].size()) << f;
        for (size_t i = 0; i < events.size(); i++) {
            // the button comes before the kept move: moves are written where the last one was
            const FrameEvent &want = expected[f][i];
            bool found = false;
            for (const FrameEvent &e : events) found |= sameevent(e, want);
            EXPECT_TRUE(found) << "frame " << f << " event " << i;
        }
    }
    EXPECT_FALSE(r.next(events, clock));
}

TEST(replayfile, an_hour_of_quiet_play_at_60_fps_stays_under_a_megabyte) {
    replayfile::header h;
    h.set("version", version);
    replayfile::writer w;
    w.start(h, 0);
    long long clock = 0;
    for (int i = 0; i < 3600 * 60; i++) {
        clock += 16667 + (i * 7919 % 601) - 300;  // a frame length that wanders by up to 0.3 ms
        FrameEvent e = key(87, i % 2);
        w.frame(&e, i % 120 == 0 ? 1 : 0, clock);
    }
    RecordProperty("bytes_per_hour", std::to_string(w.bytes().size()));
    EXPECT_LT(w.bytes().size(), 1u << 20);
}

// A change to a valid file and the words its refusal must contain.
struct hostile {
    const char *name;
    std::function<void(bytes &)> change;
    const char *reason;
};

// The byte offset where the frames start in sample(): after the header.
size_t framesstart(const bytes &b) {
    size_t pos = 9 + 1;  // magic, format, field count (< 128)
    for (int field = 0; field < b[9]; field++)
        for (int part = 0; part < 2; part++) {
            size_t n = b[pos++];
            if (n >= 0x80) n = (n & 0x7f) | (size_t)b[pos++] << 7;
            pos += n;
        }
    return pos;
}

// Replaces everything from `at` on with v, and four more bytes unless `cut`
// (so a fault inside v is not the file's end).
void puthex(bytes &b, size_t at, std::initializer_list<unsigned char> v, bool cut = false) {
    b.erase(b.begin() + (long)at, b.end());
    b.insert(b.end(), v);
    if (!cut) b.insert(b.end(), 4, 0);
}

TEST(replayfile, hostile_files_are_refused_with_a_reason) {
    const hostile table[] = {
        {"empty", [](bytes &b) { b.clear(); }, "not a quarnvale replay"},
        {"garbage", [](bytes &b) { b.assign(300, 0xa5); }, "not a quarnvale replay"},
        {"another game's magic", [](bytes &b) { b[0] = 'X'; }, "not a quarnvale replay"},
        {"another version", [](bytes &b) { b = sample(replayfile::endkind::finished, "0.02a"); },
         "recorded by quarnvale 0.02a, and this is quarnvale 1.0a"},
        {"another format", [](bytes &b) { b[8] = replayfile::format + 1; }, "format 2, and this game reads format 1"},
        {"no version field", [](bytes &b) { b = sample(replayfile::endkind::finished, ""); }, "unknown version"},
        {"field count in the billions",
         [](bytes &b) { puthex(b, 9, {0xff, 0xff, 0xff, 0xff, 0x0f}); }, "header is damaged"},
        {"a key claiming a gigabyte",
         [](bytes &b) { puthex(b, 9, {1, 0x80, 0x80, 0x80, 0x80, 0x04, 'v'}); }, "header is damaged"},
        {"no end record", [](bytes &b) { b.erase(b.end() - 11, b.end()); }, "ends early"},
        {"bytes after the end", [](bytes &b) { b.push_back(0); }, "damaged"},
        {"end record counting other frames", [](bytes &b) { b[b.size() - 9] = 7; }, "damaged"},
        {"event count in the billions",
         [](bytes &b) { puthex(b, framesstart(b), {0xff, 0xff, 0xff, 0xff, 0x0f, 0}); }, "damaged after 0 frames"},
        {"a number that never ends",
         [](bytes &b) { puthex(b, framesstart(b), {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}); },
         "damaged after 0 frames"},
        {"the clock running backwards", [](bytes &b) { puthex(b, framesstart(b), {1, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); },
         "damaged after 0 frames"},
        {"the clock leaping past any run",
         [](bytes &b) { puthex(b, framesstart(b), {1, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}); },
         "damaged after 0 frames"},
        {"a key code no keyboard has", [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_KEY | 8, 0xff, 0x7f}); },
         "damaged after 0 frames"},
        {"a key action that does not exist",
         [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_KEY | 3 << 3, 65}); }, "damaged after 0 frames"},
        {"an event kind that does not exist", [](bytes &b) { puthex(b, framesstart(b), {2, 0, 7}); },
         "damaged after 0 frames"},
        {"a window of no size", [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_RESIZE, 0, 0}); },
         "damaged after 0 frames"},
        {"a window a million wide", [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_RESIZE, 0xc0, 0x84, 0x3d, 1}); },
         "damaged after 0 frames"},
        {"a mouse at NaN",
         [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_MOVE, 0, 0, 0xc0, 0x7f, 0, 0, 0, 0}); },
         "damaged after 0 frames"},
        {"a cut inside an event", [](bytes &b) { puthex(b, framesstart(b), {2, 0, FRAME_MOVE, 0, 0}, true); }, "ends early"},
    };
    for (const hostile &h : table) {
        bytes file = sample();
        h.change(file);
        replayfile::reader r;
        std::string why;
        EXPECT_FALSE(r.open(file.data(), file.size(), version, why)) << h.name;
        EXPECT_NE(why.find(h.reason), std::string::npos) << h.name << ": " << why;
        std::vector<FrameEvent> events;
        long long clock;
        EXPECT_FALSE(r.next(events, clock)) << h.name;
    }
}

TEST(replayfile, every_cut_of_a_recording_is_refused) {
    const bytes file = sample();
    for (size_t n = 0; n < file.size(); n++) {
        bytes cut(file.begin(), file.begin() + (long)n);
        replayfile::reader r;
        std::string why;
        EXPECT_FALSE(r.open(cut.data(), cut.size(), version, why)) << n << " bytes";
        EXPECT_FALSE(why.empty()) << n;
    }
}

TEST(replayfile, a_file_larger_than_any_recording_is_refused_unread) {
    // Only the size is looked at: the one byte here stands for 64 MiB more.
    const unsigned char one = 'Q';
    replayfile::reader r;
    std::string why;
    EXPECT_FALSE(r.open(&one, replayfile::maxbytes + 1, version, why));
    EXPECT_NE(why.find("larger than any recording"), std::string::npos) << why;
}

TEST(replayfile, a_crashed_run_reads_as_crashed) {
    const bytes file = sample(replayfile::endkind::crashed);
    replayfile::reader r;
    std::string why;
    ASSERT_TRUE(r.open(file.data(), file.size(), version, why)) << why;
    EXPECT_EQ(r.end(), replayfile::endkind::crashed);
    EXPECT_EQ(r.frames(), 3u);
}

}  // namespace
