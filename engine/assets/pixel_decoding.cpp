/*
 * Turns a whole PNG or JPEG in memory into RGBA rows in the caller's buffer. Both paths check
 * their arguments, route library errors to a longjmp, read the header, compare its size with the
 * one given, and only then write rows. An error while reading lands in the setjmp branch, which
 * frees the decoder and returns Failed; rows written before it stay in the buffer. All decoder
 * state is local to the call.
 */
#include "engine/assets/pixel_decoding.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>

namespace yume {

namespace {

unsigned char* rowAt(void* pixels, int pitch, int y) {
    return static_cast<unsigned char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
}

struct PngSource {
    std::string_view bytes;
    size_t at = 0;
};

// libpng expects exactly `count` bytes or no return at all, and png_error jumps away. As `at`
// never passes the end, the subtraction cannot wrap.
void readPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) png_error(png, "file cut short");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

} // namespace

// libpng's own reader with the transforms SDL_image applies, and no gamma change: every kind of
// PNG ends as 8-bit RGBA, each row decoded in its place.
PixelDecoding decodePngInto(std::string_view bytes, int width, int height, void* pixels, int pitch) {
    if (width <= 0 || height <= 0 || pitch < width * 4) return PixelDecoding::Failed;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) {
        png_longjmp(p, 1);
    }, [](png_structp, png_const_charp) {});
    if (!png) return PixelDecoding::Failed;
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes};
    // setjmp gives 0 at first and 1 when an error jumps back, so this block also serves failures
    // in the png calls below.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PixelDecoding::Failed;
    }
    png_set_read_fn(png, &source, readPngBytes);
#ifdef PNG_IGNORE_ADLER32
    // zlib's running checksum of the inflated rows costs a fifth of decoding an atlas page, and
    // catches nothing the chunks' own checksums and the decoder's bounds do not.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height))
        png_error(png, "not the size its header gave");
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // 7 for an interlaced file, otherwise 1. Each pass visits all rows and adds to the pixels
    // earlier passes left there, so the buffer must keep its contents between them.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "not RGBA");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, rowAt(pixels, pitch, y), nullptr);
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return PixelDecoding::Decoded;
}

namespace {

// `manager` must stay first: libjpeg hands back only a pointer to it, which is cast to JpegErrors
// to reach `escape`.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

} // namespace

// Colour and grey JPEGs as SDL_image decodes them (the library's default methods), the alpha
// channel added by the decoder itself.
PixelDecoding decodeJpegInto(std::string_view bytes, int width, int height, void* pixels, int pitch) {
    if (width <= 0 || height <= 0 || pitch < width * 4 || bytes.empty()) return PixelDecoding::Failed;
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    // libjpeg's default handler ends the process, and a replacement must not return.
    errors.manager.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); };
    errors.manager.output_message = [](j_common_ptr) {};
    // Set before jpeg_create_decompress, which can already fail; destroying the zeroed struct then
    // does nothing.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&jpeg);
        return PixelDecoding::Failed;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    const J_COLOR_SPACE space = jpeg.jpeg_color_space;
    if (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE) {
        jpeg_destroy_decompress(&jpeg);
        return PixelDecoding::Unsupported;
    }
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    // The output size is settled once decompression starts; a mismatch leaves before any row is
    // written.
    if (jpeg.output_width != static_cast<JDIMENSION>(width) || jpeg.output_height != static_cast<JDIMENSION>(height) ||
        jpeg.output_components != 4) {
        jpeg_destroy_decompress(&jpeg);
        return PixelDecoding::Failed;
    }
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = rowAt(pixels, pitch, static_cast<int>(jpeg.output_scanline));
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    return PixelDecoding::Decoded;
}

} // namespace yume
