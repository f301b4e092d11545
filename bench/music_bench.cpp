// How long the content generator takes to compose, synthesise and lay out the three modules.
#include <benchmark/benchmark.h>

#include "content/music/s3m_writer.h"
#include "content/music/song.h"

namespace {

void BM_ComposeAllSongs(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        for (const content::music::Song& song : content::music::ComposeAllSongs())
            bytes += content::music::WriteS3m(song.module).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ComposeAllSongs)->Unit(benchmark::kMillisecond);

} // namespace
