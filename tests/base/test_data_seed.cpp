// Seeding the data folder from the shipped defaults when the disk runs out.
#include "core/base/data_folders.h"
#include "common/file_faults.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(DataSeed, AFailedCopyLeavesNoPartialFileAndTheNextStartSeedsIt) {
    test::TempDir shipped, data;
    fs::create_directories(shipped / "Devices");
    test::write_file(shipped / "Devices/devices.ini", std::string(200000, 'd'));
    const auto result = test::on_small_disk(data.path(), 64 * 1024, [&] {
        const int copied = seed_data_folder(shipped.path().string() + "/", data.path().string() + "/");
        return std::to_string(copied) + " " + std::to_string(fs::exists(data / "Devices/devices.ini")) + " " +
               std::to_string(std::distance(fs::directory_iterator(data / "Devices"), fs::directory_iterator{}));
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "0 0 0");
    // With room again, the file that failed is seeded.
    EXPECT_EQ(seed_data_folder(shipped.path().string() + "/", data.path().string() + "/"), 1);
    EXPECT_EQ(test::read_file(data / "Devices/devices.ini"), std::string(200000, 'd'));
}
