// Characters: the princess figures of the level rooms and the salon, and the skeleton pages of
// the title screen (each region drawn where the hand-written atlas says it lies).
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrincessArt.h"
#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The spa pose sets both turban and face mask, and brush raises the arm. Any other pose leaves all
// three flags off, which gives the plain standing figure.
PrincessLook lookFrom(const Frame& f) {
    PrincessLook look;
    look.dress = colourFrom(*f.params, "dress", palette::pink);
    look.hair = colourFrom(*f.params, "hair", palette::hair);
    const std::string pose = f.text("pose", "stand");
    look.turban = pose == "spa";
    look.faceMask = pose == "spa";
    look.armUp = pose == "brush";
    return look;
}

// params: dress, hair, pose ("stand", "spa": towel and face cream, "brush": a raised hand).
void princess(Frame& f) {
    PrincessLook look = lookFrom(f);
    // This replaces the dress param, which therefore has no effect in the spa pose.
    if (look.turban) look.dress = palette::white;  // a bathrobe
    drawPrincessFigure(f.cr, f.w * 0.08, f.h * 0.04, f.w * 0.84, f.h * 0.94, look);
    if (look.armUp) {  // the brush in the raised hand
        // Repeats the box factors 0.84, 0.94 and 0.04 passed to drawPrincessFigure, so they have
        // to change together. On a 200 x 400 frame r = min(50.4, 63.9) = 50.4, and the handle
        // starts at about (150, 109).
        const double r = std::min(f.w * 0.84 * 0.3, f.h * 0.94 * 0.17);
        const double hx = f.w / 2 + r * 1.0, hy = f.h * 0.04 + r * 1.35 + r * 1.1 - r * 0.6;
        cairo_move_to(f.cr, hx, hy);
        cairo_line_to(f.cr, hx + r * 0.2, hy - r * 0.6);
        strokeOnly(f.cr, palette::violet, r * 0.12);
        ellipse(f.cr, hx + r * 0.22, hy - r * 0.68, r * 0.1, r * 0.14);
        fillOnly(f.cr, palette::pink);
    }
}

void shadow(Frame& f) {
    ellipse(f.cr, f.w / 2, f.h / 2, f.w * 0.48, f.h * 0.4);
    fillOnly(f.cr, hex("#3a2a4a40"));
}

// The salon girl: shoulders under a cape (her face and hand are separate pictures).
void salonBody(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba cape = colourFrom(*f.params, "fill", palette::sky);
    // The neck runs down to 0.22 of the height and the cape starts at 0.12, so painting the cape
    // second hides the neck's lower end.
    roundedRect(cr, f.w * 0.42, f.h * 0.02, f.w * 0.16, f.h * 0.2, f.w * 0.05);
    fillOnly(cr, palette::skin);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, f.w * 0.5, f.h * 0.12);
    cairo_curve_to(cr, f.w * 0.95, f.h * 0.15, f.w * 0.98, f.h * 0.7, f.w * 0.95, f.h * 0.98);
    cairo_line_to(cr, f.w * 0.05, f.h * 0.98);
    cairo_curve_to(cr, f.w * 0.02, f.h * 0.7, f.w * 0.05, f.h * 0.15, f.w * 0.5, f.h * 0.12);
    fillSoft(cr, cape, f.w * 0.02);
    for (int i = 0; i < 3; ++i) {
        // Both radii come from the width, which keeps the buttons round in a frame of any
        // proportions.
        ellipse(cr, f.w * (0.3 + i * 0.2), f.h * 0.6, f.w * 0.05, f.w * 0.05);
        fillOnly(cr, palette::white);
    }
}

void salonFace(Frame& f) {
    PrincessLook look;
    look.hair = colourFrom(*f.params, "hair", palette::hair);
    const double r = std::min(f.w, f.h) * 0.36;
    // The back hair goes first so that the head, on the same centre and radius, covers its middle.
    drawHairBack(f.cr, f.w / 2, f.h * 0.45, r, look);
    drawPrincessHead(f.cr, f.w / 2, f.h * 0.45, r, look);
}

// An arm hanging from the shoulder at the top of the box.
void hand(Frame& f) {
    drawArm(f.cr, f.w / 2, f.h * 0.1, f.w / 2, f.h * 0.82, f.w * 0.3, colourFrom(*f.params, "fill", palette::sky));
    // Painted after the arm to cover its end, which stops at 0.82 of the height.
    ellipse(f.cr, f.w / 2, f.h * 0.85, f.w * 0.22, f.w * 0.22);
    fillSoft(f.cr, palette::skin, f.w * 0.04);
}

// A named box on the atlas page, in page units with y down. Sizes stay 0 until readRegions meets
// the region's "xy" and "size" lines.
struct Region {
    std::string name;
    double x = 0, y = 0, w = 0, h = 0;
};

// The "xy / size" regions of a text atlas; pages and other lines are skipped.
std::vector<Region> readRegions(const std::string& path) {
    // If the file can't be opened, the first getline fails and the list comes back empty.
    std::ifstream in(path);
    std::vector<Region> regions;
    std::string line;
    bool inPageHeader = true;
    while (std::getline(in, line)) {
        if (line.empty()) {
            // A blank line ends a page, so the next unindented line may be a page name again.
            inPageHeader = true;
            continue;
        }
        const bool indented = line[0] == ' ' || line[0] == '\t';
        const size_t colon = line.find(':');
        if (!indented && colon == std::string::npos) {
            // A .png line counts as a page name until the page's first region is seen; after that
            // it is taken as a region. The length test also keeps size() - 4 from wrapping round
            // on short lines.
            if (inPageHeader && line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0) continue;
            inPageHeader = false;
            regions.push_back({line, 0, 0, 0, 0});
            continue;
        }
        // Drops unindented page settings, and also indented lines that come before any region, for
        // which back() would be undefined.
        if (!indented || regions.empty() || colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        key.erase(0, key.find_first_not_of(" \t"));
        std::istringstream values(line.substr(colon + 1));
        double a = 0, b = 0;
        char comma = 0;
        // For "  xy: 12, 34" the key is "xy", a is 12, the comma goes into its own char and b is
        // 34. Other keys are parsed the same way and then ignored.
        values >> a >> comma >> b;
        if (key == "xy") {
            regions.back().x = a;
            regions.back().y = b;
        } else if (key == "size") {
            regions.back().w = a;
            regions.back().h = b;
        }
    }
    return regions;
}

// Draws one body part by its region name; an unknown name draws nothing. The clip keeps soft edges
// and wide shapes from spilling into neighbouring regions of the page.
void drawRegion(cairo_t* cr, const Region& r, const PrincessLook& look) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    const double cx = r.x + r.w / 2;
    if (r.name == "hair") {
        // Makes 1.3 radii equal to half the region's width: a region 130 wide gives rad = 50,
        // centred 55 below its top.
        const double rad = r.w / 2 / 1.3;
        drawHairBack(cr, cx, r.y + rad * 1.1, rad, look);
    } else if (r.name == "head") {
        const double rad = std::min(r.w, r.h) / 2 / 1.12;
        drawPrincessHead(cr, cx, r.y + r.h * 0.56, rad, look);
    } else if (r.name == "dress") {
        drawGown(cr, cx, r.y + 2, r.y + r.h * 0.94, r.w / 2 * 0.95, look.dress);
    } else if (r.name == "torso") {
        roundedRect(cr, cx - r.w * 0.1, r.y + 2, r.w * 0.2, r.h * 0.3, r.w * 0.06);
        fillOnly(cr, palette::skin);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r.w * 0.45, r.y + r.h * 0.3);
        // The neckline's middle lies at (0.3 + 3 * 0.2 + 3 * 0.2 + 0.3) / 8 = 0.225 of the height,
        // so the bodice covers the foot of the neck painted before it.
        cairo_curve_to(cr, cx - r.w * 0.2, r.y + r.h * 0.2, cx + r.w * 0.2, r.y + r.h * 0.2, cx + r.w * 0.45,
                       r.y + r.h * 0.3);
        cairo_line_to(cr, cx + r.w * 0.3, r.y + r.h * 0.98);
        cairo_line_to(cr, cx - r.w * 0.3, r.y + r.h * 0.98);
        cairo_close_path(cr);
        fillSoft(cr, look.dress, r.w * 0.03);
        heart(cr, cx, r.y + r.h * 0.55, r.w * 0.18);
        fillOnly(cr, lighter(look.dress, 0.6));
    } else if (r.name == "arm_l" || r.name == "arm_r") {
        drawArm(cr, cx, r.y + r.w * 0.4, cx, r.y + r.h - r.w * 0.5, r.w * 0.5, look.dress);
        // The hand covers the sleeve's end and stops at h - 0.42w + 0.36w, just inside the region.
        ellipse(cr, cx, r.y + r.h - r.w * 0.42, r.w * 0.34, r.w * 0.36);
        fillSoft(cr, palette::skin, r.w * 0.05);
    }
    cairo_restore(cr);
}

// params: atlas (the hand-written atlas beside the manifest), dress, hair.
void skeletonPage(Frame& f) {
    PrincessLook look = lookFrom(f);
    // The atlas is read each time the page is drawn, so the regions there decide where the art
    // goes and nothing about their layout is repeated in code.
    for (const Region& region : readRegions(f.resourceDir + "/" + f.text("atlas"))) drawRegion(f.cr, region, look);
}

}  // namespace

void addCharacterRecipes(RecipeRegistry& registry) {
    registry.add("princess", princess);
    registry.add("shadow", shadow);
    registry.add("salon-body", salonBody);
    registry.add("salon-face", salonFace);
    registry.add("salon-hand", hand);
    registry.add("skeleton-page", skeletonPage);
}

}  // namespace assetgen
