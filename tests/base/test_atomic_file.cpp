/*
 * Runs the atomic write and copy functions on real temporary folders and checks contents,
 * permissions, leftover files and the order of disk flushes. The order they rely on is: write a
 * temporary beside the target, flush it, rename it over the target, then flush the folder. A
 * failure before the rename must leave the old file whole and no temporary behind. A batch
 * postpones flushes and renames until it is finished or has gathered many files. SyncLog records
 * each flush with the names in the folder at that moment, which is how the order becomes visible.
 */
#include "core/base/atomic_file.h"
#include "common/file_faults.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Returns only the nine permission bits. A file that cannot be examined also gives 0, the same as
// mode 0000.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Sorted because directory iteration has no fixed order. Names with a leading dot are included, so
// a forgotten temporary shows up.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(AtomicFile, ReplacesTheFileAndKeepsItsPermissionsWithOwnerReadWrite) {
    test::TempDir dir;
    const auto path = dir / "a.ini";
    // Owner read and write are added to the old mode: 0444 | 0600 = 0644 and 0000 | 0600 = 0600,
    // while 0640 already has both.
    for (auto [before, after] : {std::pair<mode_t, mode_t>{0640, 0640}, {0444, 0644}, {0000, 0600}}) {
        test::write_file(path, "old");
        ::chmod(path.c_str(), before);
        // A read-only target can be replaced because a rename needs write permission on the
        // folder, not on the file.
        EXPECT_EQ(write_file_atomically(path.string(), "new contents"), 0);
        EXPECT_EQ(test::read_file(path), "new contents");
        EXPECT_EQ(mode_of(path), after) << std::oct << before;
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"a.ini"});
    }
}

TEST(AtomicFile, TheFolderIsSyncedAfterTheRename) {
    // Without the folder's sync a power cut can bring back the previous file.
    test::TempDir dir;
    const auto path = dir / "a.ini";
    test::write_file(path, "old");
    // Created after the old file is set up, and recording from here on.
    test::SyncLog log;
    ASSERT_EQ(write_file_atomically(path.string(), "new"), 0);
    // An ASSERT, since the entries are indexed below.
    ASSERT_EQ(log.syncs.size(), 2u);
    EXPECT_FALSE(log.syncs[0].folder);   // the temporary, with every byte
    EXPECT_TRUE(log.syncs[1].folder);
    EXPECT_EQ(log.syncs[1].path, dir.path().string());
    EXPECT_EQ(log.syncs[1].names, std::vector<std::string>{"a.ini"});   // renamed by then
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    const auto path = dir / "a.ini";
    test::write_file(path, "old");
    // The write fails midway once the file would pass the size limit.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops to 4 bytes; the hard limit is kept so the old value can be
    // restored. SIGXFSZ has to be ignored, or its default action would end the process instead of
    // letting write fail with EFBIG.
    small.rlim_cur = 4;
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int err = write_file_atomically(path.string(), std::string(100, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit applies to the whole process, so it is put back before any check can produce
    // output.
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(test::read_file(path), "old");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST(AtomicFile, OnAFullDiskTheOldFileSurvivesWritesAndCopies) {
    test::TempDir dir, source_dir;
    const auto source = source_dir / "big.cmp";
    // The 1 MiB source lies in its own folder, outside the small disk.
    test::write_file(source, std::string(1 << 20, 's'));
    const auto result = test::on_small_disk(dir.path(), 64 * 1024, [&] {
        const auto path = dir / "a.ini";
        // 20,000 bytes fit in 64 KiB, but the 1 MiB written or copied next cannot, so both
        // attempts run out of space partway.
        test::write_file(path, std::string(20000, 'o'));
        const int write_err = write_file_atomically(path.string(), std::string(1 << 20, 'n'));
        const bool written_kept = test::read_file(path) == std::string(20000, 'o');
        const int copy_err = copy_file_atomically(source.string(), path.string());
        const bool copied_kept = test::read_file(path) == std::string(20000, 'o');
        // The outcome is handed back as one string: error, old file kept, error, old file kept,
        // number of files.
        return std::to_string(write_err) + " " + std::to_string(written_kept) + " " + std::to_string(copy_err) + " " +
               std::to_string(copied_kept) + " " + std::to_string(listing(dir.path()).size());
    });
    // No result means the small disk could not be set up, which says nothing about the code under
    // test.
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    // The final 1 is the file count: a.ini alone, with no temporary from either attempt.
    EXPECT_EQ(*result, std::to_string(ENOSPC) + " 1 " + std::to_string(ENOSPC) + " 1 1");
}

TEST(AtomicFile, CopiesTakeTheSourcesPermissionsWithOwnerReadWrite) {
    test::TempDir dir;
    const auto source = dir / "seed.ini", target = dir / "copy.ini";
    test::write_file(source, "seed");
    ::chmod(source.c_str(), 0444);
    test::write_file(target, "old");
    ::chmod(target.c_str(), 0600);
    EXPECT_EQ(copy_file_atomically(source.string(), target.string()), 0);
    EXPECT_EQ(test::read_file(target), "seed");
    // 0444 | 0600 = 0644 comes from the source; the target's former 0600 plays no part.
    EXPECT_EQ(mode_of(target), 0644u);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"copy.ini", "seed.ini"}));

    // Nothing to copy: the target stays.
    EXPECT_EQ(copy_file_atomically((dir / "missing").string(), target.string()), ENOENT);
    // A folder as source is refused with EINVAL, unlike a missing source, which gives ENOENT.
    EXPECT_EQ(copy_file_atomically(dir.path().string(), target.string()), EINVAL);
    EXPECT_EQ(test::read_file(target), "seed");
}

TEST(AtomicFile, ABatchOfCopiesFlushesEveryFileBeforeItsRenameAndEachFolderOnceAfter) {
    test::TempDir source, dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    test::write_file(source / "1", "one");
    test::write_file(source / "2", "two");
    test::write_file(source / "3", "three");
    test::write_file(dir / "a/2", "old");
    // Three of these share folder "a", and the one with a missing source sits between good ones,
    // so the test also shows that a failed copy does not stop the rest.
    const std::vector<std::pair<std::string, std::string>> copies = {
        {(source / "1").string(), (dir / "a/1").string()},
        {(source / "missing").string(), (dir / "a/missing").string()},
        {(source / "2").string(), (dir / "a/2").string()},
        {(source / "3").string(), (dir / "b/3").string()},
    };
    test::SyncLog log;
    // Returns the number of files copied, not an error code: 4 pairs less the missing one.
    EXPECT_EQ(copy_files_atomically(copies), 3);
    EXPECT_EQ(test::read_file(dir / "a/1"), "one");
    EXPECT_EQ(test::read_file(dir / "a/2"), "two");
    EXPECT_EQ(test::read_file(dir / "b/3"), "three");
    EXPECT_EQ(listing(dir / "a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(listing(dir / "b"), std::vector<std::string>{"3"});
    // Three temporaries with every byte, then the two folders with the renames in them.
    ASSERT_EQ(log.syncs.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(log.syncs[i].folder);
        // The flushed path still has the temporary's name, so the flush came before the rename.
        EXPECT_NE(log.syncs[i].path.find(".vorbel-save-"), std::string::npos) << log.syncs[i].path;
    }
    EXPECT_TRUE(log.syncs[3].folder && log.syncs[4].folder);
    // Both names were present when "a" was flushed, so one flush covers both renames.
    EXPECT_EQ(log.syncs[3].names, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(log.syncs[4].names, std::vector<std::string>{"3"});
}

TEST(AtomicFile, AMissingFolderIsReportedAsNotCreated) {
    test::TempDir dir;
    bool not_created = false;
    // The flag starts false and is set when even the temporary could not be made, here because the
    // parent folder does not exist.
    EXPECT_NE(write_file_atomically((dir / "no/such/a.ini").string(), "x", &not_created), 0);
    EXPECT_TRUE(not_created);
}

// What a save interrupted by a crash or kill -9 leaves: its temporary. The next save of
// that file and the start-up sweep remove such leftovers, and nothing else.
TEST(AtomicFile, LeftoversOfInterruptedSavesGoButNoOtherFileAndNoSaveInProgress) {
    test::TempDir dir;
    fs::create_directories(dir / "Songs" / "Old");
    const auto song = dir / "Songs" / "a.cmp";
    test::write_file(song, "old");
    // Leftovers: ours for this file, ours for another file one level down.
    const fs::path ours = dir / "Songs" / ".a.cmp.vorbel-save-Ab3dE9";
    const fs::path other_song = dir / "Songs" / "Old" / ".b.cmp.vorbel-save-x1y2z3";
    // Not ours: other programs' temporaries, a link, near-miss names, a save in progress.
    const std::vector<fs::path> foreign = {dir / "Songs" / ".a.cmp.Ab3dE9", dir / "Songs" / ".a.cmp.swp",
                                           dir / "Songs" / "a.cmp.vorbel-save-Ab3dE9",
                                           dir / "Songs" / ".a.cmp.vorbel-save-Ab3dE9x"};
    // Each name misses the pattern in one way: no marker, another program's ending, no leading
    // dot, or seven characters at the end.
    for (const fs::path& p : foreign) test::write_file(p, "theirs");
    test::write_file(ours, "half a song");
    test::write_file(other_song, "half another");
    const fs::path target = dir / "elsewhere";
    test::write_file(target, "target");
    // "linked" has six characters, so the name matches and only being a link protects it.
    fs::create_symlink(target, dir / "Songs" / ".c.cmp.vorbel-save-linked");
    const fs::path busy = dir / "Songs" / ".d.cmp.vorbel-save-inwork";
    test::write_file(busy, "being written");
    // A held lock marks a save in progress. flock belongs to the open file, not the process, so
    // the sweep's own open of this file meets the lock even inside this test.
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The next save of a.cmp removes a.cmp's leftover only.
    ASSERT_EQ(write_file_atomically(song.string(), "new"), 0);
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(other_song));

    // The start-up sweep takes the rest of ours, down the given depth.
    remove_interrupted_saves(dir.path().string(), 0);
    // Depth 0 covers only the given folder, and this leftover is two levels down in Songs/Old.
    EXPECT_TRUE(fs::exists(other_song));
    remove_interrupted_saves(dir.path().string(), 3);
    EXPECT_FALSE(fs::exists(other_song));
    for (const fs::path& p : foreign) EXPECT_EQ(test::read_file(p), "theirs") << p;
    EXPECT_TRUE(fs::is_symlink(dir / "Songs" / ".c.cmp.vorbel-save-linked"));
    // The link was not followed, so the file it points to is intact.
    EXPECT_EQ(test::read_file(target), "target");
    EXPECT_EQ(test::read_file(busy), "being written");
    ::close(held);
    EXPECT_EQ(test::read_file(song), "new");
}

// A batch writes like single saves, but finds each folder's leftovers once and flushes
// each folder once: every temporary is flushed before its rename, the folders after
// every rename, and nothing is in place before the batch flushes it.
TEST(AtomicFile, ABatchFlushesEveryFileBeforeItsRenameAndEachFolderOnceAtTheEnd) {
    test::TempDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    test::write_file(dir / "a/old", "old");
    const fs::path leftover = dir / "a" / ".old.vorbel-save-Ab3dE9";
    const fs::path others = dir / "a" / ".x.vorbel-save-Ab3dE9";
    test::write_file(leftover, "half");
    test::write_file(others, "half of x");
    // Started after the setup, so only the batch's flushes count.
    test::SyncLog log;
    {
        AtomicFileBatch batch;
        EXPECT_EQ(batch.write((dir / "a/old").string(), "new"), 0);
        EXPECT_FALSE(fs::exists(leftover));   // the leftover of this file's interrupted save
        EXPECT_TRUE(fs::exists(others));
        EXPECT_EQ(batch.write((dir / "a/1").string(), "first"), 0);
        EXPECT_EQ(batch.write((dir / "b/2").string(), "two"), 0);
        // A second write to a path still pending is accepted and must win, so the renames have to
        // keep the order of the writes.
        EXPECT_EQ(batch.write((dir / "a/1").string(), "second"), 0);   // the later write stays
        bool not_created = false;
        // A failed write is reported at once and does not spoil the batch: finish still returns 0
        // below.
        EXPECT_NE(batch.write((dir / "c/3").string(), "no folder", &not_created), 0);
        EXPECT_TRUE(not_created);
        EXPECT_TRUE(batch.is_pending((dir / "a/1").string()));
        // Until finish, readers see the state before the batch: no new file here and the old
        // contents of a/old.
        EXPECT_FALSE(fs::exists(dir / "a/1"));
        EXPECT_EQ(test::read_file(dir / "a/old"), "old");
        EXPECT_TRUE(log.syncs.empty());
        EXPECT_EQ(batch.finish(), 0);
        // Counts renames, not distinct files: a/old, b/2 and a/1 twice. The failed c/3 is not
        // included.
        EXPECT_EQ(batch.renamed(), 4);
        EXPECT_FALSE(batch.is_pending((dir / "a/1").string()));
    }
    EXPECT_EQ(test::read_file(dir / "a/old"), "new");
    EXPECT_EQ(test::read_file(dir / "a/1"), "second");
    EXPECT_EQ(test::read_file(dir / "b/2"), "two");
    EXPECT_EQ(listing(dir / "a"), (std::vector<std::string>{".x.vorbel-save-Ab3dE9", "1", "old"}));
    // 4 temporaries and 2 folders; "a" is flushed once despite its three renames.
    ASSERT_EQ(log.syncs.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(log.syncs[i].folder) << log.syncs[i].path;
    EXPECT_TRUE(log.syncs[4].folder && log.syncs[5].folder);
    std::vector<std::string> folders{log.syncs[4].path, log.syncs[5].path};
    // The order in which the two folders are flushed is not part of the contract, so the paths are
    // sorted first.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{(dir / "a").string(), (dir / "b").string()}));
}

// A run of many files is flushed by batches: the first files are in place, flushed, long
// before the last are written.
TEST(AtomicFile, ABatchOfManyFilesIsFlushedAsItGoes) {
    test::TempDir dir;
    AtomicFileBatch batch;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(batch.write((dir / std::to_string(i)).string(), std::to_string(i)), 0);
    // More than half are in place without a call to finish, so the batch flushes on its own. The
    // exact batch size is left open.
    EXPECT_GT(batch.renamed(), 300);
    EXPECT_EQ(test::read_file(dir / "0"), "0");
    EXPECT_EQ(batch.finish(), 0);
    // The count runs over the whole life of the batch, not just the part that finish flushed.
    EXPECT_EQ(batch.renamed(), 600);
    EXPECT_EQ(listing(dir.path()).size(), 600u);
}
