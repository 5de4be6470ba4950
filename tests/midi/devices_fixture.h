/*
 * Gives each device test the same starting point. SetUp directs the device code to a temporary
 * folder, empties the global tables and only then starts recording boxes; TearDown stops the
 * recording and empties the tables again, because globals outlive the test. In between, a test
 * writes or copies files into the folder, runs the code and reads the messages through box_texts.
 */
#pragma once
// Shared set-up of the device tests: an empty devices folder of our own, empty
// tables, and every box recorded.
#include "common/test_support.h"
#include "core/midi/device_files.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace test {

inline std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(VORBEL_TEST_DATA) / "devices" / name;
}

// Goes two levels up from the test data to the files the program ships with, so tests can read the
// real ones.
inline std::filesystem::path shipped_devices_path(const std::string& name) {
    return std::filesystem::path(VORBEL_TEST_DATA) / ".." / ".." / "resources" / "Application Data" / "Devices" / name;
}

class DevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_devices_folder(dir.path().string());
        reset_tables();
        boxes = std::make_unique<BoxRecorder>(IDYES);
    }
    void TearDown() override {
        boxes.reset();
        reset_tables();
    }
    static void reset_tables() {
        free_device_tables();
        clear_port_channel_map();
        g_style_patch_table.release();
    }
    std::string in_dir(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& text) const { write_file(dir / name, text); }
    void copy_fixture(const std::string& name, const std::string& as) const {
        // Overwriting lets a test replace a file it has already put in the folder; without it the
        // copy would throw.
        std::filesystem::copy_file(fixture_path(name), dir / as, std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes->boxes) t.push_back(b.text);
        return t;
    }

    TempDir dir;
    std::unique_ptr<BoxRecorder> boxes;
};

}  // namespace test
