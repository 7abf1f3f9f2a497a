// Output files of the tool: written whole after every output is ready, or
// not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_error.h"
#include "output_files.h"

namespace {

namespace fs = std::filesystem;
using rpcalc::cli::commit_output_files;
using rpcalc::cli::discard_output_files;
using rpcalc::cli::queue_output_file;
using rpcalc::cli::UsageError;

// Queues outputs, commits or discards them, and then looks at a fresh temporary directory to see
// what reached the disk. Nothing may appear before the commit, and a failed commit must leave the
// directory as it was. The queue is reached through free functions and is not part of the fixture,
// so it outlives a single test and has to be emptied between tests.
class OutputFiles : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rpcalc-output-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so pattern holds the real
        // path only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Without this, files queued by a test that stopped early would be written by the next
        // commit.
        discard_output_files();
        fs::remove_all(dir_);
    }
    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(dir_))
            found.push_back(entry.path().filename().string());
        // The order of directory entries is unspecified, so they are sorted before they are
        // compared with a fixed list.
        std::sort(found.begin(), found.end());
        return found;
    }
    static std::string read(const std::string &path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(OutputFiles, NothingIsWrittenBeforeTheCommit) {
    queue_output_file(path("a.svg"), "<a/>");
    EXPECT_TRUE(names().empty());
    commit_output_files();
    EXPECT_EQ(names(), std::vector<std::string>{"a.svg"});
    EXPECT_EQ(read(path("a.svg")), "<a/>");
}

TEST_F(OutputFiles, DiscardedFilesAreNeverWritten) {
    queue_output_file(path("a.svg"), "<a/>");
    discard_output_files();
    // A commit with an empty queue is allowed and writes nothing.
    commit_output_files();
    EXPECT_TRUE(names().empty());
}

TEST_F(OutputFiles, AllAreReplacedWhole) {
    write(path("a.svg"), "old a");
    queue_output_file(path("a.svg"), "new a");
    queue_output_file(path("b.svg"), "new b");
    commit_output_files();
    EXPECT_EQ(read(path("a.svg")), "new a");
    EXPECT_EQ(read(path("b.svg")), "new b");
    // Comparing the full list also proves that no temporary file stays behind after a success.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.svg", "b.svg"}));
}

// A failure in any output leaves every regular file as it was, and no
// temporary file behind.
TEST_F(OutputFiles, AFailingOutputLeavesTheOthersUnchanged) {
    write(path("a.svg"), "old a");
    // Three ways to fail: the parent directory is missing, the device opens but has no space for
    // the data, and the target is itself a directory.
    const std::string failing[] = {path("missing/b.svg"), "/dev/full", dir_.string()};
    for (const std::string &bad : failing) {
        queue_output_file(path("a.svg"), "new a");
        queue_output_file(path("c.svg"), "new c");
        // Queued last, so that two good outputs come before the failure. a.svg must keep its old
        // text, and c.svg, which did not exist, must not appear.
        queue_output_file(bad, "text");
        EXPECT_THROW(commit_output_files(), UsageError) << bad;
        EXPECT_EQ(read(path("a.svg")), "old a") << bad;
        EXPECT_EQ(names(), std::vector<std::string>{"a.svg"}) << bad;
    }
}

TEST_F(OutputFiles, TheMessageNamesTheFileAndTheReason) {
    queue_output_file("/dev/full", "text");
    try {
        commit_output_files();
        // Reached only when the commit throws nothing, which would otherwise let the test pass
        // unchecked.
        FAIL() << "no error";
    } catch (const UsageError &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot write '/dev/full'"), std::string::npos) << message;
        EXPECT_NE(message.find("No space left"), std::string::npos) << message;
    }
}

TEST_F(OutputFiles, AnExistingFileKeepsItsPermissions) {
    write(path("a.svg"), "old");
    // Mode 0600 is narrower than what a new file usually gets, so a replacement that ignored the
    // old mode would show.
    ASSERT_EQ(::chmod(path("a.svg").c_str(), 0600), 0);
    queue_output_file(path("a.svg"), "new");
    commit_output_files();
    struct stat status {};
    ASSERT_EQ(::stat(path("a.svg").c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

} // namespace
