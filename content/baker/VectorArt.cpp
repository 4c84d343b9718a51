/*
 * Turns a fixed table of SVG clip art into pictures trimmed to their visible pixels, using librsvg
 * to draw and cairo surfaces to hold the pixels. Render walks the table and sends each path
 * through RenderFile, which draws the document twice: a probe to find where the drawing sits on
 * its page, then a final pass scaled to that drawing. Trimmed serves both passes. An empty Image
 * signals failure throughout, and the reason travels in the error string up to the caller.
 */
#include "VectorArt.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace baker {

const std::vector<VectorArt::Source>& VectorArt::Sources()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<Source> sources = {
        {"carton", "containers/cardboard_box_jarno_vasa_.svg"},
        {"wickerbasket", "containers/cesto_architetto_frances_01.svg"},
        {"paperbag", "containers/paperbag1_juliane_krug.svg"},
        {"strongbox", "containers/ammo_can_ganson.svg"},
        {"strawberry", "food/fruit/strawberry.svg"},
        {"orange", "food/fruit/orange_simple.svg"},
        {"lime", "food/fruit/lime_whole_ganson.svg"},
        {"applecore", "food/fruit/apple_core_01.svg"},
        {"applepie", "food/fruit/pie_apple.svg"},
        {"champignon", "food/champignon_01.svg"},
        {"rubberstamp", "office/stamp_01.svg"},
        {"tapedispenser", "office/scotch_rollandin_france_01.svg"},
        {"eraser", "office/eraser.svg"},
        {"pinnednote", "office/note_with_pin_nicu_bucul_02.svg"},
        {"ballpen", "office/ballpoint_pen_jonathan_d_01.svg"},
        {"iron", "tools/ferro_da_stiro_architett_01.svg"},
        {"hurricanelamp", "tools/hurricane_lamp_ganson.svg"},
        {"leafrake", "tools/leafrake_benji_park_01.svg"},
        {"paintroller", "tools/paint_roller_gerald_g._01.svg"},
        {"horseshoemagnet", "tools/calamita_architetto_fran_01.svg"},
        {"scalpel", "tools/scalpel_jon_campbell_01.svg"},
        {"vacuum", "tools/vacuum_cleaner_mariusz_k_01.svg"},
        {"oldcamera", "electronics/macchina_fotografica_di_01.svg"},
        {"pillbottle", "science/medicine/barattolo_di_pillole_arc_01.svg"},
        {"flask", "science/chemistry_flask_matthew__01.svg"},
        {"acorn", "plants/acorn_jonathan_dietrich_01.svg"},
        {"potato", "plants/potato_nicu_buculei_01.svg"},
        {"daffodil", "plants/daffodil_jonathan_dietri_01.svg"},
        {"hikingboot", "recreation/holiday/hiking_boot_jarno_vasama_.svg"},
        {"birthdaycake", "recreation/holiday/birthday_cake.svg"},
        {"partyhat", "recreation/party/hat_01.svg"},
    };
    return sources;
}

bool VectorArt::Knows(const std::string& word)
{
    // A linear scan, exact and case-sensitive; it consults only the table, so a known word does
    // not prove that its file exists.
    const auto& s = Sources();
    return std::any_of(s.begin(), s.end(), [&](const Source& x) { return x.word == word; });
}

namespace {

// The drawn part of a rendered picture: clip art often sits on a page much larger than itself.
Image Trimmed(const Image& full)
{
    full.Flush();
    // The box starts inverted, so the first visible pixel sets all four edges; if none is found,
    // maxX stays -1 and an empty Image is returned.
    int minX = full.Width(), minY = full.Height(), maxX = -1, maxY = -1;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            if (full.AlphaAt(x, y) > 8) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return Image();
    // Both edges are inclusive, hence the + 1: visible columns 10 to 19 give a width of 10.
    Image out(maxX - minX + 1, maxY - minY + 1);
    cairo_t* cr = cairo_create(out.Surface());
    cairo_set_source_surface(cr, full.Surface(), -minX, -minY);
    cairo_paint(cr);
    cairo_destroy(cr);
    out.Flush();
    return out;
}

// Renders one file so that its drawn part spans `size` pixels on its longest side: once at the page size to find the
// drawing, then again scaled to the drawing.
Image RenderFile(const std::string& path, int size, std::string& error)
{
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!handle) {
        error = path + ": " + (err ? err->message : "cannot be read");
        if (err)
            g_error_free(err);
        return Image();
    }
    gdouble w = 0, h = 0;
    // An SVG may declare no size that converts to pixels; the logical rectangle of the whole
    // document (null id) then stands in for the page.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            w = logical.width;
            h = logical.height;
        }
    }
    // Checked before the division by the longer side below, and it bounds the page at 20000 either
    // way.
    if (w < 1 || h < 1 || w > 20000 || h > 20000) {
        g_object_unref(handle);
        error = path + ": no usable page size";
        return Image();
    }
    // Draws the whole page at the given scale, shifted by dx, dy, onto an iw by ih canvas;
    // whatever falls outside is clipped. The cairo context is destroyed and the surface flushed
    // before anyone reads pixels.
    auto render = [&](double scale, double dx, double dy, int iw, int ih) {
        Image img(iw, ih);
        cairo_t* cr = cairo_create(img.Surface());
        const RsvgRectangle viewport{dx, dy, w * scale, h * scale};
        GError* e = nullptr;
        const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &e) != FALSE;
        if (e)
            g_error_free(e);
        cairo_destroy(cr);
        img.Flush();
        return ok ? std::move(img) : Image();
    };
    // The probe's longer side is 512 pixels: a 1024 by 512 page gets scale 0.5 and a 512 by 256
    // probe.
    const double probeScale = 512.0 / std::max(w, h);
    const Image probe = render(probeScale, 0.0, 0.0, static_cast<int>(std::ceil(w * probeScale)),
                               static_cast<int>(std::ceil(h * probeScale)));
    const Image drawn = probe.Valid() ? Trimmed(probe) : Image();
    if (!drawn.Valid()) {
        g_object_unref(handle);
        error = path + ": renders empty";
        return Image();
    }
    // the drawing's box at the probe scale, found again from the trimmed size and a scan of the probe
    probe.Flush();
    // Trimmed returns only the cut-out, not its offset, so the left and top edges are searched
    // again; the alpha threshold must match the one in Trimmed.
    int minX = probe.Width(), minY = probe.Height();
    for (int y = 0; y < probe.Height(); ++y)
        for (int x = 0; x < probe.Width(); ++x)
            if (probe.AlphaAt(x, y) > 8) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    // Say the drawing covers 400 by 200 probe pixels from x = 100 and size is 320: k is 0.8, the
    // canvas is 328 by 168, and dx is 4 - 80 = -76, which puts the drawing's left edge at x = 4.
    const double k = size / double(std::max(drawn.Width(), drawn.Height()));
    const double scale = probeScale * k;
    // The margin keeps edge pixels that rounding or antialiasing pushes outward; the last Trimmed
    // call removes what stays blank.
    const int pad = 4;
    Image full = render(scale, pad - minX * k, pad - minY * k, static_cast<int>(drawn.Width() * k) + 2 * pad,
                        static_cast<int>(drawn.Height() * k) + 2 * pad);
    g_object_unref(handle);
    Image out = full.Valid() ? Trimmed(full) : Image();
    if (!out.Valid())
        error = path + ": renders empty";
    return out;
}

} // namespace

bool VectorArt::Render(const std::string& dir, std::map<std::string, Image>& out, std::string& error)
{
    for (const Source& s : Sources()) {
        // Stops at the first failure, leaving the pictures already added in `out`. A word already
        // present in `out` keeps its old picture, since emplace does not overwrite.
        Image img = RenderFile(dir + "/" + s.file, kRenderSize, error);
        if (!img.Valid())
            return false;
        out.emplace(s.word, std::move(img));
    }
    return true;
}

} // namespace baker
