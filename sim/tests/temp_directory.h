// A fresh directory per test, removed afterwards, for files the commands write.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// Gives a test its own directory under the system's temporary path and deletes it, with its
// contents, when the object goes out of scope. Write returns the full path of what it wrote, so a
// test can pass it straight to a command. Copying is disabled because two owners would delete the
// same directory.
class TempDirectory {
public:
    TempDirectory() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::filesystem::path candidate = std::filesystem::temp_directory_path() / ("torvane-sim-test-" + std::to_string(random()));
            // create_directory returns false for a directory that already exists, so a name in use
            // is skipped and another number drawn.
            if (std::filesystem::create_directory(candidate)) path_ = candidate;
        }
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return *this / name;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
