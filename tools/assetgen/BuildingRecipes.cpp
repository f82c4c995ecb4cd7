// The level-select building: its shell with the rooms cut out, the front frame, the lift, the
// rooms' back walls, the salon front, clouds and the hit boxes. Shell and frame are drawn in
// layout coordinates, so they meet the rooms wherever the level screen puts them.
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

struct DesignRect {
    double cx, cy, w, h;
};

// Where the level screen shows the rooms (their back walls' positions) and the salon front.
constexpr DesignRect kRooms[] = {
    {409, 605, 250, 232}, {664, 602, 250, 232}, {402, 361, 250, 232}, {663, 362, 250, 232}, {413, 98, 270, 170}};

void designRect(const Frame& f, double x0, double y0, double x1, double y1) {
    const Point a = f.design(x0, y1), b = f.design(x1, y0);
    cairo_rectangle(f.cr, a.x, a.y, b.x - a.x, b.y - a.y);
}

void roomHole(const Frame& f, const DesignRect& r, double inset) {
    designRect(f, r.cx - r.w / 2 + inset, r.cy - r.h / 2 + inset, r.cx + r.w / 2 - inset, r.cy + r.h / 2 - inset);
}

// Level_building.png: walls, roof and lift shaft, transparent where the rooms are.
void building(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba wall = palette::cream, brick = hex("#f3d9c4");
    // Roof: a pink gable above the top floor, its peak clear of the window's top edge (768).
    const Point l = f.design(230, 722), r = f.design(880, 722), top = f.design(555, 760);
    polygon(cr, {l.x, l.y, top.x, top.y, r.x, r.y});
    fillSoft(cr, palette::rose, 2);
    designRect(f, 232, 36, 876, 724);
    for (const DesignRect& room : kRooms) roomHole(f, room, 6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, wall);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (double y = 40; y < 724; y += 22) {  // a soft brick pattern
        for (double x = 232 + (static_cast<int>(y) / 22 % 2) * 20; x < 876; x += 40) {
            const Point a = f.design(x + 3, y + 18), b = f.design(x + 37, y + 3);
            roundedRect(cr, a.x, a.y, b.x - a.x, b.y - a.y, 1.5);
        }
    }
    fillOnly(cr, brick);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    designRect(f, 232, 36, 876, 724);
    strokeOnly(cr, darker(wall, 0.75), 2);
    // Lift shaft on the right, with its rails.
    designRect(f, 800, 40, 872, 716);
    fillSoft(cr, hex("#d8cde8"), 1.5);
    for (double x : {812.0, 860.0}) {
        const Point a = f.design(x, 716), b = f.design(x, 40);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        strokeOnly(cr, palette::grey, 1.2);
    }
    // The entrance between the salon and the lift.
    designRect(f, 600, 40, 700, 160);
    fillSoft(cr, palette::wood, 1.5);
    const Point knob = f.design(688, 100);
    ellipse(cr, knob.x, knob.y, 2, 2);
    fillOnly(cr, palette::gold);
    designRect(f, 706, 100, 780, 160);
    fillSoft(cr, palette::sky, 1.5);
    const Point sign = f.design(555, 743);
    caption(cr, "Princess Palace", sign.x, sign.y, 7.5, palette::rose);
}

// Level_building_up.png: floor slabs, pillars and the top beam in front of the rooms.
void buildingFront(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba beam = palette::pink;
    const double slabs[][2] = {{716, 732}, {476, 492}, {234, 248}};
    for (const auto& s : slabs) {
        designRect(f, 270, s[0], 800, s[1]);
        fillSoft(cr, beam, 1.2);
    }
    const double pillars[][2] = {{264, 280}, {530, 544}, {790, 804}};
    for (const auto& p : pillars) {
        designRect(f, p[0], 240, p[1], 730);
        fillSoft(cr, lighter(beam, 0.3), 1.2);
    }
    // Little lamps on the middle pillar.
    for (double y : {690.0, 450.0}) {
        const Point lamp = f.design(537, y);
        ellipse(cr, lamp.x, lamp.y, 3, 3);
        fillSoft(cr, palette::gold, 0.8);
    }
}

// The back wall of one room. params: wall, floor, caption, pattern ("tiles", "stripes", "dots", "curtains").
void room(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba wall = colourFrom(*f.params, "wall", palette::mint);
    const Rgba floor = colourFrom(*f.params, "floor", palette::wood);
    const std::string pattern = f.text("pattern", "tiles");
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    fillOnly(cr, wall);
    cairo_save(cr);
    if (pattern == "tiles") {
        for (double y = 0; y < f.h * 0.8; y += f.h / 10) {
            for (double x = 0; x < f.w; x += f.w / 10) {
                cairo_rectangle(cr, x + 0.6, y + 0.6, f.w / 10 - 1.2, f.h / 10 - 1.2);
            }
        }
        fillOnly(cr, lighter(wall, 0.35));
    } else if (pattern == "stripes") {
        for (double x = 0; x < f.w; x += f.w / 8) cairo_rectangle(cr, x, 0, f.w / 16, f.h);
        fillOnly(cr, lighter(wall, 0.3));
    } else if (pattern == "dots") {
        for (double y = f.h * 0.06; y < f.h * 0.8; y += f.h / 8) {
            for (double x = f.w * 0.06; x < f.w; x += f.w / 8) ellipse(cr, x, y, 1.6, 1.6);
        }
        fillOnly(cr, lighter(wall, 0.5));
    } else if (pattern == "curtains") {
        for (int side = 0; side < 2; ++side) {
            const double x0 = side == 0 ? 0 : f.w * 0.82;
            roundedRect(cr, x0, 0, f.w * 0.18, f.h * 0.8, 4);
            fillSoft(cr, palette::rose, 1);
        }
    }
    cairo_restore(cr);
    cairo_rectangle(cr, 0, f.h * 0.8, f.w, f.h * 0.2);
    fillOnly(cr, floor);
    cairo_move_to(cr, 0, f.h * 0.8);
    cairo_line_to(cr, f.w, f.h * 0.8);
    strokeOnly(cr, darker(floor), 1);
    // Furniture painted on the wall: a mirror for the make-up rooms, a window elsewhere.
    const std::string furniture = f.text("furniture");
    if (furniture == "mirror") {
        ellipse(cr, f.w * 0.72, f.h * 0.38, f.w * 0.12, f.h * 0.2);
        fillSoft(cr, palette::gold, 1.5);
        ellipse(cr, f.w * 0.72, f.h * 0.38, f.w * 0.09, f.h * 0.16);
        fillOnly(cr, lighter(palette::sky, 0.4));
        gloss(cr, f.w * 0.72, f.h * 0.38, f.w * 0.08, f.h * 0.14);
    } else if (furniture == "window") {
        roundedRect(cr, f.w * 0.62, f.h * 0.14, f.w * 0.24, f.h * 0.3, 3);
        fillSoft(cr, palette::sky, 1.5);
        cairo_move_to(cr, f.w * 0.74, f.h * 0.14);
        cairo_line_to(cr, f.w * 0.74, f.h * 0.44);
        strokeOnly(cr, palette::white, 1);
    }
    const std::string label = f.text("caption");
    if (!label.empty()) {
        roundedRect(cr, f.w * 0.28, f.h * 0.03, f.w * 0.44, f.h * 0.13, 3);
        fillSoft(cr, palette::white, 0.8);
        caption(cr, label, f.w / 2, f.h * 0.095, f.h * 0.08, darker(wall, 0.55));
    }
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    strokeOnly(cr, darker(wall, 0.8), 1.2);
}

// The invisible tap areas of the rooms: a faint frame, so a shot that shows them reads clearly.
void hitBox(Frame& f) {
    roundedRect(f.cr, 1, 1, f.w - 2, f.h - 2, 6);
    fillOnly(f.cr, hex("#ffffff30"));
}

// Level_lift.png: the glass door frame the cabin rides behind.
void liftFrame(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 1, 1, f.w - 2, f.h - 2, 4);
    roundedRect(cr, f.w * 0.14, f.h * 0.06, f.w * 0.72, f.h * 0.88, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillSoft(cr, palette::gold, 1.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, f.w * 0.14, f.h * 0.06, f.w * 0.72, f.h * 0.88, 3);
    fillOnly(cr, hex("#bfe6ff40"));
    cairo_move_to(cr, f.w * 0.3, f.h * 0.1);
    cairo_line_to(cr, f.w * 0.2, f.h * 0.3);
    strokeOnly(cr, withAlpha(palette::white, 0.8), 1.2);
    caption(cr, "LIFT", f.w / 2, f.h * 0.035 + 2, std::min(5.0, f.w * 0.2), palette::rose);
}

// Level_lift_in.png: the cabin itself.
void liftCabin(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 1, 1, f.w - 2, f.h - 2, 3);
    fillSoft(cr, palette::lilac, 1.2);
    roundedRect(cr, f.w * 0.2, f.h * 0.15, f.w * 0.6, f.h * 0.45, 2);
    fillSoft(cr, palette::cream, 0.8);
    heart(cr, f.w / 2, f.h * 0.78, f.w * 0.25);
    fillOnly(cr, palette::rose);
}

void cloud(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    ellipse(cr, w * 0.3, h * 0.6, w * 0.22, h * 0.3);
    ellipse(cr, w * 0.52, h * 0.42, w * 0.25, h * 0.36);
    ellipse(cr, w * 0.74, h * 0.6, w * 0.2, h * 0.28);
    ellipse(cr, w * 0.5, h * 0.68, w * 0.36, h * 0.24);
    setColour(cr, palette::white);
    cairo_fill(cr);
}

// house2.png: the salon's inside; house1.png: the striped awning and its sign.
void salonRoom(Frame& f) {
    cairo_t* cr = f.cr;
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    fillOnly(cr, hex("#ffe1ee"));
    for (double x = 0; x < f.w; x += f.w / 12) cairo_rectangle(cr, x, 0, f.w / 24, f.h * 0.75);
    fillOnly(cr, hex("#ffd0e4"));
    for (int i = 0; i < 12; ++i) {
        cairo_rectangle(cr, i * f.w / 12, f.h * 0.75 + (i % 2) * f.h * 0.0625, f.w / 12, f.h * 0.0625);
        cairo_rectangle(cr, i * f.w / 12, f.h * 0.75 + ((i + 1) % 2) * f.h * 0.0625 + f.h * 0.125, f.w / 12,
                        f.h * 0.0625);
    }
    fillOnly(cr, palette::ink);
    roundedRect(cr, f.w * 0.08, f.h * 0.12, f.w * 0.24, f.h * 0.4, 4);
    fillSoft(cr, lighter(palette::sky, 0.4), 1.2);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    strokeOnly(cr, palette::rose, 1.2);
}

// house1.png stands on house2.png: the salon's front, a striped awning and its sign along the top.
void awning(Frame& f) {
    cairo_t* cr = f.cr;
    const int stripes = 10;
    const double top = f.h * 0.1, bottom = f.h * 0.3;
    for (int i = 0; i < stripes; ++i) {
        const double x = i * f.w / stripes;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + f.w / stripes, top);
        cairo_line_to(cr, x + f.w / stripes, bottom);
        cairo_arc(cr, x + f.w / stripes / 2, bottom, f.w / stripes / 2, 0, M_PI);
        cairo_close_path(cr);
        fillOnly(cr, i % 2 ? palette::white : palette::rose);
    }
    roundedRect(cr, f.w * 0.28, 0.5, f.w * 0.44, f.h * 0.16, 4);
    fillSoft(cr, palette::white, 1);
    caption(cr, "Hair Salon", f.w / 2, f.h * 0.085, f.h * 0.09, palette::rose);
    for (double x : {0.0, f.w - 5}) {
        cairo_rectangle(cr, x, top, 5, f.h - top);
        fillOnly(cr, palette::pink);
    }
}

}  // namespace

void addBuildingRecipes(RecipeRegistry& registry) {
    registry.add("building", building);
    registry.add("building-front", buildingFront);
    registry.add("room", room);
    registry.add("hit-box", hitBox);
    registry.add("lift-frame", liftFrame);
    registry.add("lift-cabin", liftCabin);
    registry.add("cloud", cloud);
    registry.add("salon-room", salonRoom);
    registry.add("awning", awning);
}

}  // namespace assetgen
