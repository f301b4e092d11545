// The README's strip of show pictures is what the show draws today: the script that made it,
// run again, writes the same pictures, and the files in docs/pictures are those it listed.
#include <gtest/gtest.h>

#include "support/show_runner.h"
#include "support/timeline_reader.h"

TEST(ReadmePictures, AreWhatTheScriptMakesToday) {
    const std::string source = TROX_SOURCE_DIR;
    const auto dir = FreshFolder("readme-pictures");
    const ShowRun made = RunShellCommand(
        "bash " + Quote(source + "/scripts/readme-pictures.sh") + " " + Quote(TROX_SHOW_TOOL) +
        " " + Quote(DefaultShowData().string()) + " " + Quote(dir.string()));
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const auto listed = ReadFile(std::filesystem::path(source) / "docs/pictures/SHA256SUMS");
    EXPECT_EQ(ReadFile(dir / "SHA256SUMS"), listed)
        << "the show draws other pictures now: run bash scripts/readme-pictures.sh";
    const ShowRun checked = RunShellCommand("cd " + Quote(source + "/docs/pictures") +
                                            " && sha256sum -c --quiet SHA256SUMS");
    EXPECT_EQ(checked.ExitCode, 0) << "a picture was changed by hand:\n" << checked.Output;
}
