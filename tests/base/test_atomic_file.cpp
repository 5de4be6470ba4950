#include "base/atomic_file.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheFileAndKeepsItsPermissions) {
    test::TempDir dir;
    const auto path = dir / "a.ini";
    test::write_file(path, "old");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(write_file_atomically(path.string(), "new contents"), 0);
    EXPECT_EQ(test::read_file(path), "new contents");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    const auto path = dir / "a.ini";
    test::write_file(path, "old");
    // The write fails midway once the file would pass the size limit.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4;
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int err = write_file_atomically(path.string(), std::string(100, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(err, 0);
    EXPECT_EQ(test::read_file(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(AtomicFile, AMissingFolderIsReportedAsNotCreated) {
    test::TempDir dir;
    bool not_created = false;
    EXPECT_NE(write_file_atomically((dir / "no/such/a.ini").string(), "x", &not_created), 0);
    EXPECT_TRUE(not_created);
}
