/*
 * Converts between float colours and PNG bytes through libpng's simplified API, by way of a packed
 * 8-bit RGBA buffer. Encode and Decode each turn the rows upside down, so a round trip keeps the
 * picture upright. Write puts Encode's result on disk and is where failures are logged; the other
 * two report through what they return or store in the error string.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/math/Color32.h"

namespace engine {

std::vector<uint8_t> PngCodec::Encode(int width, int height, const std::vector<Color>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return {};
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (int y = 0; y < height; ++y) {
        // The file's first row is the last one in memory: with height 3, y = 0 reads row 2.
        const Color* row = &pixels[static_cast<size_t>(height - 1 - y) * width];
        uint8_t* out = &rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            Color32 c(row[x]);
            out[4 * x] = c.r, out[4 * x + 1] = c.g, out[4 * x + 2] = c.b, out[4 * x + 3] = c.a;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call just works out the size; the second one fills the buffer and sets
    // size to the bytes written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    file.resize(size);
    return file;
}

bool PngCodec::Decode(const std::vector<uint8_t>& png, int& width, int& height, std::vector<Color>& pixels,
                      std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Failures leave through here, before width, height and pixels are assigned, so the caller's
    // values stay as they were.
    auto fail = [&](const char* what) {
        if (error) *error = what;
        png_image_free(&image);
        return false;
    };
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return fail(image.message[0] ? image.message : "not a PNG image");
    // Refuse sizes that would not fit an int index before allocating anything.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
        return fail("PNG image size out of range");
    // Reading the header set this to the file's own format; replacing it makes libpng convert to
    // RGBA, and PNG_IMAGE_SIZE below depends on it. At the largest accepted size the buffer takes
    // 2^30 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return fail(image.message);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        Color* row = &pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<Color>(Color32(in[4 * x], in[4 * x + 1], in[4 * x + 2], in[4 * x + 3]));
    }
    png_image_free(&image);
    return true;
}

bool PngCodec::Write(const std::string& path, int width, int height, const std::vector<Color>& pixels) {
    std::vector<uint8_t> file = Encode(width, height, pixels);
    std::string error;
    if (file.empty()) {
        Log::Error("Could not encode the PNG image for " + path);
        return false;
    }
    if (!AtomicFile::Write(path, std::string(file.begin(), file.end()), 0644, &error)) {
        Log::Error("Could not write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
