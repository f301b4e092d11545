// The composed modules: both players agree on them, they do not clip, and their timing
// fits the scenes; plus the notation, synthesis and S3M writer underneath.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "content/music/music.h"
#include "content/music/notation.h"
#include "content/music/s3m_writer.h"
#include "content/music/song.h"
#include "content/music/songs/arrangement.h"
#include "content/music/synth.h"
#include "content/music/timing.h"

namespace music = content::music;

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = 630; // one 70 Hz display frame

struct Built {
    music::Song song;
    std::vector<uint8_t> bytes;
};

const std::vector<Built>& Modules() {
    static const std::vector<Built> built = [] {
        std::vector<Built> out;
        for (music::Song& song : music::ComposeAllSongs()) {
            std::vector<uint8_t> bytes = music::WriteS3m(song.module);
            out.push_back({std::move(song), std::move(bytes)});
        }
        return out;
    }();
    return built;
}

const Built& Module(const std::string& name) {
    for (const Built& b : Modules())
        if (b.song.fileName == name) return b;
    throw std::runtime_error("no module " + name);
}

// Where a player stands at one display frame.
struct Place {
    int order;
    int row;
    bool operator==(const Place&) const = default;
};

// The sound of one tick: where it played and its energy on each side.
struct TickSound {
    int order;
    long long start; // first sample
    long long length;
    double left, right; // sums of squares
};

// One pass of a module through libxmp, tick by tick, on the sample clock, and two seconds on
// past the end of its order list (the loop back to the start).
struct XmpRun {
    std::vector<Place> atFrame;                           // place at sample frame x 630
    std::map<std::pair<int, int>, long long> firstSample; // (order, row) -> first sample
    std::vector<TickSound> ticks;
    int peak = 0;
    long long fullScale = 0; // samples at +-32767 or beyond
    long long samples = 0;
    std::array<int, 32> offCentre{};    // per channel: the farthest from the centre while sounding
    std::map<int, int> sampleOffCentre; // per sample (0-based): the same
    int wrapSpeed = 0, wrapTempo = 0;   // speed and tempo of the first tick after the loop
};

XmpRun RunXmp(const std::vector<uint8_t>& bytes, long long untilSample) {
    XmpRun run;
    xmp_context ctx = xmp_create_context();
    EXPECT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
    EXPECT_EQ(xmp_start_player(ctx, kRate, 0), 0);
    long long clock = 0;
    long long nextFrame = 0;
    xmp_frame_info info{};
    while (clock < untilSample) {
        xmp_play_frame(ctx);
        xmp_get_frame_info(ctx, &info);
        const long long length = info.buffer_size / 4;
        run.firstSample.emplace(std::make_pair(info.pos, info.row), clock);
        // A frame shows the tick that made its last sample (both players report it so).
        while (nextFrame - 1 < clock + length) {
            run.atFrame.push_back({info.pos, info.row});
            nextFrame += kFrameSamples;
        }
        if (info.loop_count > 0 && run.wrapTempo == 0) {
            run.wrapSpeed = info.speed;
            run.wrapTempo = info.bpm;
        }
        for (int c = 0; c < info.virt_channels && c < 32; ++c) {
            const xmp_channel_info& ch = info.channel_info[c];
            if (ch.volume > 0) {
                run.offCentre[static_cast<size_t>(c)] =
                    std::max(run.offCentre[static_cast<size_t>(c)], std::abs(ch.pan - 128));
                int& bySample = run.sampleOffCentre[ch.sample];
                bySample = std::max(bySample, std::abs(ch.pan - 128));
            }
        }
        const auto* pcm = static_cast<const int16_t*>(info.buffer);
        TickSound tick{info.pos, clock, length, 0, 0};
        for (long long i = 0; i < length * 2; ++i) {
            const int v = std::abs(static_cast<int>(pcm[i]));
            run.peak = std::max(run.peak, v);
            if (v >= 32767) ++run.fullScale;
            (i % 2 ? tick.right : tick.left) += static_cast<double>(v) * v;
        }
        run.ticks.push_back(tick);
        clock += length;
    }
    run.samples = clock;
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return run;
}

struct OpenmptRun {
    std::vector<Place> atFrame;
    int peak = 0;
    long long fullScale = 0;
    double left = 0, right = 0;
};

OpenmptRun RunOpenmpt(const std::vector<uint8_t>& bytes, size_t frames) {
    OpenmptRun run;
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, &error, nullptr, nullptr);
    EXPECT_NE(mod, nullptr);
    if (mod == nullptr) return run;
    openmpt_module_set_repeat_count(mod, -1);
    std::vector<int16_t> pcm(kFrameSamples * 2);
    for (size_t f = 0; f < frames; ++f) {
        run.atFrame.push_back(
            {openmpt_module_get_current_order(mod), openmpt_module_get_current_row(mod)});
        const size_t got =
            openmpt_module_read_interleaved_stereo(mod, kRate, kFrameSamples, pcm.data());
        EXPECT_EQ(got, static_cast<size_t>(kFrameSamples));
        for (size_t i = 0; i < pcm.size(); ++i) {
            const int v = std::abs(static_cast<int>(pcm[i]));
            run.peak = std::max(run.peak, v);
            if (v >= 32767) ++run.fullScale;
            (i % 2 ? run.right : run.left) += static_cast<double>(v) * v;
        }
    }
    openmpt_module_destroy(mod);
    return run;
}

// Each module played once through both players (shared by the tests below).
struct Passes {
    XmpRun xmp;
    OpenmptRun mpt;
};

const Passes& Pass(const Built& b) {
    static std::map<std::string, Passes> passes;
    auto found = passes.find(b.song.fileName);
    if (found == passes.end()) {
        const music::Module& m = b.song.module;
        const long long end = music::RowStartSamples(m, static_cast<int>(m.orders.size()));
        Passes p;
        p.xmp = RunXmp(b.bytes, end + 2 * kRate);
        p.mpt = RunOpenmpt(b.bytes, p.xmp.atFrame.size());
        found = passes.emplace(b.song.fileName, std::move(p)).first;
    }
    return found->second;
}

double Decibels(double ratio) {
    return 10 * std::log10(std::max(ratio, 1e-30));
}

// Mean level in dB of full scale of what libxmp played in the order positions [from, to].
double PositionsLevel(const XmpRun& run, int from, int to) {
    double energy = 0;
    long long samples = 0;
    for (const TickSound& t : run.ticks) {
        if (t.order < from || t.order > to || t.start >= run.samples - 2 * kRate) continue;
        energy += t.left + t.right;
        samples += 2 * t.length;
    }
    return Decibels(energy / std::max(1LL, samples) / (32768.0 * 32768.0));
}

} // namespace

// Both players step every module through the same orders and rows at every display frame,
// through the whole order list and on past its end (the loop); neither clips, and the loudest
// moments sit just below full scale; and libxmp's clock puts every row where the timing table
// says.
TEST(MusicModules, BothPlayersAgreeAndNothingClips) {
    for (const Built& b : Modules()) {
        SCOPED_TRACE(b.song.fileName);
        const music::Module& m = b.song.module;
        const XmpRun& xmp = Pass(b).xmp;
        const OpenmptRun& mpt = Pass(b).mpt;
        ASSERT_EQ(mpt.atFrame.size(), xmp.atFrame.size());
        int mismatches = 0;
        for (size_t f = 0; f < xmp.atFrame.size() && mismatches < 5; ++f) {
            if (!(xmp.atFrame[f] == mpt.atFrame[f])) {
                ++mismatches;
                ADD_FAILURE() << "frame " << f << ": libxmp " << xmp.atFrame[f].order << "/"
                              << xmp.atFrame[f].row << ", libopenmpt " << mpt.atFrame[f].order
                              << "/" << mpt.atFrame[f].row;
            }
        }
        // The wrap at the end lands on position 0 in both.
        EXPECT_EQ(xmp.atFrame.back().order, 0) << xmp.atFrame.back().row;
        EXPECT_EQ(mpt.atFrame.back().order, 0) << mpt.atFrame.back().row;

        EXPECT_EQ(xmp.fullScale, 0) << "libxmp peak " << xmp.peak;
        EXPECT_EQ(mpt.fullScale, 0) << "libopenmpt peak " << mpt.peak;
        EXPECT_GT(xmp.peak, 20000) << "the loudest moment is more than 4 dB below full scale";
        std::cout << b.song.fileName << " peaks: libxmp " << xmp.peak << ", libopenmpt " << mpt.peak
                  << "\n";

        for (int pos = 0; pos < static_cast<int>(m.orders.size()); ++pos) {
            for (int row : {0, 17, 51}) {
                const auto found = xmp.firstSample.find({pos, row});
                ASSERT_NE(found, xmp.firstSample.end()) << pos << "/" << row;
                EXPECT_EQ(found->second, music::RowStartSamples(m, pos, row)) << pos << "/" << row;
            }
        }
    }
}

// Kick, snare, bass and lead sound from the middle, and so does the deep impact, though it
// shares a channel placed to the left; the whole mix is balanced within half a decibel in both
// players.
TEST(MusicModules, CentredMix) {
    for (const Built& b : Modules()) {
        SCOPED_TRACE(b.song.fileName);
        const Passes& p = Pass(b);
        for (int channel : {music::kKickCh, music::kSnareCh, music::kBassCh, music::kLeadCh})
            EXPECT_EQ(p.xmp.offCentre[static_cast<size_t>(channel)], 0) << "channel " << channel;
        const std::vector<music::Sample>& samples = b.song.module.samples;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].name != "boom") continue;
            const auto found = p.xmp.sampleOffCentre.find(static_cast<int>(i));
            ASSERT_NE(found, p.xmp.sampleOffCentre.end()) << "the impact sounds";
            EXPECT_EQ(found->second, 0) << "the impact";
        }
        EXPECT_GT(p.xmp.offCentre[music::kPercCh], 0) << "its channel's other sounds stay aside";
        double left = 0, right = 0;
        for (const TickSound& t : p.xmp.ticks) {
            left += t.left;
            right += t.right;
        }
        std::cout << b.song.fileName << " left minus right: libxmp " << Decibels(left / right)
                  << " dB, libopenmpt " << Decibels(p.mpt.left / p.mpt.right) << " dB\n";
        EXPECT_LE(std::abs(Decibels(left / right)), 0.5) << "libxmp";
        EXPECT_LE(std::abs(Decibels(p.mpt.left / p.mpt.right)), 0.5) << "libopenmpt";
    }
}

// Breakdowns drop clearly below the sections around them.
TEST(MusicModules, BreakdownsDrop) {
    struct Case {
        const char* module;
        int from, to;             // the breakdown's positions
        int aroundFrom, aroundTo; // the section it breaks from
    };
    for (const Case& c : {Case{"seele.s3m", 10, 11, 6, 9}, Case{"just.s3m", 29, 32, 19, 28},
                          Case{"just.s3m", 48, 48, 45, 47}, Case{"fasttree.s3m", 10, 11, 6, 9}}) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.from));
        const XmpRun& run = Pass(Module(c.module)).xmp;
        const double drop =
            PositionsLevel(run, c.aroundFrom, c.aroundTo) - PositionsLevel(run, c.from, c.to);
        std::cout << c.module << " positions " << c.from << "-" << c.to << " drop " << drop
                  << " dB\n";
        EXPECT_GE(drop, 5.0);
    }
}

namespace {

// A cell read back from the written file's packed pattern data.
struct FileCell {
    int note = 0xFF, instrument = 0, volume = -1, command = 0, info = 0;
};
using FilePattern = std::vector<std::vector<FileCell>>; // [row][channel]

uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Reads order list and patterns back from S3M bytes, independently of the writer's records.
void ReadS3m(const std::vector<uint8_t>& b, std::vector<int>& orders,
             std::vector<FilePattern>& patterns) {
    const int orderCount = Read16(b, 0x20), sampleCount = Read16(b, 0x22),
              patternCount = Read16(b, 0x24);
    for (int i = 0; i < orderCount; ++i)
        orders.push_back(b.at(0x60 + static_cast<size_t>(i)));
    const size_t table =
        0x60 + static_cast<size_t>(orderCount) + 2 * static_cast<size_t>(sampleCount);
    for (int p = 0; p < patternCount; ++p) {
        size_t at = static_cast<size_t>(Read16(b, table + 2 * static_cast<size_t>(p))) * 16;
        const size_t end = at + Read16(b, at);
        at += 2;
        FilePattern pattern(64, std::vector<FileCell>(32));
        for (int row = 0; row < 64; ++row) {
            for (;;) {
                ASSERT_LT(at, end);
                const uint8_t mask = b.at(at++);
                if (mask == 0) break;
                FileCell& c = pattern[static_cast<size_t>(row)][mask & 31];
                if (mask & 0x20) {
                    c.note = b.at(at++);
                    c.instrument = b.at(at++);
                }
                if (mask & 0x40) c.volume = b.at(at++);
                if (mask & 0x80) {
                    c.command = b.at(at++);
                    c.info = b.at(at++);
                }
            }
        }
        EXPECT_EQ(at, end);
        patterns.push_back(std::move(pattern));
    }
}

double RowSeconds(const music::Module& m, int pos, int row) {
    const long long a = music::RowStartSamples(m, pos, row);
    const long long b =
        row == 63 ? music::RowStartSamples(m, pos + 1, 0) : music::RowStartSamples(m, pos, row + 1);
    return static_cast<double>(b - a) / kRate;
}

double Frames(long long samples) {
    return static_cast<double>(samples) / kFrameSamples;
}

} // namespace

// Plain 64-row patterns everywhere: no breaks, jumps or order markers in any module.
TEST(MusicModules, PlainOrderListsAndPatterns) {
    for (const Built& b : Modules()) {
        SCOPED_TRACE(b.song.fileName);
        std::vector<int> orders;
        std::vector<FilePattern> patterns;
        ReadS3m(b.bytes, orders, patterns);
        const size_t real = b.song.module.orders.size();
        ASSERT_GE(orders.size(), real);
        for (size_t i = 0; i < orders.size(); ++i) {
            if (i < real) {
                EXPECT_LT(orders[i], static_cast<int>(patterns.size())) << "order " << i;
            } else {
                EXPECT_EQ(orders[i], 0xFF); // only the padding to an even count
            }
        }
        for (const FilePattern& p : patterns)
            for (const auto& row : p)
                for (const FileCell& c : row) {
                    EXPECT_NE(c.command, 2) << "position jump";
                    EXPECT_NE(c.command, 3) << "pattern break";
                    EXPECT_FALSE(c.command == 19 && (c.info >> 4) == 0xB) << "pattern loop";
                    EXPECT_FALSE(c.command == 19 && (c.info >> 4) == 0xE) << "pattern delay";
                }
    }
}

// The title scroll ends (position 3 past row 62, or any later position) between display
// frames 1200 and 1250 after the music starts, found by stepping the module on the show's
// frame clock; rows last 0.07-0.08 s from position 4 on; the doe and the mask have their time.
TEST(MusicModules, OpeningTiming) {
    const Built& b = Module("seele.s3m");
    const music::Module& m = b.song.module;
    ASSERT_GE(m.orders.size(), 23u);
    const std::vector<Place>& frames = Pass(b).xmp.atFrame;
    size_t titleEnd = 0;
    while (titleEnd < frames.size() && frames[titleEnd].order < 4 &&
           !(frames[titleEnd].order == 3 && frames[titleEnd].row > 62))
        ++titleEnd;
    std::cout << "the title scroll ends at frame " << titleEnd << "\n";
    EXPECT_GE(titleEnd, 1200u);
    EXPECT_LE(titleEnd, 1250u);
    for (int pos = 4; pos <= 22; ++pos)
        for (int row = 0; row < (pos == 22 ? 34 : 64); ++row) {
            const double s = RowSeconds(m, pos, row);
            ASSERT_TRUE(s >= 0.07 && s <= 0.08) << pos << "/" << row << ": " << s;
        }
    // The doe starts sinking 980 frames into its scene (from position 6) at one pixel a frame
    // and needs about 232 pixels to clear the screen: gone shortly before position 9 row 51.
    const double doeFrames =
        Frames(music::RowStartSamples(m, 9, 51) - music::RowStartSamples(m, 6, 0));
    EXPECT_GE(doeFrames, 980 + 232);
    EXPECT_LE(doeFrames, 980 + 232 + 105); // within 1.5 s
    // The mask rises a row a frame through position 18: from y 120 it needs ~160 rows to leave.
    EXPECT_GE(Frames(music::RowStartSamples(m, 19, 0) - music::RowStartSamples(m, 18, 0)), 160);
    const double end = music::RowStartSeconds(m, 22, 33);
    EXPECT_GE(end, 100);
    EXPECT_LE(end, 130);
}

TEST(MusicModules, MainTiming) {
    const music::Module& m = Module("just.s3m").song.module;
    ASSERT_GE(m.orders.size(), 66u);
    for (int pos = 0; pos < static_cast<int>(m.orders.size()); ++pos)
        for (int row = 0; row < 64; ++row) {
            const double s = RowSeconds(m, pos, row);
            ASSERT_TRUE(s >= 0.07 && s <= 0.08) << pos << "/" << row << ": " << s;
        }
    const double end = music::RowStartSeconds(m, 65, 33);
    EXPECT_GE(end, 5 * 60);
    EXPECT_LE(end, 6 * 60);
}

// The closing part lasts 101.1 s by the frame clock: the last chord starts between 94 and
// 98 s, sounds, and has rung out by 101 s; the order list ends after the part, and the loop
// back to the start restores the starting speed and tempo.
TEST(MusicModules, ClosingTiming) {
    const Built& b = Module("fasttree.s3m");
    const music::Module& m = b.song.module;
    int chordPos = -1, chordRow = -1; // the last row on which the pads start notes
    for (int pos = 0; pos < static_cast<int>(m.orders.size()); ++pos) {
        const music::Pattern& p = m.patterns.at(m.orders[static_cast<size_t>(pos)]);
        for (int row = 0; row < music::kRowsPerPattern; ++row)
            for (int ch : {music::kPadACh, music::kPadBCh, music::kPadCCh})
                if (p.rows[static_cast<size_t>(row)][static_cast<size_t>(ch)].note < 0xFE) {
                    chordPos = pos;
                    chordRow = row;
                }
    }
    const double chord = music::RowStartSeconds(m, chordPos, chordRow);
    std::cout << "the last chord starts at " << chord << " s\n";
    EXPECT_GE(chord, 94);
    EXPECT_LE(chord, 98);
    const long long end = music::RowStartSamples(m, static_cast<int>(m.orders.size()));
    EXPECT_GE(end, 101.1 * kRate);
    EXPECT_LE(end, 105 * kRate);
    const XmpRun& run = Pass(b).xmp;
    const auto level = [&](double from, double to) {
        double energy = 0;
        long long samples = 0;
        for (const TickSound& t : run.ticks) {
            if (t.start < from * kRate || t.start >= to * kRate) continue;
            energy += t.left + t.right;
            samples += 2 * t.length;
        }
        return Decibels(energy / std::max(1LL, samples) / (32768.0 * 32768.0));
    };
    EXPECT_GT(level(chord, chord + 1), -30) << "the last chord sounds";
    EXPECT_LT(level(101, static_cast<double>(end) / kRate), -60) << "and has rung out by 101 s";
    EXPECT_EQ(run.wrapSpeed, m.initialSpeed);
    EXPECT_EQ(run.wrapTempo, m.initialTempo);
}

// Channel index 2 of the main module pulses two scenes' colours: in every position from 9 to
// 28 it plays one instrument with full-volume hits and quieter ghost notes, every one a
// trigger (no tone portamento, no delay past the row).
TEST(MusicModules, MainAccentChannelHitsAndGhosts) {
    static_assert(music::kSnareCh == 2);
    const Built& b = Module("just.s3m");
    std::vector<int> orders;
    std::vector<FilePattern> patterns;
    ReadS3m(b.bytes, orders, patterns);
    std::set<int> instruments;
    for (int pos = 9; pos <= 28; ++pos) {
        SCOPED_TRACE(pos);
        int hits = 0, ghosts = 0;
        for (const auto& row :
             patterns.at(static_cast<size_t>(orders.at(static_cast<size_t>(pos))))) {
            const FileCell& c = row[2];
            if (c.note >= 0xFE) continue;
            instruments.insert(c.instrument);
            if (c.volume == 64) ++hits;
            if (c.volume > 0 && c.volume <= 32) ++ghosts;
            EXPECT_GE(c.volume, 0) << "every accent note carries its volume";
            EXPECT_NE(c.command, 7) << "a tone portamento is no trigger";
            if (c.command == 19 && (c.info >> 4) == 0xD) {
                EXPECT_LT(c.info & 15, b.song.module.initialSpeed) << "a delay that never plays";
            }
        }
        EXPECT_GE(hits, 4);
        EXPECT_GE(ghosts, 3);
    }
    EXPECT_EQ(instruments.size(), 1u);
}

TEST(MusicModules, ReportGivesLengthsAndSceneTimes) {
    std::ostringstream out;
    content::PrintMusicReport(out);
    const std::string text = out.str();
    for (const char* expected :
         {"seele.s3m: 23 orders", "just.s3m: 66 orders", "fasttree.s3m: 19 orders",
          "position  3 row 63 at   17.52 s (frame  1226.4)",
          "position 65 row 33 at  305.20 s (frame 21364.3)"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST(MusicModules, GenerationIsDeterministic) {
    const std::vector<music::Song> again = music::ComposeAllSongs();
    ASSERT_EQ(again.size(), Modules().size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(music::WriteS3m(again[i].module), Modules()[i].bytes);
}

TEST(MusicNotation, MelodyHoldsRestsAndVolumes) {
    const music::Phrasing phrasing{2, 0x42, 0x06};
    const std::vector<music::Event> e = music::ParseMelody("a4 - - | c5:40 . e5", phrasing);
    // a4 (A 440 Hz) at row 0 with vibrato on its second held step, c5 at 6 with a release
    // slide on row 7, the cut at row 8, e5 at row 10.
    std::vector<std::tuple<int, int, int, int, int>> got;
    for (const auto& x : e)
        got.emplace_back(x.row, x.note, x.volume, x.command, x.info);
    const std::vector<std::tuple<int, int, int, int, int>> want = {
        {0, 69, -1, 0, 0},    {4, -1, -1, 8, 0x42},       {5, -1, -1, 8, 0x42}, {6, 72, 40, 0, 0},
        {7, -1, -1, 4, 0x06}, {8, music::kCut, -1, 0, 0}, {10, 76, -1, 0, 0}};
    EXPECT_EQ(got, want);
}

TEST(MusicNotation, DrumsChordsAndErrors) {
    const auto d = music::ParseDrums("X.x. o.g.", 2);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].row, 0);
    EXPECT_EQ(d[0].volume, 64);
    EXPECT_EQ(d[1].row, 4);
    EXPECT_EQ(d[1].volume, 48);
    EXPECT_EQ(d[2].volume, 32);
    EXPECT_EQ(d[3].row, 12);
    EXPECT_EQ(d[3].volume, 16);

    EXPECT_EQ(music::ParseChord("F#m7").root, 6);
    EXPECT_EQ(music::ParseChord("Bbmaj7").root, 10);
    EXPECT_EQ(music::ParseChord("Am").intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(music::ParseNote("c4"), 60);
    EXPECT_EQ(music::ParseNote("Bb2"), 46);
    EXPECT_EQ(music::S3mNote(60), 0x40);
    EXPECT_EQ(music::S3mNote(69), 0x49);

    EXPECT_THROW(music::ParseChord("Hm"), std::runtime_error);
    EXPECT_THROW(music::ParseChord("Cxyz"), std::runtime_error);
    EXPECT_THROW(music::ParseNote("c"), std::runtime_error);
    EXPECT_THROW(music::ParseMelody("- c4", {}), std::runtime_error);
    EXPECT_THROW(music::ParseDrums("X?", 1), std::runtime_error);
    EXPECT_THROW(music::ParseDrums(std::string(33, 'x'), 2), std::runtime_error); // past row 63
}

// Glides are tone portamento that keeps going through its step and carries no instrument (so
// the sounding sample goes on); "^xy" holds a tracker arpeggio; chops start a loop at slices.
TEST(MusicNotation, GlidesArpeggiosAndChops) {
    const music::Phrasing phrasing{2, 0, 0, 0x05};
    std::vector<std::tuple<int, int, int, int>> got;
    for (const auto& e : music::ParseMelody("a4 - ~c5 - a4^37 - .", phrasing))
        got.emplace_back(e.row, e.note, e.command, e.info);
    const std::vector<std::tuple<int, int, int, int>> want = {
        {0, 69, 0, 0},     {4, 72, 7, 0x05},   {5, -1, 7, 0},      {8, 69, 10, 0x37},
        {9, -1, 10, 0x37}, {10, -1, 10, 0x37}, {11, -1, 10, 0x37}, {12, music::kCut, 0, 0}};
    EXPECT_EQ(got, want);
    music::Pattern p;
    p.channels = 1;
    music::PutTrack(p, 0, 3, music::ParseMelody("a4 ~c5", phrasing));
    EXPECT_EQ(p.rows[0][0].instrument, 3);
    EXPECT_EQ(p.rows[2][0].instrument, 0);

    const auto chop = music::ParseChop("0.2 .f", 2, 13);
    ASSERT_EQ(chop.size(), 3u);
    EXPECT_EQ(chop[0].row, 0);
    EXPECT_EQ(chop[0].command, 0); // no O00: Scream Tracker would repeat the last offset
    EXPECT_EQ(chop[1].row, 4);
    EXPECT_EQ(chop[1].command, music::kCmdOffset);
    EXPECT_EQ(chop[1].info, 26);
    EXPECT_EQ(chop[2].row, 8);
    EXPECT_EQ(chop[2].info, 195);

    EXPECT_THROW(music::ParseMelody("~c5", phrasing), std::runtime_error);
    EXPECT_THROW(music::ParseMelody("c5^3", phrasing), std::runtime_error);
    EXPECT_THROW(music::ParseChop("0x", 2, 13), std::runtime_error);
    EXPECT_THROW(music::ParseChop("f", 2, 20), std::runtime_error); // past offset FF
}

// Pads keep common tones and move the others the least: C to Am keeps C and E.
TEST(MusicNotation, VoicingMovesLittle) {
    const auto voices = music::VoiceChords(music::ParseChordLine("C - Am -"), 2, 3, 55, 74);
    std::vector<int> first, second;
    for (const auto& v : voices) {
        ASSERT_FALSE(v.empty());
        first.push_back(v[0].note);
        second.push_back(v.size() > 1 ? v[1].note : v[0].note);
    }
    std::vector<int> firstPcs, secondPcs;
    for (int n : first)
        firstPcs.push_back(n % 12);
    for (int n : second)
        secondPcs.push_back(n % 12);
    std::sort(firstPcs.begin(), firstPcs.end());
    std::sort(secondPcs.begin(), secondPcs.end());
    EXPECT_EQ(firstPcs, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(secondPcs, (std::vector<int>{0, 4, 9}));
    int moved = 0;
    for (size_t i = 0; i < 3; ++i)
        moved += std::abs(second[i] - first[i]);
    EXPECT_LE(moved, 2); // G moves up to A
}

// Looped tones: the loop lies in the data, starts on an upward zero crossing and joins
// seamlessly (the sample after the loop's end would equal its first sample).
// Also with the envelopes that move inside the sound: a pitch drop at the hit, a resonant
// cutoff and its slow swings through the loop.
TEST(MusicSynth, LoopsAreSeamlessAndStartAtZeroCrossings) {
    music::ToneParams tone;
    tone.osc[0] = {music::Wave::kSaw, 1, 0, 1.0};
    tone.osc[1] = {music::Wave::kSquare, 1, 1.5, 0.6};
    tone.drive = 1.0;
    for (auto [base, rate, moving] : {std::tuple{36, 11025, false},
                                      {60, 16000, false},
                                      {72, 22050, false},
                                      {36, 11025, true},
                                      {60, 12000, true}}) {
        SCOPED_TRACE(std::to_string(base) + (moving ? " moving" : ""));
        tone.baseMidi = base;
        tone.rate = rate;
        tone.pitchDropSemis = moving ? 5 : 0;
        tone.resonance = moving ? 0.8 : 0;
        tone.sweepCycles = moving ? 2 : 0;
        tone.sweepOctaves = moving ? 0.7 : 0;
        const music::Sample s = music::MakeTone("t", tone);
        ASSERT_GT(s.loopEnd, s.loopStart + 100);
        ASSERT_EQ(s.loopEnd, s.data.size());
        EXPECT_LT(s.data[s.loopStart - 1], 0);
        EXPECT_GE(s.data[s.loopStart], 0);
        EXPECT_LE(std::abs(s.data[s.loopEnd - 1] - s.data[s.loopStart - 1]), 8);
    }
}

// Note C-4 plays middle C: the playback rate maps the pitch actually recorded (a whole
// number of cycles in the loop) onto it.
TEST(MusicSynth, PlaybackRateTunesTheNote) {
    music::ToneParams sine;
    sine.osc[0] = {music::Wave::kSine, 1, 0, 1.0};
    sine.loopSec = 0.5;
    for (auto [base, rate] : {std::pair{36, 11025}, {57, 16000}, {72, 22050}}) {
        SCOPED_TRACE(base);
        sine.baseMidi = base;
        sine.rate = rate;
        const music::Sample s = music::MakeTone("sine", sine);
        int cycles = 0;
        for (uint32_t i = s.loopStart; i < s.loopEnd; ++i)
            cycles += s.data[i - 1] < 0 && s.data[i] >= 0;
        const double recordedHz = cycles * static_cast<double>(rate) / (s.loopEnd - s.loopStart);
        EXPECT_NEAR(recordedHz / music::NoteHz(base), 1.0, 0.02);
        EXPECT_NEAR(recordedHz * s.c2spd / rate / music::NoteHz(60), 1.0, 0.001);
    }
}

// A tail rings on after the dry sound in a decaying room and echo, and still ends in silence;
// mixing down sounds of another rate would play them off pitch, so it is refused.
TEST(MusicSynth, TailsRingOnAndFadeOut) {
    music::SnareParams dry;
    music::SnareParams wet = dry;
    wet.tail = {.lengthSec = 0.6, .roomSec = 1.2, .roomMix = 0.5, .echoSec = 0.2};
    const music::Sample a = music::MakeSnare("dry", dry);
    const music::Sample b = music::MakeSnare("wet", wet);
    ASSERT_EQ(b.data.size(), a.data.size() + static_cast<size_t>(0.6 * 22050));
    const auto energy = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += static_cast<double>(b.data[i]) * b.data[i];
        return sum;
    };
    const size_t n = a.data.size();
    const size_t third = static_cast<size_t>(0.2 * 22050);
    EXPECT_GT(energy(n, n + third), 100.0 * third) << "the tail is heard";
    EXPECT_GT(energy(n, n + third), 4 * energy(n + 2 * third, n + 3 * third)) << "and dies";
    EXPECT_EQ(b.data.back(), 0);

    music::MetalParams hat;
    hat.rate = 32000;
    const music::Sample h = music::MakeMetal("hat", hat);
    EXPECT_THROW(music::MixDown("loop", {{&h, 0, 1.0}}, 1000, 22050, 22050), std::runtime_error);
}

TEST(MusicSynth, SeedsAreExplicit) {
    music::SnareParams p;
    const music::Sample a = music::MakeSnare("a", p);
    EXPECT_EQ(music::MakeSnare("a", p).data, a.data);
    p.seed = 99;
    EXPECT_NE(music::MakeSnare("a", p).data, a.data);
    // Unlooped sounds end in silence rather than a click.
    EXPECT_EQ(a.data.back(), 0);
}

// A module's start sets speed, tempo and each channel's place before the channel's first note,
// even where the first row is busy, so every note sounds where it belongs and a loop back to
// the start restores the tempo the piece began with.
TEST(MusicSong, StartSetsSpeedTempoAndPanning) {
    music::SongBuilder song("t", 4, 5, 150);
    song.Pan(0, 0x00);
    song.Pan(1, 0x80); // the header's 16-step table reaches 240 at most: 255 needs the X
    song.Pan(2, 0x40);
    music::Sample tone;
    for (int i = 0; i < 2000; ++i)
        tone.data.push_back(static_cast<int16_t>((i % 40) * 500 - 10000));
    tone.loopEnd = 2000;
    const auto ins = static_cast<uint8_t>(song.Add(tone, 64));
    music::Pattern p = song.Blank();
    p.rows[0][0] = {0x40, ins, -1, 0, 0};         // a note at once
    p.rows[0][1] = {music::kNoNote, 0, -1, 4, 1}; // a busy first cell, the note later
    p.rows[3][1] = {0x40, ins, -1, 0, 0};
    p.rows[5][2] = {0x40, ins, -1, 0, 0};
    p.rows[32][3] = {music::kNoNote, 0, -1, music::kCmdTempo, 200}; // a tempo change later
    song.Play(p);
    const std::vector<uint8_t> bytes = music::WriteS3m(std::move(song).Finish());

    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
    ASSERT_EQ(xmp_start_player(ctx, kRate, 0), 0);
    std::array<int, 3> pan{-1, -1, -1};
    xmp_frame_info fi{};
    do {
        xmp_play_frame(ctx);
        xmp_get_frame_info(ctx, &fi);
        for (size_t c = 0; c < 3; ++c)
            if (pan[c] < 0 && fi.channel_info[c].event.note > 0 && fi.frame == 0)
                pan[c] = fi.channel_info[c].pan;
    } while (fi.loop_count == 0);
    EXPECT_LE(pan[0], 8);
    EXPECT_GE(pan[1], 248);
    EXPECT_EQ(pan[2], 128);
    EXPECT_EQ(fi.speed, 5);
    EXPECT_EQ(fi.bpm, 150);
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

// A two-row module built here: libxmp reads back its speed, tempo, note, sample and volume.
TEST(MusicWriter, SmallModuleLoadsInLibxmp) {
    music::Module m;
    m.channels = 2;
    m.pan[1] = 12;
    m.initialSpeed = 3;
    m.initialTempo = 150;
    music::Sample s;
    s.data.assign(1000, 0);
    for (size_t i = 0; i < s.data.size(); ++i)
        s.data[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    s.loopStart = 100;
    s.loopEnd = 1000;
    s.volume = 50;
    m.samples = {s, s};
    music::Pattern p;
    p.channels = 2;
    p.rows[0][1] = {0x45, 2, 33, 0, 0}; // F-4, instrument 2, volume 33
    p.rows[1][0] = {0x50, 1, -1, 1, 5}; // C-5 and speed 5
    m.patterns = {p};
    m.orders = {0};
    const std::vector<uint8_t> bytes = music::WriteS3m(m);
    EXPECT_EQ(bytes.size() % 16, 0u);
    EXPECT_EQ(std::string(bytes.begin() + 0x2C, bytes.begin() + 0x30), "SCRM");
    EXPECT_EQ(bytes[0x34], 16);
    EXPECT_EQ(bytes[0x40], 0);    // left
    EXPECT_EQ(bytes[0x41], 8);    // right
    EXPECT_EQ(bytes[0x42], 0xFF); // unused

    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info mi{};
    xmp_get_module_info(ctx, &mi);
    EXPECT_EQ(mi.mod->chn, 2);
    EXPECT_EQ(mi.mod->smp, 2);
    EXPECT_EQ(mi.mod->xxs[0].len, 1000);
    EXPECT_EQ(mi.mod->xxs[0].lps, 100);
    EXPECT_EQ(mi.mod->xxs[0].lpe, 1000);
    ASSERT_EQ(xmp_start_player(ctx, kRate, 0), 0);
    xmp_frame_info fi{};
    xmp_play_frame(ctx);
    xmp_get_frame_info(ctx, &fi);
    EXPECT_EQ(fi.speed, 3);
    EXPECT_EQ(fi.bpm, 150);
    EXPECT_EQ(fi.channel_info[1].note, 0x45 / 16 * 12 + 5 + 12); // libxmp counts C-4 as 60
    EXPECT_EQ(fi.channel_info[1].sample, 1);
    EXPECT_EQ(fi.channel_info[1].volume, 33);
    for (int t = 0; t < 3; ++t)
        xmp_play_frame(ctx);
    xmp_get_frame_info(ctx, &fi);
    EXPECT_EQ(fi.row, 1);
    EXPECT_EQ(fi.speed, 5);
    EXPECT_EQ(fi.channel_info[0].volume, 50); // the sample's default volume
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}
