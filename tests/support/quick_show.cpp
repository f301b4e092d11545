// The quick show's data.
#include "support/quick_show.h"

#include "assets_fixtures.h"
#include "object3d_bytes.h"
#include "support/s3m_builder.h"
#include "support/show_runner.h"
#include "support/timeline_reader.h"

std::vector<uint8_t> QuickModule(int orders, int note) {
    TestModule module;
    module.Speed = 1;
    module.Tempo = 250;
    for (int i = 0; i < orders; ++i)
        module.Orders.push_back(0);
    module.Patterns = {{{.Row = 0, .Channel = 2, .Note = note, .Instrument = 1},
                        {.Row = 32, .Channel = 0, .Note = note + 7, .Instrument = 1}}};
    return BuildS3m(module);
}

std::filesystem::path QuickShowData(const std::string& name) {
    const auto dir = FreshFolder(name);
    WriteFile(dir / "trox.cfg", SoundConfigFile(-1));
    WriteFile(dir / "seele.s3m", QuickModule(23, 0x40));
    WriteFile(dir / "just.s3m", QuickModule(66, 0x44));
    WriteFile(dir / "fasttree.s3m", QuickModule(8, 0x47));
    for (const char* object : {"doe.o3d", "mask.o3d", "trox.o3d", "tablet.o3d", "knot.o3d"}) {
        WriteFile(dir / object, CubeBytes(20));
    }
    // The default set's pictures and fonts, whatever the music; then, for the closing part, a
    // font of one glyph and a two-pixel picture in place of its own.
    for (const auto& entry : std::filesystem::directory_iterator(DefaultShowData())) {
        const auto extension = entry.path().extension();
        if (extension == ".pcx" || extension == ".fnt")
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
    WriteFile(dir / "qim.fnt",
              fixtures::MakeFont(9, {fixtures::MakeGlyph('T', 5, 9, [](int, int) { return 3; })}));
    WriteFile(dir / "dragon5.pcx", fixtures::MakePcx(0, 0, 1, 0, fixtures::EncodePixels({1, 2})));
    return dir;
}
