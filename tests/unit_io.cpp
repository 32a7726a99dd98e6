// BMP export byte layout and apostrophe-grouped numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/io.h"
#include "hostilefs.h"
#include "scratchdir.h"
#include "stdcapture.h"

namespace fs = std::filesystem;

namespace {

// Fixture whose tests write into the scratch directory `dir`; the test bodies also use bare
// relative names such as "out.bmp" and "adir" that resolve to the same files.
class bmp_file : public scratchtest {
protected:
    // Saves the picture as out.bmp inside the scratch directory and returns the whole file, so
    // each test compares raw bytes rather than decoded pixels.
    std::vector<unsigned char> save(const std::vector<unsigned char> &pixels, int w, int h) {
        std::string path = (dir / "out.bmp").string();
        savebmp(path.c_str(), pixels.data(), w, h);
        std::string bytes = scratchdir::read(path);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
};

unsigned int le32(const std::vector<unsigned char> &b, size_t at) {
    // The top byte is cast to unsigned before shifting by 24, because a promoted int shifted there
    // would overflow for bytes of 128 or more.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | unsigned(b[at + 3]) << 24;
}

// The 54 header bytes for a picture, written out field by field.
std::vector<unsigned char> header(unsigned int filesize, int w, int h) {
    // Emits the low n bytes of v, least significant first; for example, le(54, 4) gives 36 00 00
    // 00.
    auto le = [](unsigned int v, int n) {
        std::vector<unsigned char> out;
        for (int i = 0; i < n; i++) out.push_back((v >> (8 * i)) & 0xff);
        return out;
    };
    std::vector<unsigned char> out = {'B', 'M'};
    // In order: file size, a reserved zero, pixel-data offset 54, info-header size 40, width,
    // height, one plane, 24 bits per pixel, compression 0, image size 0, two resolution fields,
    // and two colour counts of 0.
    for (auto part : {le(filesize, 4), le(0, 4), le(54, 4), le(40, 4), le(unsigned(w), 4), le(unsigned(h), 4), le(1, 2),
                      le(24, 2), le(0, 4), le(0, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

// The 2 x 2 picture: top row red, green; bottom row blue, white.
TEST_F(bmp_file, two_by_two_byte_by_byte) {
    // Three bytes per pixel in R, G, B order, top row first.
    std::vector<unsigned char> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // 70 = 54 header bytes plus two rows of 8, since each row's 6 pixel bytes are padded to a
    // multiple of 4.
    std::vector<unsigned char> expect = header(70, 2, 2);
    ASSERT_EQ(expect.size(), 54u);
    // The file stores the bottom row first and each pixel as B, G, R, so blue becomes FF 00 00.
    std::vector<unsigned char> rows = {
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,  // blue, white, padding
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,  // red, green, padding
    };
    expect.insert(expect.end(), rows.begin(), rows.end());
    EXPECT_EQ(save(pixels, 2, 2), expect);
}

// Row padding for widths 1, 2 and 4, with distinct bytes so any swap or offset shows.
TEST_F(bmp_file, row_layout_by_width) {
    struct row {
        int width, rowpad;
    };
    // rowpad is width*3 rounded up to a multiple of 4: 3 becomes 4, 6 becomes 8, 12 stays 12, and
    // 9 becomes 12.
    for (row r : {row{1, 4}, row{2, 8}, row{4, 12}, row{3, 12}}) {
        SCOPED_TRACE("width " + std::to_string(r.width));
        const int h = 3;
        std::vector<unsigned char> pixels;
        // Values 1 upward, at most 36 for width 4, so every byte is distinct and fits in an
        // unsigned char.
        for (int i = 0; i < r.width * h * 3; i++) pixels.push_back((unsigned char)(i + 1));
        std::vector<unsigned char> file = save(pixels, r.width, h);
        ASSERT_EQ(file.size(), size_t(54 + r.rowpad * h));
        EXPECT_EQ(le32(file, 2), unsigned(54 + r.rowpad * h));
        EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 54), header(54 + r.rowpad * h, r.width, h));
        for (int fy = 0; fy < h; fy++) {
            int y = h - 1 - fy;  // file rows are bottom-up
            for (int x = 0; x < r.width; x++)
                for (int c = 0; c < 3; c++)
                    EXPECT_EQ(file[54 + fy * r.rowpad + x * 3 + c], pixels[(y * r.width + x) * 3 + (2 - c)]);
            // Any bytes between the last pixel and rowpad must be zero.
            for (int pad = r.width * 3; pad < r.rowpad; pad++) EXPECT_EQ(file[54 + fy * r.rowpad + pad], 0);
        }
    }
}

TEST_F(bmp_file, height_zero_writes_only_the_header) {
    unsigned char pixel[3] = {1, 2, 3};
    // With no rows, the file holds only the header and its size field is 54.
    EXPECT_EQ(save({pixel, pixel + 3}, 1, 0), header(54, 1, 0));
}

// A picture that cannot be written leaves what was there and says why, in
// one warning naming the file (the game's warnings show at any log level).
TEST_F(bmp_file, a_failed_write_keeps_the_old_file_and_warns) {
    // 12288 pixel bytes, more than the 1000-byte disk case allows.
    unsigned char pixels[64 * 64 * 3] = {};
    struct failcase {
        const char *what;
        const char *path;
        rlim_t disk;      // bytes the disk takes (0: no limit)
        bool deletedcwd;  // written from a working directory deleted meanwhile
        const char *reason;
    };
    const failcase cases[] = {
        {"a missing directory", "missing/out.bmp", 0, false, "No such file or directory"},
        {"a directory at the name", "adir", 0, false, "Is a directory"},
        {"a full disk", "out.bmp", 1000, false, "File too large"},
        {"a deleted working directory", "out.bmp", 0, true, "Its directory has been deleted"},
    };
    for (const failcase &c : cases) {
        SCOPED_TRACE(c.what);
        // Both the directory and the old file are recreated on every case, so each failure starts
        // from the same state.
        fs::create_directory("adir");
        scratchdir::write("out.bmp", "the old picture");
        int code = inchild([&] {
            if (c.deletedcwd) {
                fs::create_directory("gone");
                fs::current_path("gone");
                // Removes the working directory while it is still current.
                fs::remove("../gone");
            }
            if (c.disk) fillthediskat(c.disk);
            stdcapture out;
            savebmp(c.path, pixels, 64, 64);
            std::string log = out.text();
            // Passes only if the output holds exactly one newline and exactly one occurrence of
            // "path: reason".
            return countof(log, std::string(c.path) + ": " + c.reason) == 1 && countof(log, "\n") == 1 ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(scratchdir::read("out.bmp"), "the old picture");
        std::vector<std::string> left;
        // Any name beyond adir and out.bmp means the failed save left a file behind.
        for (const auto &e : fs::recursive_directory_iterator(dir)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"adir", "out.bmp"})) << "a temporary file was left";
    }
}

// A link planted at the picture's name is replaced by the picture; the file
// it points to is not touched, and a link to nothing makes no file appear.
TEST_F(bmp_file, a_link_at_the_name_is_replaced_not_written_through) {
    unsigned char pixel[3] = {1, 2, 3};
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
        if (!dangling) scratchdir::write("victim", "precious");
        // In the dangling case, victim does not exist, so the link points at nothing.
        fs::create_symlink(dir / "victim", "out.bmp");
        savebmp("out.bmp", pixel, 1, 1);
        EXPECT_FALSE(fs::is_symlink("out.bmp"));
        // 58 = 54 header bytes plus one row of 3 pixel bytes padded to 4.
        EXPECT_EQ(fs::file_size("out.bmp"), 58u);
        EXPECT_EQ(fs::exists("victim"), !dangling);
        EXPECT_EQ(scratchdir::read("victim"), dangling ? "" : "precious");
        // Removed so the next iteration's create_symlink finds the name free.
        fs::remove("out.bmp");
        fs::remove("victim");
    }
}

TEST(format_number, table) {
    struct row {
        long long num;
        const char *text;
    };
    // The expected strings put an apostrophe before each three-digit group whenever anything, the
    // minus sign included, stands to its left; so -999 gives "-'999" while -1000 gives "-1'000".
    const row rows[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1'000"},
        {123456, "123'456"},
        {1234567, "1'234'567"},
        {-1, "-1"},
        {-12, "-12"},
        {-99, "-99"},
        {-99999, "-99'999"},
        {-1000, "-1'000"},
        {-999, "-'999"},
        {-123456, "-'123'456"},
        {LLONG_MAX, "9'223'372'036'854'775'807"},
        {LLONG_MIN, "-9'223'372'036'854'775'808"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.num);
        char buffer[40];
        // The 'Z' fill exposes any byte written beyond the terminator.
        memset(buffer, 'Z', sizeof buffer);
        format_number(r.num, buffer);
        EXPECT_STREQ(buffer, r.text);
        // Nothing written past the terminating NUL.
        EXPECT_EQ(buffer[strlen(r.text) + 1], 'Z');
    }
}

TEST(format_number, extremes_fit_the_documented_buffer) {
    // 27 = 26 characters for LLONG_MIN (a sign, 19 digits and 6 apostrophes) plus the NUL.
    char buffer[27];
    format_number(LLONG_MIN, buffer);
    EXPECT_EQ(strlen(buffer), 26u);
    format_number(LLONG_MAX, buffer);
    EXPECT_EQ(strlen(buffer), 25u);
}
