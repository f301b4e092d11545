// Signed distance functions of 2D shapes and the stroke alphabet.
#include "content/texture/shapes.h"

#include <algorithm>
#include <cmath>

namespace texture {

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.X + b.X, a.Y + b.Y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.X - b.X, a.Y - b.Y};
}
Vec2 operator*(Vec2 a, float s) {
    return {a.X * s, a.Y * s};
}
float Length(Vec2 v) {
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = ba.X * ba.X + ba.Y * ba.Y;
    // Projects P onto the line, clamped to 0..1 so the ends are round. A zero-length segment gives
    // the distance to A.
    const float h = len2 > 0 ? std::clamp((pa.X * ba.X + pa.Y * ba.Y) / len2, 0.0f, 1.0f) : 0;
    return Length(pa - ba * h);
}

float SdCircle(Vec2 p, Vec2 centre, float radius) {
    return Length(p - centre) - radius;
}

// The box is shrunk by R and the distance then reduced by R, which rounds the corners. The min
// term makes points inside negative.
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
    const float qx = std::abs(p.X - centre.X) - half.X + r;
    const float qy = std::abs(p.Y - centre.Y) - half.Y + r;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdArc(Vec2 p, Vec2 centre, float radius, float a0, float a1) {
    const Vec2 d = p - centre;
    float angle = std::atan2(d.Y, d.X);
    const float twoPi = 6.2831853f;
    // Brings the angle into A0..A0+2π, so the A0..A1 test works across atan2's wrap at ±π.
    while (angle < a0)
        angle += twoPi;
    while (angle > a0 + twoPi)
        angle -= twoPi;
    // Within the arc's span this is the unsigned distance to the circle; outside it, the distance
    // to the nearer endpoint. The result is never negative.
    if (angle <= a1) return std::abs(Length(d) - radius);
    const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
    const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
    return std::min(Length(p - e0), Length(p - e1));
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    // Walks every edge from the previous vertex j to i, starting with the closing edge from the
    // last vertex. Needs at least one vertex.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SdSegment(p, v[j], v[i]));
        // Even-odd test: each edge crossed by a rightward ray from P flips inside. The division
        // runs only when the edge's ends straddle P.Y, so their Y values differ.
        if ((v[i].Y > p.Y) != (v[j].Y > p.Y) &&
            p.X < (v[j].X - v[i].X) * (p.Y - v[i].Y) / (v[j].Y - v[i].Y) + v[i].X)
            inside = !inside;
    }
    return inside ? -d : d;
}

float SdStar(Vec2 p, Vec2 centre, int points, float r1, float r2, float start) {
    std::vector<Vec2> v;
    for (int i = 0; i < 2 * points; ++i) {
        // 2*Points vertices spaced π/Points apart, alternating outer and inner radius. For
        // example, 5 points give 10 vertices 36° apart.
        const float a = start + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = (i % 2 == 0) ? r1 : r2;
        v.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return SdPolygon(p, v);
}

namespace {
constexpr float Pi = 3.14159265f;

// Width of a letter in units of its height (between stroke centres).
float LetterWidth(char c) {
    switch (c) {
    case 'T':
        return 0.78f;
    case 'R':
        return 0.66f;
    case 'O':
        return 0.82f;
    case 'X':
        return 0.76f;
    case 'Z':
        return 0.70f;
    case 'E':
        return 0.58f;
    case 'M':
        return 0.86f;
    case 'B':
        return 0.64f;
    case 'A':
        return 0.76f;
    case 'N':
        return 0.70f;
    case 'P':
        return 0.64f;
    case ' ':
        return 0.30f;
    // Characters without strokes, space included, still take up width.
    default:
        return 0.5f;
    }
}

// Distance to the centre lines of one letter in a unit box (x 0..width, y 0..1, y down).
float LetterStrokes(char c, Vec2 p) {
    auto seg = [&](float ax, float ay, float bx, float by) {
        return SdSegment(p, {ax, ay}, {bx, by});
    };
    auto arc = [&](float cx, float cy, float r, float a0, float a1) {
        return SdArc(p, {cx, cy}, r, a0, a1);
    };
    const float w = LetterWidth(c);
    switch (c) {
    case 'T':
        return std::min(seg(0, 0, w, 0), seg(w / 2, 0, w / 2, 1));
    case 'R':
        return std::min({seg(0, 0, 0, 1), seg(0, 0, w - 0.26f, 0),
                         arc(w - 0.26f, 0.25f, 0.25f, -Pi / 2, Pi / 2),
                         seg(w - 0.26f, 0.5f, 0, 0.5f), seg(w - 0.32f, 0.5f, w, 1)});
    case 'O':
        // The absolute value of a filled rounded box leaves only its outline as the letter's
        // stroke line.
        return std::abs(SdRoundBox(p, {w / 2, 0.5f}, {w / 2, 0.5f}, 0.34f));
    case 'X':
        return std::min(seg(0, 0, w, 1), seg(w, 0, 0, 1));
    case 'Z':
        return std::min({seg(0, 0, w, 0), seg(w, 0, 0, 1), seg(0, 1, w, 1)});
    case 'E':
        return std::min(
            {seg(0, 0, 0, 1), seg(0, 0, w, 0), seg(0, 0.5f, w * 0.82f, 0.5f), seg(0, 1, w, 1)});
    case 'M':
        return std::min(
            {seg(0, 1, 0, 0), seg(0, 0, w / 2, 0.62f), seg(w / 2, 0.62f, w, 0), seg(w, 0, w, 1)});
    case 'B':
        return std::min({seg(0, 0, 0, 1), seg(0, 0, w - 0.25f, 0),
                         arc(w - 0.25f, 0.24f, 0.24f, -Pi / 2, Pi / 2),
                         seg(w - 0.25f, 0.48f, 0, 0.48f), seg(0, 0.48f, w - 0.26f, 0.48f),
                         arc(w - 0.26f, 0.74f, 0.26f, -Pi / 2, Pi / 2), seg(w - 0.26f, 1, 0, 1)});
    case 'A':
        return std::min(
            {seg(0, 1, w / 2, 0), seg(w / 2, 0, w, 1), seg(w * 0.2f, 0.62f, w * 0.8f, 0.62f)});
    case 'N':
        return std::min({seg(0, 1, 0, 0), seg(0, 0, w, 1), seg(w, 1, w, 0)});
    case 'P':
        return std::min({seg(0, 0, 0, 1), seg(0, 0, w - 0.27f, 0),
                         arc(w - 0.27f, 0.27f, 0.27f, -Pi / 2, Pi / 2),
                         seg(w - 0.27f, 0.54f, 0, 0.54f)});
    default:
        // Letters without strokes are effectively infinitely far away, so they draw nothing.
        return 1e9f;
    }
}
} // namespace

float TextWidth(std::string_view text, const Lettering& style) {
    float units = 0;
    for (size_t i = 0; i < text.size(); ++i)
        units += LetterWidth(text[i]) + (i + 1 < text.size() ? style.Spacing : 0);
    return units * style.Height;
}

float SdText(Vec2 p, std::string_view text, const Lettering& style) {
    // Works in letter units: distances in the unit box are scaled back by Height on return.
    const Vec2 local = (p - style.Origin) * (1.0f / style.Height);
    float x = 0, d = 1e9f;
    for (char c : text) {
        const float w = LetterWidth(c);
        // Slant shifts each row by Slant*(1-y), so the baseline (y=1) stays put and the top moves
        // by Slant.
        const Vec2 q{local.X - x - style.Slant * (1 - local.Y), local.Y};
        // Only letters within 0.6 units of P are measured; farther ones cannot be the nearest
        // stroke.
        if (q.X > -0.6f && q.X < w + 0.6f) d = std::min(d, LetterStrokes(c, q));
        x += w + style.Spacing;
    }
    // Subtracting half the stroke width makes the value negative inside a drawn stroke. Empty text
    // stays at the large default distance.
    return d * style.Height - style.Stroke / 2;
}

} // namespace texture
