#include "tools/assetgen/card_art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// Sources are drawn for this project and small; anything larger is not a card sheet.
constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

struct CardArt::Source {
    std::string path;
    RsvgHandle* handle = nullptr;
    ~Source() {
        if (handle) g_object_unref(handle);
    }
};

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
    int w = canvas.width(), h = canvas.height();
    // The card's outline in the document decides where the card lies and how it scales.
    double docW = 0, docH = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(source->handle, &docW, &docH)) docW = docH = 0;
    RsvgRectangle document{0, 0, docW, docH}, outline{}, logical{};
    std::string group = "#" + id, frame = group + "-frame";
    GError* error = nullptr;
    bool ok = docW > 0 && docH > 0 &&
              rsvg_handle_get_geometry_for_layer(source->handle, frame.c_str(), &document, &outline, &logical,
                                                 &error) &&
              outline.width > 0 && outline.height > 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    if (ok) {
        cairo_scale(cr, w / outline.width, h / outline.height);
        cairo_translate(cr, -outline.x, -outline.y);
        ok = rsvg_handle_render_layer(source->handle, cr, group.c_str(), &document, &error);
    }
    if (!ok) {
        yume::log("assetgen: %s: cannot draw %s: %s", source->path.c_str(), id.c_str(),
                  error ? error->message : "no size or outline");
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) {
        // Cairo keeps premultiplied native-endian ARGB; the canvas straight RGBA.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t p = row[x];
                uint32_t a = p >> 24;
                if (a == 0) continue;
                Rgba c{unpremultiply((p >> 16) & 0xff, a), unpremultiply((p >> 8) & 0xff, a),
                       unpremultiply(p & 0xff, a), static_cast<uint8_t>(a)};
                canvas.blend(x, y, c);
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace assetgen
