#include "engine/assets/pixel_decoding.h"

#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace yume {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openFile(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }

unsigned char* rowAt(void* pixels, int pitch, int y) {
    return static_cast<unsigned char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
}

// libpng's own reader with the transforms SDL_image applies, and no gamma change: every kind of
// PNG ends as 8-bit RGBA, written row by row into place.
bool decodePng(FILE* file, int width, int height, void* pixels, int pitch) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    if (static_cast<int>(png_get_image_width(png, info)) != width ||
        static_cast<int>(png_get_image_height(png, info)) != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, rowAt(pixels, pitch, y), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// Colour JPEGs and grey ones as SDL_image decodes them (the library's default methods), with the
// alpha channel added by the decoder itself. Anything else (CMYK) is left to SDL_image.
bool decodeJpeg(FILE* file, int width, int height, void* pixels, int pitch, bool& tryOther) {
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); };
    errors.manager.output_message = [](j_common_ptr) {};
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    const J_COLOR_SPACE space = jpeg.jpeg_color_space;
    if (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE) {
        tryOther = true;
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    if (static_cast<int>(jpeg.output_width) != width || static_cast<int>(jpeg.output_height) != height ||
        jpeg.output_components != 4) {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = rowAt(pixels, pitch, static_cast<int>(jpeg.output_scanline));
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    return true;
}

bool decodeWithSdlImage(const std::string& path, int width, int height, void* pixels, int pitch) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    const bool ok = raw->w == width && raw->h == height &&
                    SDL_ConvertPixels(width, height, raw->format->format, raw->pixels, raw->pitch,
                                      SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    SDL_FreeSurface(raw);
    return ok;
}

} // namespace

bool decodeImageInto(const std::string& path, int width, int height, void* pixels, int pitch) {
    if (width <= 0 || height <= 0 || !pixels || pitch < width * 4) return false;
    File file = openFile(path);
    if (!file) return false;
    unsigned char magic[3] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (got == 3 && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N')
        return decodePng(file.get(), width, height, pixels, pitch);
    if (got >= 2 && magic[0] == 0xFF && magic[1] == 0xD8) {
        bool tryOther = false;
        if (decodeJpeg(file.get(), width, height, pixels, pitch, tryOther)) return true;
        if (!tryOther) return false;
    }
    // A format of SDL_image's own (indexed palettes, CMYK, ...): decoded aside and converted.
    return decodeWithSdlImage(path, width, height, pixels, pitch);
}

} // namespace yume
