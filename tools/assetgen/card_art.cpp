/*
 * Turns groups of SVG sheets into card pictures. The sheets of a folder are parsed once and their
 * handles kept; a frame is then drawn by finding the first sheet with both its group and its
 * outline, rendering that group into a temporary Cairo surface of the canvas's size and
 * compositing the result onto the canvas. The check for a frame uses the same lookup as the
 * drawing, so names can be tested ahead of time. Sheets are searched in load order.
 */
#include "tools/assetgen/card_art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// Sources are drawn for this project and small; anything larger is not a card sheet.
constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

// Alpha must not be zero, since it is the divisor. Adding half of alpha rounds to nearest: channel
// 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap keeps a channel larger than its alpha
// from wrapping in the cast.
uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Draws the group `id` so that its outline "<id>-frame" covers the whole surface. Returns what
// went wrong, or nothing.
std::string drawFitted(RsvgHandle* handle, const std::string& id, cairo_surface_t* surface) {
    double docW = 0, docH = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &docW, &docH) || docW <= 0 || docH <= 0)
        return "the sheet has no width and height";
    // The sheet at its own size is the viewport for both measuring and rendering, so the outline's
    // coordinates hold for the drawing too.
    RsvgRectangle document{0, 0, docW, docH}, outline{}, logical{};
    std::string group = "#" + id, frame = group + "-frame";
    GError* error = nullptr;
    // An empty outline fails here without setting an error, which is how the message below tells
    // it from a librsvg failure. It also keeps zero out of the divisions in the scale.
    bool ok =
        rsvg_handle_get_geometry_for_layer(handle, frame.c_str(), &document, &outline, &logical, &error) &&
        outline.width > 0 && outline.height > 0;
    if (ok) {
        cairo_t* cr = cairo_create(surface);
        // With the scale set first, the translation is in sheet units. An outline 100 wide at x =
        // 50 on a 200 pixel surface gets scale 2, so x = 50 lands on 0 and x = 150 on 200. The
        // axes scale separately, so other proportions are stretched.
        cairo_scale(cr, cairo_image_surface_get_width(surface) / outline.width,
                    cairo_image_surface_get_height(surface) / outline.height);
        cairo_translate(cr, -outline.x, -outline.y);
        ok = rsvg_handle_render_layer(handle, cr, group.c_str(), &document, &error);
        cairo_destroy(cr);
    }
    std::string problem = ok ? "" : error ? error->message : "its outline is empty";
    if (error) g_error_free(error);
    return problem;
}

// Cairo keeps premultiplied native-endian ARGB; the canvas straight RGBA.
void blendPremultiplied(Canvas& canvas, cairo_surface_t* surface) {
    // Pending drawing has to reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            uint32_t p = row[x], a = p >> 24;
            // Skipping clear pixels also keeps a zero alpha away from unpremultiply.
            if (a == 0) continue;
            canvas.blend(x, y,
                         {unpremultiply((p >> 16) & 0xff, a), unpremultiply((p >> 8) & 0xff, a),
                          unpremultiply(p & 0xff, a), static_cast<uint8_t>(a)});
        }
    }
}

} // namespace

// Owns one reference to the parsed sheet; the path is kept for log messages.
struct CardArt::Source {
    std::string path;
    RsvgHandle* handle = nullptr;
    ~Source() {
        if (handle) g_object_unref(handle);
    }
};

// Defined here because destroying the vector of sources needs the complete Source type.
CardArt::CardArt() = default;
CardArt::~CardArt() = default;

std::string artId(const std::string& frameName) {
    return fs::path(frameName).replace_extension().string();
}

void CardArt::load(const std::string& folder, std::vector<std::string>& errors) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes find prefer the same sheet on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::uintmax_t size = fs::file_size(file, ec);
        if (ec || size > kMaxSourceBytes) {
            errors.push_back(file.string() + ": not a card source (unreadable or over 4 MiB)");
            continue;
        }
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
        if (!handle) {
            errors.push_back(file.string() + ": " + (error ? error->message : "cannot be read"));
            if (error) g_error_free(error);
            continue;
        }
        auto source = std::make_unique<Source>();
        source->path = file.string();
        source->handle = handle;
        _sources.push_back(std::move(source));
    }
}

const CardArt::Source* CardArt::find(const std::string& id) const {
    std::string group = "#" + id, outline = group + "-frame";
    for (const auto& s : _sources)
        if (rsvg_handle_has_sub(s->handle, group.c_str()) && rsvg_handle_has_sub(s->handle, outline.c_str()))
            return s.get();
    return nullptr;
}

bool CardArt::has(const std::string& frameName) const {
    return find(artId(frameName)) != nullptr;
}

bool CardArt::render(Canvas& canvas, const std::string& frameName) const {
    std::string id = artId(frameName);
    const Source* source = find(id);
    if (!source || !canvas.valid()) return false;
    // Cairo returns an error surface rather than null, so the status is tested and the surface
    // destroyed on both outcomes.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width(), canvas.height());
    std::string problem = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
                              ? drawFitted(source->handle, id, surface)
                              : "no room for the picture";
    // A failed drawing stays in the temporary surface and leaves the canvas untouched.
    if (problem.empty())
        blendPremultiplied(canvas, surface);
    else
        yume::log("assetgen: %s: cannot draw %s: %s", source->path.c_str(), id.c_str(), problem.c_str());
    cairo_surface_destroy(surface);
    return problem.empty();
}

} // namespace assetgen
