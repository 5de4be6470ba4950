// Splitting old style libraries into one style file per band style.
#include "core/legacy/style_library.h"
#include "common/slowness.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NAME_OFFSET = 390;  // the band record's name part carried over here

std::string header() {
    std::string h(32, '\0');
    std::memcpy(&h[0], "Vw Beg StyLib", 14);
    std::memcpy(&h[18], "Vw End StyLib", 14);
    return h;
}

std::string entry(const std::string& name, uint16_t composers = 0, bool skip = false) {
    std::string e(673 + 900 * composers, '\0');
    std::memcpy(&e[4], "VW Beg Band", 12);
    std::memcpy(&e[659], "VW End Band", 12);
    std::memcpy(&e[NAME_OFFSET], name.c_str(), name.size() + 1);
    e[26] = skip ? 1 : 0;
    e[589] = static_cast<char>(composers & 0xFF);
    e[590] = static_cast<char>(composers >> 8);
    for (uint16_t c = 0; c < composers; ++c) e[673 + 900 * c] = static_cast<char>(c + 1);
    return e;
}

// Stands in for the record conversion: one band style named from the record.
int fake_convert(CSong& song, OLD_BAND_ENTRY& entry, std::vector<uint16_t>* composer_counts) {
    if (const int r = song.add_band_styles(1)) return r;
    BAND_STYLE& b = song.m_isr_song->band_styles[song.m_isr_song->band_style_count() - 1];
    std::snprintf(b.name, sizeof b.name, "%s", reinterpret_cast<const char*>(entry.record.data() + NAME_OFFSET));
    if (composer_counts) composer_counts->push_back(entry.composer_count());
    return 0;
}

class StyleLibrary : public ::testing::Test {
protected:
    test::TempDir dir;
    std::vector<uint16_t> composer_counts;
    STYLE_LIBRARY_HOOKS hooks;
    CSong scratch;

    void SetUp() override {
        fs::create_directories(dir / "out");
        hooks.convert_entry = [this](CSong& s, OLD_BAND_ENTRY& e) { return fake_convert(s, e, &composer_counts); };
    }
    int run(const std::string& bytes, const std::string& ext = "bsty") {
        test::write_file(dir / "lib.slb", bytes);
        return convert_style_library(scratch, (dir / "lib.slb").string(), "  " + (dir / "out").string() + " ", ext,
                                     hooks);
    }
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir / "out")) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(StyleLibrary, EveryEntryBecomesOneFileThatLoadsBack) {
    const std::string lib = header() + entry("Rock", 2) + entry("Skipped", 1, true) + entry("Jazz", 0) + entry("Waltz", 3);
    test::BoxRecorder boxes;
    EXPECT_EQ(run(lib), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(written(), (std::vector<std::string>{"Jazz.bsty", "Rock.bsty", "Waltz.bsty"}));
    EXPECT_EQ(composer_counts, (std::vector<uint16_t>{2, 0, 3}));
    CSong check;
    ASSERT_EQ(load_band_style_file(check, (dir / "out/Waltz.bsty").string()), 0);
    ASSERT_EQ(check.m_isr_song->band_style_count(), 1);
    EXPECT_STREQ(check.m_isr_song->band_styles[0].name, "Waltz");
}

// A nameless or blank-named style is written under a visible name, never as ".bsty";
// a second one asks before it replaces the first.
TEST_F(StyleLibrary, NamelessStylesGetAVisibleName) {
    int asked = 0;
    hooks.ask_overwrite = [&](std::string& path) {
        ++asked;
        EXPECT_EQ(fs::path(path).filename(), "Untitled Band Style.bsty");
        return OverwriteAnswer::skip;
    };
    EXPECT_EQ(run(header() + entry("") + entry("   ")), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"Untitled Band Style.bsty"}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(run(header() + entry(""), "dsty"), 0);
    EXPECT_TRUE(fs::exists(dir / "out/Untitled Band Style.dsty"));
}

TEST_F(StyleLibrary, DrumLibrariesUseTheirExtension) {
    EXPECT_EQ(run(header() + entry("Kit"), "dsty"), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"Kit.dsty"}));
}

TEST_F(StyleLibrary, ShortEmptyAndBadFiles) {
    struct Case { std::string bytes; int result; const char* message; } cases[] = {
        {header().substr(0, 31), 0, ""},
        {header(), 0, ""},
        {std::string("Vw Beg StyLix") + header().substr(13) + entry("A"), 1, "Invalid style library header."},
        {header().substr(0, 18) + "vw End StyLib" + std::string(1, '\0') + entry("A"), 1, "Invalid style library header."},
    };
    for (const Case& c : cases) {
        g_error_text[0] = 0;
        EXPECT_EQ(run(c.bytes), c.result);
        EXPECT_STREQ(g_error_text, c.message);
        EXPECT_TRUE(written().empty());
    }
    g_error_text[0] = 0;
    EXPECT_EQ(convert_style_library(scratch, (dir / "missing.slb").string(), (dir / "out").string(), "bsty", hooks), 1);
    EXPECT_EQ(std::string(g_error_text).rfind("Unable to open " + (dir / "missing.slb").string() + ".\n", 0), 0u);
}

TEST_F(StyleLibrary, CorruptDataIsSkippedWithOneWarning) {
    // Garbage, then a begin marker whose end marker is missing, then good entries again;
    // the last entry claims composer records that are not in the file.
    std::string fake = entry("Fake");
    std::memset(&fake[659], 'x', 12);
    const std::string lib = header() + entry("First") + "garbage" + fake + "more" + entry("Second") + "zz" +
                            entry("Third") + entry("Truncated", 5).substr(0, 673 + 900);
    test::BoxRecorder boxes;
    EXPECT_EQ(run(lib), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"First.bsty", "Second.bsty", "Third.bsty"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, CORRUPT_BAND_STYLE_WARNING);
}

TEST_F(StyleLibrary, OverwriteAnswersAndCancel) {
    const std::string lib = header() + entry("Same") + entry("Same") + entry("Same") + entry("Other");
    struct Case { std::vector<OverwriteAnswer> answers; std::size_t asked; int saves_of_same; } cases[] = {
        {{OverwriteAnswer::overwrite_all}, 1, 3},
        {{OverwriteAnswer::skip_all}, 1, 1},
        {{OverwriteAnswer::skip, OverwriteAnswer::overwrite}, 2, 2},
    };
    // The hooks outlive each pass: what they count lives outside the loop.
    int saves = 0;
    for (const Case& c : cases) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        std::size_t asked = 0;
        hooks.ask_overwrite = [&](std::string&) { return c.answers.at(asked++); };
        saves = 0;
        hooks.convert_entry = [&](CSong& s, OLD_BAND_ENTRY& e) {
            if (std::strcmp(reinterpret_cast<const char*>(e.record.data() + NAME_OFFSET), "Same") == 0) ++saves;
            return fake_convert(s, e, nullptr);
        };
        EXPECT_EQ(run(lib), 0);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(written(), (std::vector<std::string>{"Other.bsty", "Same.bsty"}));
        EXPECT_EQ(saves, 3);
    }
    // Rename writes under the new name; Cancel ends the run with 0 and keeps what was written.
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    std::size_t asked = 0;
    hooks.ask_overwrite = [&](std::string& path) {
        if (asked++ == 0) {
            path = (dir / "out/Renamed.bsty").string();
            return OverwriteAnswer::rename;
        }
        return OverwriteAnswer::cancel;
    };
    EXPECT_EQ(run(lib), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"Renamed.bsty", "Same.bsty"}));
}

TEST_F(StyleLibrary, ProgressCancelStopsBeforeTheNextEntry) {
    const std::string lib = header() + entry("A") + entry("B") + entry("C");
    std::vector<uint64_t> positions;
    uint64_t range = 0;
    hooks.progress_start = [&](uint64_t r, const std::string& label) {
        range = r;
        EXPECT_EQ(label, "Processing style library: lib.slb...");
        return true;
    };
    hooks.progress_update = [&](uint64_t pos) {
        positions.push_back(pos);
        return pos < 32 + 673;  // Cancel once the first entry is done
    };
    EXPECT_EQ(run(lib), 0);
    EXPECT_EQ(range, lib.size());
    EXPECT_EQ(positions, (std::vector<uint64_t>{0, 32, 32 + 673}));
    EXPECT_EQ(written(), (std::vector<std::string>{"A.bsty"}));
}

TEST_F(StyleLibrary, ConversionAndSaveErrorsEndTheRun) {
    hooks.convert_entry = [](CSong&, OLD_BAND_ENTRY&) { return 56; };
    EXPECT_EQ(run(header() + entry("A") + entry("B")), 56);
    EXPECT_TRUE(written().empty());
    SetUp();
    // A name that cannot be a file here still gives a safe file name.
    EXPECT_EQ(run(header() + entry("a/b:c")), 0);
    EXPECT_EQ(written().size(), 1u);
    EXPECT_EQ(written()[0].find('/'), std::string::npos);
}

TEST_F(StyleLibrary, OldConverterTurnsEntriesIntoBandStyles) {
    // A band entry without composers converts into a band style of its own; a composer
    // record without its begin marker ends the run with the converter's code.
    std::string bad = entry("Broken", 1);
    const std::string lib = header() + entry("Plain") + bad;
    test::write_file(dir / "lib.slb", lib);
    test::BoxRecorder boxes;
    EXPECT_EQ(convert_old_style_library(scratch, (dir / "lib.slb").string(), (dir / "out").string(), "dsty", {}),
              ERR_USE_ERROR_STRING);
    const auto files = written();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::string(g_error_text), "Unable to convert the style library " + (dir / "lib.slb").string() +
                                             ".\nThe style \"Broken\" (entry 2) is damaged: a musician in it cannot "
                                             "be read.\n1 drum style file was written into " +
                                             (dir / "out").string() + ": " + files[0] + ".");
    EXPECT_TRUE(files[0].ends_with(".dsty"));
    CSong check;
    ASSERT_EQ(load_band_style_file(check, (dir / "out" / files[0]).string()), 0);
    EXPECT_EQ(check.m_isr_song->band_style_count(), 1);
}

// A run killed at any moment leaves every style file it renamed into place whole, and
// only leftovers it names as its own; the next run removes those and writes the rest.
TEST_F(StyleLibrary, AKilledRunLeavesEveryWrittenFileWhole) {
    std::string lib = header();
    constexpr int ENTRIES = 1000;
    for (int i = 0; i < ENTRIES; ++i) lib += entry("Style " + std::to_string(i), static_cast<uint16_t>(i % 3));
    hooks.ask_overwrite = [](std::string&) { return OverwriteAnswer::overwrite_all; };
    // What every file holds when it is whole: a run nobody kills.
    fs::create_directories(dir / "whole");
    test::write_file(dir / "lib.slb", lib);
    ASSERT_EQ(convert_style_library(scratch, (dir / "lib.slb").string(), (dir / "whole").string(), "bsty", hooks), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSong song;
        ::_exit(convert_style_library(song, (dir / "lib.slb").string(), (dir / "out").string(), "bsty", hooks));
    }
    // Killed as soon as its first files are in place, with more being written.
    const auto in_place = [&] {
        const auto names = written();
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.starts_with("."); });
    };
    test::wait_until(in_place, 60000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

    std::size_t styles = 0;
    for (const std::string& name : written()) {
        if (name.starts_with(".")) {
            EXPECT_NE(name.find(".bsty.vorbel-save-"), std::string::npos) << name;
            continue;
        }
        ++styles;
        // Whole: as long as the file of the finished run (each style has its own random
        // id, so the bytes differ there), and it loads.
        ASSERT_TRUE(fs::exists(dir / "whole" / name)) << name;
        ASSERT_EQ(fs::file_size(dir / "out" / name), fs::file_size(dir / "whole" / name)) << name;
        CSong check;
        ASSERT_EQ(load_band_style_file(check, (dir / "out" / name).string()), 0) << name;
        ASSERT_EQ(check.m_isr_song->band_style_count(), 1);
        EXPECT_EQ(std::string(check.m_isr_song->band_styles[0].name) + ".bsty", name);
    }
    EXPECT_GT(styles, 0u);
    EXPECT_LT(styles, static_cast<std::size_t>(ENTRIES));

    ASSERT_EQ(convert_style_library(scratch, (dir / "lib.slb").string(), (dir / "out").string(), "bsty", hooks), 0);
    std::vector<std::string> whole;
    for (const auto& e : fs::directory_iterator(dir / "whole")) whole.push_back(e.path().filename().string());
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(written(), whole);
}
