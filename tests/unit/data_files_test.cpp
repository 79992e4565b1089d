/*
 * Checks what a run writes to its folder: the text records of pressao.dat and pvt.dat, and the
 * numbered VEL files that hold a histogram of Vy. The tests set values in a gas, have it turned
 * into lines and written, then read the files back and compare whole texts. Failures are provoked
 * through the file system itself, with directories, links and removed files, and must end up in
 * FileFaults and in the caught messages. The data files have to be opened before records are
 * written; a histogram needs no such opening.
 */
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

// The records of the gas as it stands, as a measurement writes them.
void write_records_of(const Gas& gas, DataFiles& files, FileFaults& faults) {
    // The lines are built from the gas first and then handed over; files.lines carries them from
    // one call to the other.
    build_records(gas, files.lines);
    write_records(files, faults, files.lines);
}

// File names in the tests are relative, so they mean files in the scratch folder of the base
// fixture. Messages go to a capture of the test's own, which said() reads back.
class DataFilesTest : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        testing::quiet_gas(gas);
        faults.messages = messages.file();
    }
    std::string said() const { return messages.said(); }
    void records() { write_records_of(gas, files, faults); }
    // What H does: the count into the gas, then its file.
    void histograma(std::int16_t index) {
        // The file is made from the counts kept in the gas, so without this step it would show
        // those of an earlier call.
        count_histogram(gas);
        write_histogram(histograms, files.lines, faults, index, histogram_counts(gas));
    }
    // One gas serves all the tests of the fixture. What a test leaves in it lasts until the next
    // SetUp() passes it to quiet_gas().
    static inline Gas gas;
    DataFiles files;
    HistogramFiles histograms;
    FileFaults faults;
    testing::CaughtMessages messages;
};

TEST_F(DataFilesTest, RecordsAreTextLinesEndingInCrLf) {
    std::filesystem::create_directory("sub");
    {
        std::FILE* old = std::fopen("pressao.dat", "wb");
        std::fputs("an earlier run\n", old);
        std::fclose(old);
    }
    open_data_files(files, faults);
    EXPECT_EQ(read_file("pressao.dat"), "") << "an existing file is emptied";
    gas.k = 1;
    gas.Pre_x = 12.5f;
    gas.Pre_y = 0.0305432f;
    // Pressures are written with six significant digits, so 1234567 becomes 1.23457e+06, while
    // 100000 below just fits and stays as it is. PVT gets eight: 999.98765432 becomes 999.98765.
    gas.Pre_z = 1234567;
    gas.PVT = 999.98765432;
    records();
    gas.k = 1000;  // written in full, not as 1e+03
    gas.Pre_x = -0.5f;
    gas.Pre_y = 0;
    gas.Pre_z = 100000;
    gas.PVT = 0;
    records();
    // Records are on disk as soon as they are made.
    EXPECT_EQ(read_file("pvt.dat"), "999.98765\r\n0\r\n");
    close_data_files(files, faults);
    EXPECT_EQ(read_file("pressao.dat"),
              "1 ; 12.5 ; 0.0305432 ; 1.23457e+06\r\n"
              "1000 ; -0.5 ; 0 ; 100000\r\n");
    EXPECT_FALSE(faults.failed);
    EXPECT_EQ(said(), "");
}

TEST_F(DataFilesTest, AFileThatCannotBeWrittenIsNamedOnceAndTheOtherGoesOn) {
    // A directory under the file's name makes opening it for writing fail whatever the user's
    // rights, which a permission bit would not do for root.
    std::filesystem::create_directory("pressao.dat");
    open_data_files(files, faults);
    for (int n = 0; n < 3; ++n) records();
    close_data_files(files, faults);
    EXPECT_TRUE(faults.failed);
    const std::string message = said();
    EXPECT_NE(message.find("pressao.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
    // The first line break is also the last character, so three failed records have left a single
    // message.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(read_file("pvt.dat"), "0\r\n0\r\n0\r\n");
}

TEST_F(DataFilesTest, AFullDiskIsNoticedAtTheRecordThatMeetsIt) {
    // Linux lets /dev/full be opened but fails writes to it with ENOSPC. The error therefore comes
    // from the record and not from the opening.
    std::filesystem::create_symlink("/dev/full", "pvt.dat");
    open_data_files(files, faults);
    records();
    // Checked before the files are closed: a record left waiting in a buffer would not have failed
    // yet.
    EXPECT_TRUE(faults.failed);
    EXPECT_NE(said().find("pvt.dat: No space left on device"), std::string::npos);
    records();
    close_data_files(files, faults);
    // The search starts at the end of the first message, so it finds only a second mention.
    EXPECT_EQ(said().find("pvt.dat", said().find('\n')), std::string::npos) << "named once";
    EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
}

// pressao.dat is locked before anything is emptied: a second opening in the
// folder finds it held, and leaves both files as they are.
TEST_F(DataFilesTest, ASecondRunInTheFolderTouchesNothing) {
    ASSERT_TRUE(open_data_files(files, faults));
    records();
    DataFiles second;
    FileFaults second_faults;
    // Both runs write to the same capture, so the empty said() below also shows that the refused
    // opening prints nothing itself.
    second_faults.messages = messages.file();
    EXPECT_FALSE(open_data_files(second, second_faults));
    EXPECT_FALSE(second.arquivo.is_open());
    EXPECT_FALSE(second.arqPVT.is_open());
    // The first run must still be able to write after the refusal; its second line is expected in
    // both files.
    records();
    close_data_files(files, faults);
    EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
    EXPECT_EQ(read_file("pvt.dat"), "0\r\n0\r\n");
    EXPECT_EQ(said(), "");
    // Closed, the folder is held until the run's last file is closed too.
    EXPECT_FALSE(open_data_files(second, second_faults));
    release_folder(files);
    EXPECT_TRUE(open_data_files(second, second_faults));
    close_data_files(second, second_faults);
}

TEST_F(DataFilesTest, AFileRemovedOrReplacedUnderTheRunIsNamedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and work on file
        // names alone.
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
             // The rename gives the name to another file, while the run's open handle still refers
             // to the old one.
             std::filesystem::rename("other", "pvt.dat");
         },
         "particulas: cannot write pvt.dat: it was replaced while the run was writing it; the run goes on without it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has files, faults and messages of its own; otherwise the failure of the first
        // would silence the message expected of the second.
        DataFiles run;
        FileFaults run_faults;
        testing::CaughtMessages caught;
        run_faults.messages = caught.file();
        ASSERT_TRUE(open_data_files(run, run_faults));
        write_records_of(gas, run, run_faults);
        c.make();
        write_records_of(gas, run, run_faults);
        // The change may be noticed at either record or only at the closing, depending on the
        // clock; the expected message is the same, and comes once.
        write_records_of(gas, run, run_faults);
        close_data_files(run, run_faults);
        EXPECT_TRUE(run_faults.failed);
        EXPECT_EQ(caught.said(), c.message);
        EXPECT_EQ(read_file("pressao.dat"), "0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n0 ; 0 ; 0 ; 0\r\n");
        if (std::string(c.what) == "replaced") {
            // The run must not write into the file that took its name.
            EXPECT_EQ(read_file("pvt.dat"), "someone else's\n");
        }
    }
}

// The per-record check looks at most once a tick of the coarse clock, so
// a file removed under the run is named by the first record a tick later,
// while the run goes on, not only when it closes.
TEST_F(DataFilesTest, AFileRemovedIsNoticedWhileTheRunGoesOn) {
    ASSERT_TRUE(open_data_files(files, faults));
    records();
    std::filesystem::remove("pvt.dat");
    usleep(30000);  // longer than the coarsest tick (10 ms)
    records();
    EXPECT_TRUE(faults.failed);
    EXPECT_NE(said().find("pvt.dat: it was removed"), std::string::npos) << said();
    close_data_files(files, faults);
}

// A histogram is written over what an earlier file of its name held, and
// ends where its own text ends, whatever was there: longer, shorter, empty.
TEST_F(DataFilesTest, AHistogramOverAnEarlierFileIsItsOwnText) {
    for (int i = 0; i < kParticles; ++i) gas.Vy[i] = (i % 2 == 0) ? -0.5f : 49.5f;
    histograma(0);
    // The text holds neither name nor index, so this file, written where none was, is the model
    // for VEL_1.DAT.
    const std::string own = read_file("VEL_0.DAT");
    for (const std::string& earlier : {std::string(own.size() * 3, 'x'), std::string("short\n"), std::string()}) {
        SCOPED_TRACE(earlier.size());
        {
            std::FILE* old = std::fopen("VEL_1.DAT", "wb");
            std::fwrite(earlier.data(), 1, earlier.size(), old);
            std::fclose(old);
        }
        histograma(1);
        EXPECT_EQ(read_file("VEL_1.DAT"), own);
    }
    EXPECT_FALSE(faults.failed);
}

TEST(DataFileNames, AreTheNamesTheRunWrites) {
    for (const char* name : {"pressao.dat", "pvt.dat", "VEL_0.DAT", "VEL_7.DAT", "VEL_32767.DAT", "VEL_-1.DAT",
                             "VEL_-32768.DAT", "earlier-histograms.txt"}) {
        EXPECT_TRUE(is_data_file_name(name)) << name;
    }
    // The index must be spelled as the run itself would write a 16-bit number: no leading zero, no
    // plus sign, no minus zero, nothing from 32768 up or below -32768. Upper and lower case count
    // as different.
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
            // The same gas is counted again for each case, so this also fails if a count adds to
            // the one before. For the label -1000 no line matches and each must be 0.
            ASSERT_EQ(gas.histo[j], j - 100 == c.label ? kParticles : 0) << "Vy " << c.vy << " line " << j - 100;
        }
    }
}

TEST_F(DataFilesTest, HistogramFileHas200LinesOfLabelAndCount) {
    for (int i = 0; i < kParticles; ++i) gas.Vy[i] = (i % 2 == 0) ? -0.5f : 49.5f;
    histograma(0);
    histograma(-5);
    const std::string text = read_file("VEL_0.DAT");
    EXPECT_EQ(text, read_file("VEL_-5.DAT"));
    std::string expected;
    for (int j = 0; j < kBins; ++j) {
        const int label = j - 100;
        const int count = (label == -1 || label == 49) ? 500 : 0;
        expected += std::to_string(label) + " ; " + std::to_string(count) + "\r\n";
    }
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(faults.failed);
}

TEST_F(DataFilesTest, AnUnwritableHistogramIsNamedAndTheGasUntouched) {
    std::filesystem::create_directory("VEL_3.DAT");
    const auto before = testing::hash_state(gas);
    histograma(3);
    EXPECT_TRUE(faults.failed);
    EXPECT_NE(said().find("VEL_3.DAT"), std::string::npos);
    // Counting puts its results into the gas, so these fields are cleared before the hashes are
    // compared; the rest of the state must be unchanged.
    gas.velo = 0;
    for (auto& c : gas.histo) c = 0;
    EXPECT_EQ(testing::hash_state(gas), before);
}

// What shows the run learns which histogram was written last and which
// cannot be written: a histogram that fails stays named until a later one
// is written whole; pvt.dat, once failed, stays failed.
TEST_F(DataFilesTest, TheLastHistogramAndTheFailingOneAreKept) {
    EXPECT_EQ(histograms.last, "");
    EXPECT_EQ(histograms.failing, "");
    histograma(0);
    EXPECT_EQ(histograms.last, "VEL_0.DAT");
    std::filesystem::create_directory("VEL_1.DAT");
    std::filesystem::create_directory("VEL_2.DAT");
    histograma(1);
    histograma(2);
    EXPECT_EQ(histograms.last, "VEL_0.DAT");
    // Of two failures in a row the later is named, while the last good file stays VEL_0.DAT.
    EXPECT_EQ(histograms.failing, "VEL_2.DAT");
    histograma(3);
    EXPECT_EQ(histograms.last, "VEL_3.DAT");
    EXPECT_EQ(histograms.failing, "");
    // Only VEL_0.DAT and VEL_3.DAT count; the two failed attempts do not.
    EXPECT_EQ(histograms.written, 2);

    std::filesystem::create_directory("pvt.dat");
    open_data_files(files, faults);
    records();
    close_data_files(files, faults);
    EXPECT_FALSE(files.arquivo.failed());
    EXPECT_TRUE(files.arqPVT.failed());
    // The failed histograms have already marked faults as a whole, so the two data files are asked
    // about one by one.
    EXPECT_TRUE(reported(faults, RunFile::pvt));
    EXPECT_FALSE(reported(faults, RunFile::pressure));
}

}  // namespace
}  // namespace particulas
