// The default music: writes the three composed modules and reports their timing.
#include "content/music/music.h"

#include <fstream>
#include <iomanip>
#include <stdexcept>

#include "content/music/s3m_writer.h"
#include "content/music/song.h"
#include "content/music/timing.h"

namespace content {
namespace music {

// Composes the three songs afresh on every call, in the order seele, just, fasttree; the writer
// and the report below both go through it, so they work on the same modules.
std::vector<Song> ComposeAllSongs() {
    return {ComposeSeele(), ComposeJust(), ComposeFasttree()};
}

} // namespace music

// Each song becomes one binary S3M file named by its fileName. The stream check after the write
// also catches a file that could not be opened. The first failure throws and leaves the files
// already written in place.
void WriteMusic(const std::filesystem::path& dir) {
    for (const music::Song& song : music::ComposeAllSongs()) {
        const std::vector<uint8_t> bytes = music::WriteS3m(song.module);
        std::ofstream file(dir / song.fileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + (dir / song.fileName).string());
    }
}

void PrintMusicReport(std::ostream& out) {
    // Two decimals by default; the row time and frame fields switch precision and set it back to
    // two afterwards.
    out << std::fixed << std::setprecision(2);
    for (const music::Song& song : music::ComposeAllSongs()) {
        const music::Module& m = song.module;
        // Seconds taken by the first row of the last order position: the samples from its row 0 to
        // its row 1, divided by the mix rate. It therefore reflects the speed and tempo in force
        // at the end.
        const double row =
            static_cast<double>(
                music::RowStartSamples(m, static_cast<int>(m.orders.size()) - 1, 1) -
                music::RowStartSamples(m, static_cast<int>(m.orders.size()) - 1, 0)) /
            music::kMixRate;
        out << song.fileName << ": " << m.orders.size() << " orders, " << m.patterns.size()
            << " patterns, " << m.samples.size() << " samples, " << music::ModuleSeconds(m)
            << " s to the end of the order list (" << std::setprecision(4) << row
            << " s a row at the end)" << std::setprecision(2) << '\n';
        for (const music::SceneMark& mark : song.marks) {
            // Display frames of 1/70 s from the music's start (630 samples each).
            const double frames =
                static_cast<double>(music::RowStartSamples(m, mark.position, mark.row)) /
                (music::kMixRate / 70.0);
            out << "  position " << std::setw(2) << mark.position << " row " << std::setw(2)
                << mark.row << " at " << std::setw(7)
                << music::RowStartSeconds(m, mark.position, mark.row) << " s (frame "
                << std::setprecision(1) << std::setw(7) << frames << std::setprecision(2) << ")  "
                << mark.what << '\n';
        }
    }
}

} // namespace content
