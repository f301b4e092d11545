// Palettes, grey ramps and k-means colour quantisation.
#include "content/texture/quantise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace texture {

// Clamps, then rounds to nearest: 0.5 gives 127.5, which becomes 128.
Rgb8 ToRgb8(Rgb c) {
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    return {channel(c.R), channel(c.G), channel(c.B)};
}
Rgb FromRgb8(Rgb8 c) {
    return {static_cast<float>(c.R) / 255.0f, static_cast<float>(c.G) / 255.0f,
            static_cast<float>(c.B) / 255.0f};
}

// Inclusive of both ends; First > Last gives an empty list.
std::vector<int> SlotRange(int first, int last) {
    std::vector<int> slots;
    for (int i = first; i <= last; ++i)
        slots.push_back(i);
    return slots;
}

std::vector<uint8_t> QuantiseGrey(const Texture& grey, int first, int last, float dither) {
    static constexpr int Bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(grey.Pixels.size());
    const float steps = static_cast<float>(last - first);
    for (int y = 0; y < grey.Height; ++y)
        for (int x = 0; x < grey.Width; ++x) {
            // Maps Bayer entries 0..15 to offsets from -0.46875 to +0.46875 of a step, centred on
            // zero.
            const float pattern = (static_cast<float>(Bayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
            const float level = Clamp01(grey.Value(x, y)) * steps + pattern * dither;
            const long index = std::clamp(std::lround(level), 0L, static_cast<long>(last - first));
            out[static_cast<size_t>(y * grey.Width + x)] = static_cast<uint8_t>(first + index);
        }
    return out;
}

void FillRamp(std::array<Rgb8, 256>& palette, int first, int last, const ColourRamp& ramp) {
    for (int i = first; i <= last; ++i) {
        const float t =
            last > first ? static_cast<float>(i - first) / static_cast<float>(last - first) : 0;
        palette[static_cast<size_t>(i)] = ToRgb8(ramp(t));
    }
}

namespace {
// Colour distance with the eye's weights.
float Distance(const Rgb& a, const Rgb& b) {
    const float dr = a.R - b.R, dg = a.G - b.G, db = a.B - b.B;
    // Squared distance without a square root; comparisons only need the order. Green weighs most,
    // then blue, then red.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}
Rgb ClampColour(Rgb c, float maxRed) {
    return {std::min(Clamp01(c.R), maxRed), Clamp01(c.G), Clamp01(c.B)};
}
size_t Nearest(const Rgb& c, const std::vector<Rgb>& centres) {
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t k = 0; k < centres.size(); ++k) {
        const float d = Distance(c, centres[k]);
        // Strict less-than keeps the earlier centre on a tie, so fixed colours, which come first
        // in centres, win ties against free ones.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}
} // namespace

PalettedImage Quantise(const Texture& image, const PaletteSpec& plan, uint32_t seed) {
    // Training sample: every pixel of small pictures, an even spread of large ones.
    std::vector<Rgb> sample;
    // Keeps about 16000 samples at most. For example, 256 x 256 = 65536 pixels give stride 4 and
    // 16384 samples; images under 32000 pixels are sampled in full.
    const size_t stride = std::max<size_t>(1, image.Pixels.size() / 16000);
    for (size_t i = 0; i < image.Pixels.size(); i += stride)
        sample.push_back(ClampColour(image.Pixels[i], plan.MaxRed));

    const size_t freeCount = plan.FreeSlots.size();
    std::vector<Rgb> centres;
    for (const auto& [index, colour] : plan.Fixed)
        centres.push_back(colour);
    const size_t fixedCount = centres.size();

    // k-means++ seeding, the draws taken from a hash of Seed so that the result is repeatable.
    std::vector<float> nearest(sample.size(), std::numeric_limits<float>::max());
    // nearest holds each sample's distance to its closest centre so far, fixed colours included,
    // so free centres tend to be drawn away from colours already given.
    for (const Rgb& c : centres)
        for (size_t i = 0; i < sample.size(); ++i)
            nearest[i] = std::min(nearest[i], Distance(sample[i], c));
    for (size_t k = 0; k < freeCount; ++k) {
        double total = 0;
        for (float d : nearest)
            total += (centres.empty() ? 1.0 : d);
        double pick = Hash01(static_cast<int32_t>(k), 7, seed) * total;
        // The last sample is the fallback if rounding leaves pick above zero after the scan.
        size_t chosen = sample.size() - 1;
        for (size_t i = 0; i < sample.size(); ++i) {
            pick -= (centres.empty() ? 1.0 : nearest[i]);
            if (pick <= 0) {
                chosen = i;
                break;
            }
        }
        centres.push_back(sample[chosen]);
        for (size_t i = 0; i < sample.size(); ++i)
            nearest[i] = std::min(nearest[i], Distance(sample[i], sample[chosen]));
    }

    // Lloyd iterations on the free centres.
    std::vector<size_t> owner(sample.size());
    // Eight Lloyd passes. Fixed centres take part in the assignment but never move, and a free
    // centre that wins no samples keeps its place.
    for (int iteration = 0; iteration < 8; ++iteration) {
        std::vector<Rgb> sum(centres.size());
        std::vector<int> count(centres.size(), 0);
        for (size_t i = 0; i < sample.size(); ++i) {
            owner[i] = Nearest(sample[i], centres);
            sum[owner[i]] = sum[owner[i]] + sample[i];
            ++count[owner[i]];
        }
        for (size_t k = fixedCount; k < centres.size(); ++k)
            if (count[k] > 0)
                centres[k] =
                    ClampColour(sum[k] * (1.0f / static_cast<float>(count[k])), plan.MaxRed);
    }

    PalettedImage out;
    out.Width = image.Width;
    out.Height = image.Height;
    // Centre k's palette index: fixed entries first, then FreeSlots in order. If two centres share
    // an index, the later write at the palette wins.
    std::vector<int> slotOf(centres.size());
    for (size_t k = 0; k < fixedCount; ++k)
        slotOf[k] = plan.Fixed[k].first;
    for (size_t k = 0; k < freeCount; ++k)
        slotOf[fixedCount + k] = plan.FreeSlots[k];
    for (size_t k = 0; k < centres.size(); ++k) {
        const Rgb8 stored = ToRgb8(centres[k]);
        out.Palette[static_cast<size_t>(slotOf[k])] = stored;
        // Centres are rounded to the stored 8-bit colours, so pixels are matched against exactly
        // what the palette holds.
        centres[k] = FromRgb8(stored);
    }
    // Map every pixel; flat areas repeat colours, so remember the answer for each 8-bit colour.
    out.Pixels.resize(image.Pixels.size());
    std::unordered_map<uint32_t, uint8_t> known;
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const Rgb8 key8 = ToRgb8(image.Pixels[i]);
        // Packs the pixel's 8-bit colour as 0xRRGGBB. Each distinct colour is searched once, and
        // its answer is reused for every pixel of that colour.
        const uint32_t key =
            static_cast<uint32_t>(key8.R) << 16 | static_cast<uint32_t>(key8.G) << 8 | key8.B;
        auto found = known.find(key);
        if (found == known.end())
            found =
                known.emplace(key, static_cast<uint8_t>(slotOf[Nearest(FromRgb8(key8), centres)]))
                    .first;
        out.Pixels[i] = found->second;
    }
    return out;
}

PalettedImage RampPicture(const Texture& grey, int first, int last, float dither,
                          const ColourRamp& ramp) {
    PalettedImage out;
    out.Width = grey.Width;
    out.Height = grey.Height;
    out.Pixels = QuantiseGrey(grey, first, last, dither);
    FillRamp(out.Palette, first, last, ramp);
    return out;
}

} // namespace texture

namespace texture {
void OrderByBrightness(PalettedImage& image, const std::vector<int>& slots) {
    std::vector<int> order = slots;
    const auto brightness = [&](int index) {
        const Rgb8 c = image.Palette[static_cast<size_t>(index)];
        // Integer luma weights for the three channels.
        return 299 * c.R + 587 * c.G + 114 * c.B;
    };
    // stable_sort leaves entries of equal brightness in their original order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return brightness(a) < brightness(b); });
    // The identity map keeps pixels whose index is not among Slots unchanged.
    std::array<uint8_t, 256> renumber{};
    for (size_t i = 0; i < renumber.size(); ++i)
        renumber[i] = static_cast<uint8_t>(i);
    // Reads come from a copy, so moving one entry cannot overwrite another before it is read. For
    // example, with slots {10,11,12} of brightness 500, 100, 300, the order is {11,12,10}: entry
    // 10 takes old 11's colour and pixels of 11 become 10, pixels of 12 become 11, and pixels of
    // 10 become 12.
    const std::array<Rgb8, 256> before = image.Palette;
    for (size_t k = 0; k < slots.size(); ++k) {
        image.Palette[static_cast<size_t>(slots[k])] = before[static_cast<size_t>(order[k])];
        renumber[static_cast<size_t>(order[k])] = static_cast<uint8_t>(slots[k]);
    }
    for (uint8_t& pixel : image.Pixels)
        pixel = renumber[pixel];
}
} // namespace texture
