// Layout: "QVREPLAY", the format byte, the header (a count, then key and value
// as length-prefixed text), then records. A record starts with a number n
// (unsigned LEB128): n > 0 is a frame of n - 1 events, its clock as the
// change in frame length (zigzag), then the events; n = 0 is the end: its
// kind, the frame count and the state digest (8 bytes, little-endian), and
// nothing may follow. The magic, format byte and header keep this layout in
// every format, so a file from any version can name the version that made it.
#include "game/replayfile.h"

#include <cmath>
#include <cstring>

namespace replayfile {

namespace {

// The reader compares the first eight bytes with this array and the writer puts it before the
// format byte; it has no terminating zero, so sizeof(magic) is 8.
const char magic[8] = {'Q', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Caps the header's field count and each key's and value's length, so open stores at most 64
// fields of bounded text whatever a file claims.
constexpr size_t maxfields = 64, maxkey = 64, maxvalue = 1u << 20;
constexpr unsigned long long maxevents = 4096;
// Range limits readevent applies: key codes below 512, button codes below 8, window sides from 1
// to 65536.
constexpr int maxkey_code = 512, maxbutton = 8, maxside = 1 << 16;
constexpr long long maxclock = 1LL << 50;  // 35 years in microseconds

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 becomes
// 0xAC 0x02.
void putnumber(std::vector<unsigned char> &out, unsigned long long v) {
    while (v >= 0x80) {
        out.push_back((unsigned char)(v | 0x80));
        v >>= 7;
    }
    out.push_back((unsigned char)v);
}

// Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3, so a small change either way stays one byte; the
// arithmetic shift gives all ones for negatives.
void putsigned(std::vector<unsigned char> &out, long long v) {
    putnumber(out, ((unsigned long long)v << 1) ^ (unsigned long long)(v >> 63));
}

// The float's exact bits, little-endian, so a replayed position is bit for bit what was recorded.
void putfloat(std::vector<unsigned char> &out, float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; i++) out.push_back((unsigned char)(bits >> (8 * i)));
}

void puttext(std::vector<unsigned char> &out, const std::string &s) {
    putnumber(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// Bounds-checked reads over the file; each fails once and stays failed.
struct cursor {
    const unsigned char *data;
    size_t size, pos;
    // Only ever set to false; readframe's callers test it to tell a fault from the end record.
    bool ok = true;

    // Ran off the end of the file.
    bool end() {
        // Moving pos to the end makes open's message say the file is cut short rather than damaged
        // at a byte.
        pos = size;
        return ok = false;
    }
    bool number(unsigned long long &v) {
        v = 0;
        // At most ten bytes (shifts 0 to 63); the tenth may only carry bit 63, so any value above
        // 1 there would overflow 64 bits.
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= size) return ok = false;
            unsigned char b = data[pos++];
            if (shift == 63 && b > 1) return ok = false;
            v |= (unsigned long long)(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return ok = false;
    }
    bool signednumber(long long &v) {
        unsigned long long u;
        if (!number(u)) return false;
        // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
        v = (long long)(u >> 1) ^ -(long long)(u & 1);
        return true;
    }
    bool byte(unsigned char &b) {
        if (pos >= size) return ok = false;
        b = data[pos++];
        return true;
    }
    bool floating(float &f) {
        if (size - pos < 4) return end();
        uint32_t bits = 0;
        for (int i = 0; i < 4; i++) bits |= (uint32_t)data[pos++] << (8 * i);
        memcpy(&f, &bits, 4);
        return true;
    }
    bool text(std::string &s, size_t most) {
        unsigned long long n;
        if (!number(n)) return false;
        // A length over the limit is damage, one past the remaining bytes is a cut file; both are
        // caught before assign, so nothing is allocated for a claimed length.
        if (n > most) return ok = false;
        if (n > size - pos) return end();
        s.assign((const char *)data + pos, (size_t)n);
        pos += (size_t)n;
        return true;
    }
};

// One event; false for anything the platform never sends.
bool readevent(cursor &c, FrameEvent &e) {
    unsigned char b;
    if (!c.byte(b)) return false;
    // The byte's bits as writer::frame packs them: kind in the low three, the value's two bits,
    // then the locked bit; the top two bits must be clear.
    e = FrameEvent{b & 7, 0, (b >> 3) & 3, (b >> 5) & 1, 0, 0};
    if (b >> 6) return false;
    if (e.locked && e.kind != FRAME_KEY) return false;
    unsigned long long a = 0, h = 0;
    switch (e.kind) {
    case FRAME_KEY:
        if (!c.number(a) || a >= (unsigned long long)maxkey_code || e.value > 2) return false;
        e.code = (int)a;
        return true;
    case FRAME_BUTTON:
        if (!c.number(a) || a >= (unsigned long long)maxbutton || e.value > 1) return false;
        e.code = (int)a;
        return true;
    case FRAME_MOVE:
        // Both floats are read before the finiteness test, so a NaN or infinity still moves the
        // cursor but refuses the event.
        return e.value == 0 && c.floating(e.x) && c.floating(e.y) && std::isfinite(e.x) && std::isfinite(e.y);
    case FRAME_RESIZE:
        if (e.value != 0 || !c.number(a) || !c.number(h)) return false;
        if (a < 1 || h < 1 || a > (unsigned long long)maxside || h > (unsigned long long)maxside) return false;
        // A resize keeps the width in code and the height in value.
        e.code = (int)a;
        e.value = (int)h;
        return true;
    case FRAME_FULLSCREEN: return e.value <= 1;
    case FRAME_CLOSE: return e.value == 0;
    default: return false;
    }
}

// A frame's head and clock; false at the end record or on a fault (c.ok says which).
bool readframe(cursor &c, unsigned long long &events, long long &clock, long long &lastclock, long long &lastdelta) {
    unsigned long long n;
    if (!c.number(n) || n == 0) return false;
    // n is at least 1 here, so n - 1 cannot wrap.
    if (n - 1 > maxevents) return c.ok = false;
    long long change;
    if (!c.signednumber(change) || change > maxclock || change < -maxclock) return c.ok = false;
    // The frame length is rebuilt from the previous one: frames at start+16667 and start+33334
    // give changes of 16667 then 0. The last test keeps the clock at or below maxclock without
    // overflowing.
    long long delta = lastdelta + change;
    if (delta < 0 || delta > maxclock || lastclock > maxclock - delta) return c.ok = false;
    events = n - 1;
    lastdelta = delta;
    lastclock += delta;
    clock = lastclock;
    return true;
}

bool readnumberfield(const std::string &text, long long &v) {
    // Eighteen digits always fit a long long; signs, spaces and empty text are refused.
    if (text.empty() || text.size() > 18) return false;
    v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    return true;
}

}  // namespace

void header::set(const std::string &key, const std::string &value) {
    // A linear search: an existing key is replaced in place, so field order is kept, and a new key
    // is appended.
    for (auto &f : fields)
        if (f.first == key) {
            f.second = value;
            return;
        }
    fields.emplace_back(key, value);
}

bool header::has(const std::string &key) const {
    for (const auto &f : fields)
        if (f.first == key) return true;
    return false;
}

std::string header::get(const std::string &key) const {
    for (const auto &f : fields)
        if (f.first == key) return f.second;
    // An absent key and a key with an empty value read alike.
    return "";
}

// Resets every piece of state, so one writer can record run after run; the header is copied so the
// given clock always overrides any "clock" field passed in.
void writer::start(const header &head, long long clock) {
    buf.clear();
    for (char ch : magic) buf.push_back((unsigned char)ch);
    buf.push_back(format);
    header h = head;
    h.set("clock", std::to_string(clock));
    putnumber(buf, h.fields.size());
    for (const auto &f : h.fields) {
        puttext(buf, f.first);
        puttext(buf, f.second);
    }
    lastclock = clock;
    lastdelta = 0;
    mouseknown = false;
    count = 0;
}

// Mouse moves between two polls are told as the last one only, and not at all
// when the pointer ends where it was: nothing reads the position in between.
void writer::frame(const FrameEvent *events, int count_, long long clock) {
    int lastmove = -1;
    for (int i = 0; i < count_; i++)
        if (events[i].kind == FRAME_MOVE) lastmove = i;
    // -2 matches no index, so a final move to where the pointer already was is dropped. Key, move
    // to (5,5), move to (7,3) keeps two events; if (7,3) was already known, one.
    if (lastmove >= 0 && mouseknown && events[lastmove].x == mousex && events[lastmove].y == mousey) lastmove = -2;
    int kept = 0;
    for (int i = 0; i < count_; i++) kept += events[i].kind != FRAME_MOVE || i == lastmove;
    // One more than the event count, so 0 stays free to mark the end record.
    putnumber(buf, (unsigned long long)kept + 1);
    long long delta = clock - lastclock;
    putsigned(buf, delta - lastdelta);
    lastclock = clock;
    lastdelta = delta;
    for (int i = 0; i < count_; i++) {
        const FrameEvent &e = events[i];
        if (e.kind == FRAME_MOVE && i != lastmove) continue;
        // Moves and resizes carry no flag bits; other kinds keep the low two bits of value.
        const int flag = e.kind == FRAME_RESIZE || e.kind == FRAME_MOVE ? 0 : e.value & 3;
        buf.push_back((unsigned char)(e.kind | (flag << 3) | (e.locked ? 0x20 : 0)));
        if (e.kind == FRAME_KEY || e.kind == FRAME_BUTTON) putnumber(buf, (unsigned long long)e.code);
        if (e.kind == FRAME_MOVE) {
            putfloat(buf, e.x);
            putfloat(buf, e.y);
            // Only written moves update the known position, so the comparison matches what a
            // reader will have seen.
            mousex = e.x, mousey = e.y, mouseknown = true;
        }
        if (e.kind == FRAME_RESIZE) {
            putnumber(buf, (unsigned long long)e.code);
            putnumber(buf, (unsigned long long)e.value);
        }
    }
    // Counts every frame, empty ones included; ending() and framecounter() report it.
    count++;
}

size_t endrecord(unsigned char *out, endkind kind, unsigned long long frames, uint64_t digest) {
    size_t n = 0;
    // At most 20 bytes: the zero, the kind, up to ten bytes of frame count and eight of digest,
    // inside endbytes.
    out[n++] = 0;
    out[n++] = (unsigned char)kind;
    while (frames >= 0x80) {
        out[n++] = (unsigned char)(frames | 0x80);
        frames >>= 7;
    }
    out[n++] = (unsigned char)frames;
    for (int i = 0; i < 8; i++) out[n++] = (unsigned char)(digest >> (8 * i));
    return n;
}

void writer::ending(std::vector<unsigned char> &out, endkind kind, uint64_t digest) const {
    // Sized for the largest record, then shrunk to what endrecord wrote.
    out.resize(endbytes);
    out.resize(endrecord(out.data(), kind, count, digest));
}

bool reader::open(const unsigned char *data, size_t size_, const std::string &version, std::string &why) {
    *this = reader();
    if (size_ > maxbytes) {
        why = "it is larger than any recording (" + std::to_string(size_) + " bytes)";
        return false;
    }
    cursor c{data, size_, 0};
    if (size_ < sizeof(magic) + 1 || memcmp(data, magic, sizeof(magic)) != 0) {
        why = "it is not a quarnvale replay";
        return false;
    }
    c.pos = sizeof(magic) + 1;
    unsigned long long n = 0;
    if (!c.number(n) || n > maxfields) c.ok = false;
    for (unsigned long long i = 0; c.ok && i < n; i++) {
        std::string key, value;
        if (c.text(key, maxkey) && c.text(value, maxvalue)) hdr.fields.emplace_back(key, value);
    }
    const std::string recorded = c.ok ? hdr.get("version") : "";
    // The version is checked before the format byte, so a file from another version is named by
    // its version even when its layout differs.
    if (c.ok && recorded != version) {
        why = "it was recorded by quarnvale " + (recorded.empty() ? std::string("of an unknown version") : recorded) +
              ", and this is quarnvale " + version;
        return false;
    }
    // In range: the size check above guarantees at least nine bytes.
    if (data[sizeof(magic)] != format) {
        why = "its layout is format " + std::to_string(data[sizeof(magic)]) + ", and this game reads format " +
              std::to_string(format);
        return false;
    }
    if (!c.ok || !readnumberfield(hdr.get("clock"), start) || start > maxclock) {
        why = "its header is damaged";
        return false;
    }
    framesat = c.pos;
    // Every frame once through, so a damaged one is refused before play.
    long long clock = 0, lastclock_ = start, lastdelta_ = 0;
    unsigned long long events = 0, frames_ = 0;
    FrameEvent e;
    while (readframe(c, events, clock, lastclock_, lastdelta_)) {
        for (unsigned long long i = 0; i < events && c.ok; i++)
            if (!readevent(c, e)) c.ok = false;
        if (!c.ok) break;
        frames_++;
    }
    unsigned char k = 0;
    unsigned long long claimed = 0;
    // The end record needs kind 0 or 1, a frame count equal to the frames walked, and exactly
    // eight bytes left for the digest; anything more is damage.
    if (c.ok && (!c.byte(k) || k > 1 || !c.number(claimed) || size_ - c.pos != 8 || claimed != frames_)) c.ok = false;
    if (!c.ok) {
        // The cursor sits at or past the end only when it ran out of bytes, which tells a cut file
        // from bad content.
        why = c.pos >= size_ ? "it ends early, after " + std::to_string(frames_) + " whole frames (the file is cut short)"
                             : "it is damaged after " + std::to_string(frames_) + " frames (byte " + std::to_string(c.pos) + ")";
        return false;
    }
    for (int i = 0; i < 8; i++) dig |= (uint64_t)data[c.pos + i] << (8 * i);
    // Only the pointer is kept: data must stay alive while next() is called.
    bytes = data;
    size = size_;
    pos = framesat;
    total = frames_;
    kind = (endkind)k;
    lastclock = start;
    return true;
}

bool reader::next(std::vector<FrameEvent> &events, long long &clock) {
    events.clear();
    // done stops at total, so the end record is never read as a frame.
    if (bytes == nullptr || done >= total) return false;
    cursor c{bytes, size, pos};
    unsigned long long count_ = 0;
    if (!readframe(c, count_, clock, lastclock, lastdelta)) return false;
    FrameEvent e;
    for (unsigned long long i = 0; i < count_; i++)
        if (readevent(c, e)) events.push_back(e);
    pos = c.pos;
    done++;
    return true;
}

}  // namespace replayfile
