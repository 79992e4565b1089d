#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "6-run/data_files.h"
#include "6-run/histogram_file.h"
#include "2-sim/histogram.h"
#include "tests/support/caught_messages.h"
#include "tests/support/gas_check.h"
#include "tests/support/gas_fixture.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

using testing::read_file;

class DataFilesTest : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        testing::quiet_gas(gas);
        files.messages = messages.file();
    }
    std::string said() const { return messages.said(); }
    static inline Gas gas;
    DataFiles files;
    testing::CaughtMessages messages;
};

TEST_F(DataFilesTest, RecordsAreTextLinesEndingInCrLf) {
    std::filesystem::create_directory("sub");
    {
        std::FILE* old = std::fopen("pressao.dat", "wb");
        std::fputs("an earlier run\n", old);
        std::fclose(old);
    }
    open_data_files(files);
    EXPECT_EQ(read_file("pressao.dat"), "") << "an existing file is emptied";
    gas.k = 1;
    gas.Pre_x = 12.5f;
    gas.Pre_y = 0.0305432f;
    gas.Pre_z = 1234567;
    gas.PVT = 999.98765432;
    write_records(gas, files);
    gas.k = 1000;  // written in full, not as 1e+03
    gas.Pre_x = -0.5f;
    gas.Pre_y = 0;
    gas.Pre_z = 100000;
    gas.PVT = 0;
    write_records(gas, files);
    // Records are on disk as soon as they are made.
    EXPECT_EQ(read_file("pvt.dat"), "999.98765\r\n0\r\n");
    close_data_files(files);
    EXPECT_EQ(read_file("pressao.dat"),
              "1 ; 12.5 ; 0.0305432 ; 1.23457e+06\r\n"
              "1000 ; -0.5 ; 0 ; 100000\r\n");
    EXPECT_FALSE(files.failed);
    EXPECT_EQ(said(), "");
}

TEST_F(DataFilesTest, AFileThatCannotBeWrittenIsNamedOnceAndTheOtherGoesOn) {
    std::filesystem::create_directory("pressao.dat");
    open_data_files(files);
    for (int n = 0; n < 3; ++n) write_records(gas, files);
    close_data_files(files);
    EXPECT_TRUE(files.failed);
    const std::string message = said();
    EXPECT_NE(message.find("pressao.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(read_file("pvt.dat"), "0\r\n0\r\n0\r\n");
}

TEST_F(DataFilesTest, AFullDiskIsNoticedAtTheRecordThatMeetsIt) {
    std::filesystem::create_symlink("/dev/full", "pvt.dat");
    open_data_files(files);
    write_records(gas, files);
    EXPECT_TRUE(files.failed);
    EXPECT_NE(said().find("pvt.dat: No space left on device"), std::string::npos);
    write_records(gas, files);
    close_data_files(files);
    EXPECT_EQ(said().find("pvt.dat", said().find('\n')), std::string::npos) << "named once";
    EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
}

// pressao.dat is locked before anything is emptied: a second opening in the
// folder finds it held, and leaves both files as they are.
TEST_F(DataFilesTest, ASecondRunInTheFolderTouchesNothing) {
    ASSERT_TRUE(open_data_files(files));
    write_records(gas, files);
    DataFiles second;
    second.messages = messages.file();
    EXPECT_FALSE(open_data_files(second));
    EXPECT_FALSE(second.arquivo.is_open());
    EXPECT_FALSE(second.arqPVT.is_open());
    write_records(gas, files);
    close_data_files(files);
    EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
    EXPECT_EQ(read_file("pvt.dat"), "0\r\n0\r\n");
    EXPECT_EQ(said(), "");
    // Closed, the folder is free again.
    EXPECT_TRUE(open_data_files(second));
    close_data_files(second);
}

TEST_F(DataFilesTest, AFileRemovedOrReplacedUnderTheRunIsNamedOnce) {
    struct Case {
        const char* what;
        void (*make)();
        const char* message;
    };
    const Case cases[] = {
        {"removed", [] { std::filesystem::remove("pvt.dat"); },
         "particulas: cannot write pvt.dat: it was removed while the run was writing it; the run goes on without it\n"},
        {"replaced",
         [] {
             std::FILE* other = std::fopen("other", "wb");
             std::fputs("someone else's\n", other);
             std::fclose(other);
             std::filesystem::rename("other", "pvt.dat");
         },
         "particulas: cannot write pvt.dat: it was replaced while the run was writing it; the run goes on without it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFiles run;
        testing::CaughtMessages caught;
        run.messages = caught.file();
        ASSERT_TRUE(open_data_files(run));
        write_records(gas, run);
        c.make();
        write_records(gas, run);
        write_records(gas, run);
        close_data_files(run);
        EXPECT_TRUE(run.failed);
        EXPECT_EQ(caught.said(), c.message);
        EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
        if (std::string(c.what) == "replaced") {
            EXPECT_EQ(read_file("pvt.dat"), "someone else's\n");
        }
    }
}

TEST(DataFileNames, AreTheNamesTheRunWrites) {
    for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "VEL_7.DAT", "VEL_32767.DAT", "VEL_-1.DAT",
                             "VEL_-32768.DAT", "earlier-histograms.txt"}) {
        EXPECT_TRUE(is_data_file_name(name)) << name;
    }
    for (const char* name : {"PVT.DAT", "pvt.dat.png", "VEL_.DAT", "VEL_00.DAT", "VEL_07.DAT", "VEL_+7.DAT",
                             "VEL_-0.DAT", "VEL_32768.DAT", "VEL_-32769.DAT", "VEL_1.dat", "vel_1.DAT", "VEL_1x.DAT",
                             "VEL_ 1.DAT", "VEL_1.DAT/", ""}) {
        EXPECT_FALSE(is_data_file_name(name)) << name;
    }
}

TEST_F(DataFilesTest, HistogramBinsAreHalfOpenFromBelow) {
    struct Case {
        float vy;
        int label;  // -1000: on no line
    };
    const Case cases[] = {{0.0f, -1}, {-0.0f, -1}, {1.0f, 0}, {0.5f, 0}, {100.0f, 99}, {99.5f, 99},
                          {-99.5f, -100}, {-99.0f, -100}, {-100.0f, -1000}, {100.01f, -1000},
                          {-150.0f, -1000}, {42.0f, 41}};
    for (const Case& c : cases) {
        for (int i = 0; i < kParticles; ++i) gas.Vy[i] = c.vy;
        count_histogram(gas);
        for (int j = 0; j < kBins; ++j) {
            ASSERT_EQ(gas.histo[j], j - 100 == c.label ? kParticles : 0) << "Vy " << c.vy << " line " << j - 100;
        }
    }
}

TEST_F(DataFilesTest, HistogramFileHas200LinesOfLabelAndCount) {
    for (int i = 0; i < kParticles; ++i) gas.Vy[i] = (i % 2 == 0) ? -0.5f : 49.5f;
    histograma(gas, files, 0);
    histograma(gas, files, -5);
    const std::string text = read_file("VEL_0.DAT");
    EXPECT_EQ(text, read_file("VEL_-5.DAT"));
    std::string expected;
    for (int j = 0; j < kBins; ++j) {
        const int label = j - 100;
        const int count = (label == -1 || label == 49) ? 500 : 0;
        expected += std::to_string(label) + " ; " + std::to_string(count) + "\r\n";
    }
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(files.failed);
}

TEST_F(DataFilesTest, AnUnwritableHistogramIsNamedAndTheGasUntouched) {
    std::filesystem::create_directory("VEL_3.DAT");
    const auto before = testing::hash_state(gas);
    histograma(gas, files, 3);
    EXPECT_TRUE(files.failed);
    EXPECT_NE(said().find("VEL_3.DAT"), std::string::npos);
    gas.velo = 0;
    for (auto& c : gas.histo) c = 0;
    EXPECT_EQ(testing::hash_state(gas), before);
}

// What shows the run learns which histogram was written last and which
// file cannot be written: a histogram that fails stays named until a later
// one is written whole; pressao.dat and pvt.dat, once failed, stay failed.
TEST_F(DataFilesTest, TheLastHistogramAndTheFailingFilesAreNamed) {
    EXPECT_TRUE(failing_files(files).empty());
    histograma(gas, files, 0);
    EXPECT_EQ(files.last_histogram, "VEL_0.DAT");
    std::filesystem::create_directory("VEL_1.DAT");
    std::filesystem::create_directory("VEL_2.DAT");
    histograma(gas, files, 1);
    histograma(gas, files, 2);
    EXPECT_EQ(files.last_histogram, "VEL_0.DAT");
    EXPECT_EQ(failing_files(files), (std::vector<std::string>{"VEL_2.DAT"}));
    histograma(gas, files, 3);
    EXPECT_EQ(files.last_histogram, "VEL_3.DAT");
    EXPECT_TRUE(failing_files(files).empty());

    std::filesystem::create_directory("pvt.dat");
    open_data_files(files);
    write_records(gas, files);
    std::filesystem::create_directory("VEL_4.DAT");
    histograma(gas, files, 4);
    EXPECT_EQ(failing_files(files), (std::vector<std::string>{"pvt.dat", "VEL_4.DAT"}));
    close_data_files(files);
    EXPECT_EQ(failing_files(files), (std::vector<std::string>{"pvt.dat", "VEL_4.DAT"}));
}

}  // namespace
}  // namespace particulas
