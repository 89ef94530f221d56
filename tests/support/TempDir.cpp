/*
 * Makes a folder with a name of its own under the system's temporary directory and deletes it with
 * its contents on destruction.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test programs running side by side, the counter separates folders
    // within one.
    _path = std::filesystem::temp_directory_path() /
            ("zarvic-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd() % 100000));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace testing_support
