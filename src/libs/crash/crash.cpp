// The system-independent part of the crash report.
#include "crash.h"
#include "crash_report.h"

#include <cstring>

namespace crash {

// The crash state: setgl, setrecording, logline and keep fill it in advance, so at crash time
// report only formats into fixed buffers.
state S;

namespace {
// Copies at most size - 1 bytes and always ends with a terminator. A null source gives an empty
// field. size must be at least 1.
void copyfield(char *to, size_t size, const char *from) {
    size_t n = from ? strnlen(from, size - 1) : 0;
    if (n) memcpy(to, from, n);
    to[n] = '\0';
}
}  // namespace

void setgl(const char *vendor, const char *renderer, const char *version) {
    copyfield(S.glvendor, sizeof(S.glvendor), vendor);
    copyfield(S.glrenderer, sizeof(S.glrenderer), renderer);
    copyfield(S.glversion, sizeof(S.glversion), version);
}

// Stores the pointers themselves, so the recording and frame counter are read only at crash time
// and must still be alive then.
void setrecording(const std::vector<unsigned char> *bytes, const unsigned long long *frames,
                  size_t (*ending)(unsigned char *out, unsigned long long frames)) {
    S.recording = bytes;
    S.frames = frames;
    S.ending = ending;
}

// Strips trailing CR/LF, cuts the line to linebytes - 1, and writes it into a ring of loglines
// slots. Once the ring is full, each new line replaces the oldest.
void logline(const char *line, size_t length) {
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) length--;
    char *slot = S.log[S.lognext];
    size_t n = length < (size_t)linebytes - 1 ? length : (size_t)linebytes - 1;
    // Colour codes are left out.
    size_t out = 0;
    for (size_t i = 0; i < n; i++) {
        // Skips an escape sequence up to its 'm', and the loop's i++ steps past the 'm' too. If
        // there is no 'm', the rest of the line is dropped.
        if (line[i] == '\x1b') {
            while (i < n && line[i] != 'm') i++;
            continue;
        }
        slot[out++] = line[i];
    }
    slot[out] = '\0';
    S.lognext = (S.lognext + 1) % loglines;
    if (S.logcount < loglines) S.logcount++;
}

// Appends until only the terminator's byte is left, then stops without any sign that the text was
// cut.
text &text::operator<<(const char *s) {
    while (s && *s && len + 1 < size) buf[len++] = *s++;
    buf[len] = '\0';
    return *this;
}

// Builds the digits least significant first, pads them with '0' up to `digits`, then copies them
// out in reverse. For v = 7, base 10, digits 2, tmp holds "70" and the output is "07". The digit
// table limits base to 16.
text &text::number(unsigned long long v, int base, int digits) {
    char tmp[32];
    int n = 0;
    do {
        tmp[n++] = "0123456789abcdef"[v % (unsigned)base];
        v /= (unsigned)base;
    } while (v > 0 && n < 32);
    while (n < digits && n < 32) tmp[n++] = '0';
    while (n > 0 && len + 1 < size) buf[len++] = tmp[--n];
    buf[len] = '\0';
    return *this;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
static void civil(long long days, long long &y, unsigned &m, unsigned &d) {
    // Day 0 of 1970 traced through: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1
    // January 1970 once m <= 2 moves y to 1970.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = (unsigned)(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) y++;
}

namespace {

// Static buffers, so a report needs no allocation. reportbuf is reused for the head and then the
// tail.
char reportbuf[64 * 1024];
char stembuf[128], pathtxt[1200], pathreplay[1200], linebuf[2600];

// "crash-YYYYMMDD-HHMMSS" for the local time t (seconds since 1970, UTC).
void filestem(text &out, long long t) {
    // floor division keeps secs in [0, 86400): t = -1 gives days -1 and secs 86399.
    t += S.utcoffset;
    long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    long long secs = t - days * 86400, y;
    unsigned m, d;
    civil(days, y, m, d);
    out << "crash-";
    out.number((unsigned long long)y, 10, 4).number(m, 10, 2).number(d, 10, 2) << "-";
    out.number((unsigned long long)(secs / 3600), 10, 2).number((unsigned long long)(secs / 60 % 60), 10, 2);
    out.number((unsigned long long)(secs % 60), 10, 2);
}

// The report's text up to the backtrace.
void reporthead(text &out, const char *what) {
    out << "quarnvale crashed: " << what << "\n";
    out << "version: " << S.version << " (commit " << S.commit << ")\n";
    out << "platform: " << S.platform << "\n";
    out << "OpenGL vendor: " << S.glvendor << "\nOpenGL renderer: " << S.glrenderer << "\nOpenGL version: " << S.glversion
        << "\n";
    out << "frame: ";
    // Shows the recorded frame count plus one, or 0 when no counter was set.
    out.number(S.frames ? *S.frames + 1 : 0) << " (the replay's frames, then the one that crashed)\n";
    out << "\nbacktrace:\n";
}

// The kept log lines, oldest first.
void reportlog(text &out) {
    out << "\nthe last log lines:\n";
    for (int i = 0; i < S.logcount; i++) {
        // Starts logcount slots before lognext; adding loglines keeps the index non-negative. When
        // the ring is full, the oldest line is in slot lognext itself.
        const int slot = (S.lognext - S.logcount + i + loglines) % loglines;
        out << S.log[slot] << "\n";
    }
}

// The replay file is the recording's bytes followed by the ending that the callback builds.
// Without a recording, the file stays empty.
void writereplay(const system &sys, intptr_t file) {
    if (S.recording == nullptr || S.ending == nullptr) return;
    sys.write(file, S.recording->data(), S.recording->size());
    unsigned char end[32];
    sys.write(file, end, S.ending(end, S.frames ? *S.frames : 0));
}

}  // namespace

void keep(const char *directory, const char *version, const char *commit, const char *platform) {
    text d{S.directory, sizeof(S.directory)};
    d << directory;
    // Adds a trailing slash so the file stem can be appended directly. An empty directory stays
    // empty.
    if (d.len > 0 && S.directory[d.len - 1] != '/') d << "/";
    text v{S.version, sizeof(S.version)}, c{S.commit, sizeof(S.commit)}, p{S.platform, sizeof(S.platform)};
    v << version, c << commit, p << platform;
}

void report(const system &sys, const char *what, long long now, intptr_t err) {
    text stem{stembuf, sizeof(stembuf)};
    filestem(stem, now);
    text txt{pathtxt, sizeof(pathtxt)}, rep{pathreplay, sizeof(pathreplay)};
    txt << S.directory << stembuf << ".txt";
    rep << S.directory << stembuf << ".replay";

    const intptr_t file = sys.create(pathtxt);
    // When create fails (-1), the text report is skipped, but the replay is still attempted.
    if (file != -1) {
        text head{reportbuf, sizeof(reportbuf)};
        reporthead(head, what);
        // The head must be written before sys.backtrace writes straight to the file, and only then
        // is reportbuf reused for the log tail.
        sys.write(file, reportbuf, head.len);
        sys.backtrace(file);
        text tail{reportbuf, sizeof(reportbuf)};
        reportlog(tail);
        sys.write(file, reportbuf, tail.len);
        sys.close(file);
    }
    const intptr_t replay = sys.create(pathreplay);
    if (replay != -1) {
        writereplay(sys, replay);
        sys.close(replay);
    }
    text say{linebuf, sizeof(linebuf)};
    // The closing line on err names each file, or "(not written)" where its create failed.
    say << "quarnvale crashed (" << what << "): the report is " << (file != -1 ? pathtxt : "(not written)")
        << " and the replay " << (replay != -1 ? pathreplay : "(not written)") << "\n";
    sys.write(err, linebuf, say.len);
}

}  // namespace crash
