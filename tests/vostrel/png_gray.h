// A reader of the 8-bit gray PNG files Ghostscript's "pnggray" device
// writes, for measuring renderings of EPS files.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vostreltest {

// Decodes an 8-bit gray PNG into a top-down array of pixels and measures the darkest value in a
// box given in millimetres. Read walks the chunks, takes the size from IHDR and joins the IDAT
// data. It inflates that data with zlib, then undoes each row's filter using pixels already
// decoded. Darkest reads width, height and pixels as Read leaves them, so it only measures an
// image once Read has returned true.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row by row from the top

    unsigned char At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // The darkest pixel of a box of a page rendered at 72 dpi (mm, y
    // upward); 255 for a box off the image.
    int Darkest(double x0, double y0, double x1, double y1) const {
        const double px = 72 / 25.4;
        int darkest = 255;
        // Rows are flipped because y grows upward here. On a 142-row image, y1 = 20 mm gives row
        // int(142 - 56.7) = 85 and y0 = 10 mm gives row 113.
        for (int y = static_cast<int>(height - y1 * px); y <= static_cast<int>(height - y0 * px); ++y)
            for (int x = static_cast<int>(x0 * px); x <= static_cast<int>(x1 * px); ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && At(x, y) < darkest) darkest = At(x, y);
        return darkest;
    }

    // Reads a non-interlaced 8-bit gray PNG; false for anything else.
    bool Read(const std::string& png) {
        if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
        std::string idat;
        std::size_t pos = 8;
        auto be32 = [&](std::size_t at) {
            return (std::uint32_t(static_cast<unsigned char>(png[at])) << 24) |
                   (std::uint32_t(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (std::uint32_t(static_cast<unsigned char>(png[at + 2])) << 8) |
                   std::uint32_t(static_cast<unsigned char>(png[at + 3]));
        };
        while (pos + 8 <= png.size()) {
            const std::uint32_t len = be32(pos);
            const std::string type = png.substr(pos + 4, 4);
            // Each chunk has 12 bytes of framing (length, type, CRC) around its data. The CRC is
            // skipped.
            if (pos + 12 + len > png.size()) return false;
            const std::string data = png.substr(pos + 8, len);
            if (type == "IHDR") {
                width = static_cast<int>(be32(pos + 8));
                height = static_cast<int>(be32(pos + 12));
                // The IHDR bytes checked are bit depth 8, colour type 0 (gray) and interlace
                // method 0.
                if (data[8] != 8 || data[9] != 0 || data[12] != 0) return false;  // depth, colour, interlace
            } else if (type == "IDAT") {
                idat += data;
            }
            pos += 12 + len;
        }
        // With one byte per pixel, each inflated row is one filter-type byte followed by width
        // bytes.
        const std::size_t stride = static_cast<std::size_t>(width) + 1;
        std::vector<unsigned char> raw(stride * height);
        uLongf rawLen = raw.size();
        // An inflated size other than the exact expected one is treated as failure.
        if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
            rawLen != raw.size())
            return false;
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y) {
            const unsigned char filter = raw[y * stride];
            for (int x = 0; x < width; ++x) {
                // a, b and c are the left, upper and upper-left decoded neighbours, taken as 0
                // outside the image.
                const int a = x > 0 ? pixels[y * width + x - 1] : 0;
                const int b = y > 0 ? pixels[(y - 1) * width + x] : 0;
                const int c = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
                int v = raw[y * stride + 1 + x];
                switch (filter) {
                    case 1: v += a; break;
                    case 2: v += b; break;
                    case 3: v += (a + b) / 2; break;
                    case 4: {
                        const int p = a + b - c;
                        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                        // This is the Paeth predictor: on ties it picks a, then b.
                        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                        break;
                    }
                    default: break;
                }
                // The narrowing cast wraps the sum modulo 256, as the filter arithmetic requires.
                pixels[y * width + x] = static_cast<unsigned char>(v);
            }
        }
        return true;
    }
};

}  // namespace vostreltest
