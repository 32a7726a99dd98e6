// A fresh temporary working directory for one test; optionally with res/
// linked to the repository's assets. Removed, and the old directory restored,
// on destruction.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class scratchdir {
public:
    explicit scratchdir(bool withres = false) {
        home = std::filesystem::current_path();
        path = freshdirectory();
#ifdef QUARNVALE_SOURCE_DIR
        if (withres)
            std::filesystem::create_directory_symlink(std::string(QUARNVALE_SOURCE_DIR) + "/res", path / "res");
#else
        (void)withres;
#endif
        std::filesystem::current_path(path);
    }
    ~scratchdir() {
        std::error_code ec;
        std::filesystem::current_path(home, ec);
        std::filesystem::remove_all(path, ec);
    }
    scratchdir(const scratchdir &) = delete;
    scratchdir &operator=(const scratchdir &) = delete;

    static void write(const std::string &name, const std::string &bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read(const std::string &name) {
        std::ifstream f(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::filesystem::path home, path;

private:
    // A new directory under the system's temporary one (what mkdtemp does,
    // which Windows lacks): a random name, tried again if it is taken.
    static std::filesystem::path freshdirectory() {
        std::random_device random;
        for (;;) {
            auto fresh = std::filesystem::temp_directory_path() / ("quarnvale-test" + std::to_string(random()));
            if (std::filesystem::create_directory(fresh)) return fresh;
        }
    }
};

// A fixture whose every case runs in a fresh scratch directory, `dir`.
class scratchtest : public ::testing::Test {
protected:
    scratchdir scratch;
    const std::filesystem::path &dir = scratch.path;
};
