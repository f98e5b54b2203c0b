/*
 * Draws small named icons into an ImGui draw list from filled shapes and thick lines. drawIcon
 * fits a centred square into the given rectangle, wraps it with the colour in a Pen, and looks the
 * name up in a table of drawing functions. Those functions give coordinates as fractions of the
 * square, and the Pen turns them into pixels. Nothing is kept between calls, and shapes land in
 * the order they are added, so later ones cover earlier ones.
 */
#include "engine/platform/IconPainter.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace eng {

namespace {

constexpr float kPi = 3.14159265f;

// Draws in a square of unit side centred in the rectangle: (0, 0) its top-left corner, (1, 1) the
// bottom-right, so each icon is written once whatever its size.
struct Pen {
    ImDrawList& dl;
    ImVec2 origin;
    float side;
    ImU32 col;

    ImVec2 at(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    // Lines never get thinner than one pixel: 0.07 of a 10 pixel square would be 0.7, and is drawn
    // as 1.
    float w(float units) const { return std::max(1.f, units * side); }

    void box(float x0, float y0, float x1, float y1, float rounding = 0) const {
        dl.AddRectFilled(at(x0, y0), at(x1, y1), col, rounding * side);
    }
    void frame(float x0, float y0, float x1, float y1, float thickness, float rounding = 0) const {
        dl.AddRect(at(x0, y0), at(x1, y1), col, rounding * side, 0, w(thickness));
    }
    void disc(float x, float y, float r) const { dl.AddCircleFilled(at(x, y), r * side, col, 32); }
    void circle(float x, float y, float r, float thickness) const {
        dl.AddCircle(at(x, y), r * side, col, 32, w(thickness));
    }
    void line(float x0, float y0, float x1, float y1, float thickness) const {
        dl.AddLine(at(x0, y0), at(x1, y1), col, w(thickness));
    }
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2) const {
        dl.AddTriangleFilled(at(x0, y0), at(x1, y1), at(x2, y2), col);
    }
    // Each pair of neighbouring points becomes a line of its own, so fewer than two points draw
    // nothing and the corners are not mitred. The points are in units of the square; `line` scales
    // them.
    void polyline(std::initializer_list<ImVec2> points, float thickness) const {
        ImVec2 prev{};
        bool first = true;
        for (ImVec2 p : points) {
            if (!first) line(prev.x, prev.y, p.x, p.y, thickness);
            prev = p;
            first = false;
        }
    }
    // A star of `points` tips about (x, y), as a fan of triangles (it is not convex).
    void star(float x, float y, float outer, float inner, int points = 5) const {
        const int corners = points * 2;
        auto corner = [&](int i) {
            // Starts straight up, as y grows downwards, and moves half a tip's spacing per corner.
            // With 5 points that is 36 degrees: corner 0 is a tip at -90, corner 1 an inner corner
            // at -54. Corner 10 falls on corner 0 again, which closes the outline.
            const float a = -kPi / 2 + kPi * float(i) / float(points);
            const float r = i % 2 ? inner : outer;
            return ImVec2{x + r * std::cos(a), y + r * std::sin(a)};
        };
        for (int i = 0; i < corners; ++i) {
            const ImVec2 a = corner(i), b = corner(i + 1);
            triangle(x, y, a.x, a.y, b.x, b.y);
        }
    }
};

void play(const Pen& p) { p.triangle(0.22f, 0.1f, 0.22f, 0.9f, 0.9f, 0.5f); }

// A rifle side on: stock, body, barrel, magazine, scope.
void gun(const Pen& p) {
    p.triangle(0.02f, 0.42f, 0.02f, 0.66f, 0.24f, 0.5f);  // the stock
    p.box(0.14f, 0.44f, 0.62f, 0.56f, 0.02f);               // the body
    p.box(0.62f, 0.47f, 0.98f, 0.52f);                      // the barrel
    p.box(0.40f, 0.56f, 0.48f, 0.74f);                      // the magazine
    p.box(0.28f, 0.56f, 0.34f, 0.68f);                      // the grip
    p.box(0.30f, 0.34f, 0.56f, 0.40f, 0.02f);               // the scope
    // Two mounts fill the gap between the scope's lower edge at 0.40 and the body's top at 0.44.
    p.box(0.36f, 0.40f, 0.40f, 0.44f);
    p.box(0.48f, 0.40f, 0.52f, 0.44f);
}

void cart(const Pen& p) {
    p.polyline({{0.04f, 0.18f}, {0.18f, 0.18f}, {0.3f, 0.66f}, {0.84f, 0.66f}}, 0.07f);
    // The basket ends at 0.58, above the rail at 0.66, so a gap shows between them although both
    // have one colour.
    p.dl.AddQuadFilled(p.at(0.22f, 0.28f), p.at(0.94f, 0.28f), p.at(0.84f, 0.58f), p.at(0.3f, 0.58f), p.col);
    p.disc(0.36f, 0.82f, 0.08f);
    p.disc(0.78f, 0.82f, 0.08f);
}

// A clipboard of ticked lines.
void tasks(const Pen& p) {
    p.frame(0.16f, 0.1f, 0.84f, 0.94f, 0.07f, 0.06f);
    p.box(0.36f, 0.04f, 0.64f, 0.16f, 0.03f);
    for (float y : {0.34f, 0.54f, 0.74f}) {
        // The tick goes down 0.06 and then up to 0.06 above the row's middle; the bar beside it is
        // centred on the same y.
        p.polyline({{0.26f, y}, {0.32f, y + 0.06f}, {0.42f, y - 0.06f}}, 0.06f);
        p.box(0.48f, y - 0.03f, 0.74f, y + 0.03f);
    }
}

void gear(const Pen& p) {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2 * kPi * float(i) / kTeeth;
        const float c = std::cos(a), s = std::sin(a);
        const float hw = 0.09f;  // half a tooth's width
        const float r0 = 0.25f, r1 = 0.46f;
        // (c, s) points outwards along the tooth and (-s, c) across it, so the corners lie half a
        // width to either side at the inner and outer radius. Tooth 0 has c = 1, s = 0 and spans x
        // 0.75 to 0.96, y 0.41 to 0.59.
        p.dl.AddQuadFilled(p.at(0.5f + c * r0 - s * hw, 0.5f + s * r0 + c * hw),
                           p.at(0.5f + c * r1 - s * hw, 0.5f + s * r1 + c * hw),
                           p.at(0.5f + c * r1 + s * hw, 0.5f + s * r1 - c * hw),
                           p.at(0.5f + c * r0 + s * hw, 0.5f + s * r0 - c * hw), p.col);
    }
    // The ring reaches from about 0.19 to 0.33 of the side, so it covers the teeth's inner ends at
    // 0.25 and leaves the hole open.
    p.circle(0.5f, 0.5f, 0.26f, 0.14f);
}

// A cup on a stand.
void trophy(const Pen& p) {
    p.dl.AddQuadFilled(p.at(0.22f, 0.1f), p.at(0.78f, 0.1f), p.at(0.64f, 0.5f), p.at(0.36f, 0.5f), p.col);
    // Rounds off the cup's bottom: the disc reaches down to 0.60, past the flat edge at 0.5, and
    // runs into the stem that starts at 0.56.
    p.disc(0.5f, 0.44f, 0.16f);
    p.circle(0.22f, 0.26f, 0.11f, 0.06f);
    p.circle(0.78f, 0.26f, 0.11f, 0.06f);
    p.box(0.45f, 0.56f, 0.55f, 0.76f);
    p.box(0.28f, 0.76f, 0.72f, 0.9f, 0.03f);
}

void grid(const Pen& p) {
    // Squares of 0.34 start at 0.1 and 0.56, which leaves a gap of 0.12 between them and 0.1 at
    // the edges.
    for (float x : {0.1f, 0.56f})
        for (float y : {0.1f, 0.56f}) p.box(x, y, x + 0.34f, y + 0.34f, 0.06f);
}

void coin(const Pen& p) {
    p.circle(0.5f, 0.5f, 0.4f, 0.09f);
    p.box(0.46f, 0.2f, 0.54f, 0.8f);
    // The S of the dollar sign.
    p.polyline({{0.66f, 0.34f}, {0.5f, 0.3f}, {0.34f, 0.38f}, {0.5f, 0.5f}, {0.66f, 0.6f}, {0.5f, 0.7f}},
               0.08f);
}

void star(const Pen& p) { p.star(0.5f, 0.54f, 0.48f, 0.2f); }

// A medal: a ribbon above a disc with a star.
void medal(const Pen& p) {
    p.dl.AddQuadFilled(p.at(0.24f, 0.02f), p.at(0.42f, 0.02f), p.at(0.56f, 0.4f), p.at(0.38f, 0.4f), p.col);
    p.dl.AddQuadFilled(p.at(0.58f, 0.02f), p.at(0.76f, 0.02f), p.at(0.62f, 0.4f), p.at(0.44f, 0.4f), p.col);
    // Its top edge is at 0.32, so it covers the ends of both ribbon bands at 0.4.
    p.disc(0.5f, 0.64f, 0.32f);
    // The star struck into it, a shade darker.
    const Pen inner{p.dl, p.origin, p.side, IM_COL32(0, 0, 0, 90)};
    // Must come after the disc: it is a translucent black that darkens what already lies beneath
    // it.
    inner.star(0.5f, 0.66f, 0.2f, 0.08f);
}

void back(const Pen& p) {
    p.triangle(0.06f, 0.5f, 0.44f, 0.16f, 0.44f, 0.84f);
    // Starts at 0.4, inside the arrow head that ends at 0.44, so no seam shows between them.
    p.box(0.4f, 0.4f, 0.92f, 0.6f);
}

}  // namespace

void drawIcon(ImDrawList& dl, std::string_view name, const ui::Rect& r, ImU32 color) {
    const float side = std::min(r.width, r.height);
    // Too small to show anything; this also catches empty and negative sizes.
    if (side < 2) return;
    // The spare length is split evenly: a 40 x 20 rectangle at (0, 0) gets a 20 pixel square
    // starting at (10, 0).
    const Pen p{dl, {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2}, side, color};
    struct Entry {
        std::string_view name;
        void (*draw)(const Pen&);
    };
    // A new icon needs a function taking a Pen and a row here; names are compared exactly, case
    // included.
    static constexpr Entry kIcons[] = {
        {"play", play},   {"gun", gun},   {"cart", cart}, {"tasks", tasks}, {"gear", gear}, {"trophy", trophy},
        {"grid", grid},   {"coin", coin}, {"star", star}, {"medal", medal}, {"back", back},
    };
    for (const Entry& e : kIcons)
        if (e.name == name) return e.draw(p);
}

}  // namespace eng
