/*
 * Builds and draws 32-bit premultiplied pixel buffers whose one block of memory is both a GDI DIB
 * section and a GDI+ bitmap. Decoded images and GDI+-rendered forms both end with CheckOpacity,
 * and the blit functions read that flag to choose a plain copy over AlphaBlend. Each blit selects
 * the DIB into a temporary memory DC. PreparedImage passes its scaled forms to a RecentForms cache
 * keyed by ScaleKey, which renders each one through RenderPixels.
 */
#include "duilib/prepared_image.h"

#include <algorithm>
#include <array>

#include <objidl.h>
#include <shlwapi.h>

#include <cstring>
#include <gdiplus.h>

#include "common/win32/com_owner.h"
#include "common/win32/gdi_handle.h"

namespace duiimg {

std::unique_ptr<PixelBuffer> PixelBuffer::Make(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<PixelBuffer> buffer(new PixelBuffer());
    void* bits = nullptr;
    // At 32 bits a DIB row needs no padding, so the stride is exactly width * 4, which Row(y)
    // relies on.
    buffer->dib_.reset(win32::make_top_down_dib(nullptr, width, height, &bits).release());
    if (!buffer->dib_ || !bits) return nullptr;
    buffer->width_ = width;
    buffer->height_ = height;
    buffer->bits_ = static_cast<std::uint32_t*>(bits);  // a new DIB section is all zeroes
    // Wraps the DIB's own bits with the same stride, so GDI+ drawing and GDI blits see the same
    // pixels.
    buffer->bitmap_ = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                        static_cast<BYTE*>(bits));
    // Returning here destroys the buffer; bitmap_ is declared after dib_, so it is released before
    // the memory it reads.
    if (buffer->bitmap_->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return buffer;
}

PixelBuffer::~PixelBuffer() = default;

void PixelBuffer::CheckOpacity() {
    GdiFlush();  // GDI may still be writing into the section
    // Starts true, and the outer loop stops at the first alpha below 0xFF.
    opaque_ = true;
    for (int y = 0; y < height_ && opaque_; ++y) {
        const std::uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque_ = false;
                break;
            }
    }
}

RECT PixelBuffer::PaintedBounds() const {
    // Kept after the first call, so pixels changed later are not seen.
    if (painted_) return *painted_;
    GdiFlush();
    // Starts inverted so the first row with ink sets every side. With ink only at (1,1) and (2,1)
    // of a 4 x 3 buffer, row 1 gives x = 1 and right = 3, so the result is {1, 1, 3, 2}.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = Row(y);
        int x = 0;
        while (x < width_ && (row[x] >> 24) == 0) ++x;
        if (x == width_) continue;
        int right = width_;
        while ((row[right - 1] >> 24) == 0) --right;
        bounds.left = std::min<LONG>(bounds.left, x);
        bounds.right = std::max<LONG>(bounds.right, right);
        bounds.top = std::min<LONG>(bounds.top, y);
        // Rows are scanned in increasing order, so the last row with ink sets bottom.
        bounds.bottom = y + 1;
    }
    // With no ink, right stays 0 and left stays width; this turns that into an empty rectangle.
    if (bounds.right <= bounds.left) bounds = RECT{0, 0, 0, 0};
    painted_ = bounds;
    return bounds;
}

PreparedImage::PreparedImage(std::unique_ptr<PixelBuffer> pixels)
    : pixels_(std::move(pixels)), scaled_(kScaledFormsKept) {}

PreparedImage::~PreparedImage() = default;

const PixelBuffer* PreparedImage::Scaled(const ScaleKey& key, const std::function<void(Gdiplus::Graphics&)>& render) {
    // The key's destination size is the form's size. On a cache hit `render` is not called.
    return scaled_.Get(key, key.dw, key.dh, render);
}

std::size_t PreparedImage::ScaledFormCount() const { return scaled_.Count(); }

std::unique_ptr<PixelBuffer> RenderPixels(int width, int height, const std::function<void(Gdiplus::Graphics&)>& render) {
    std::unique_ptr<PixelBuffer> form = PixelBuffer::Make(width, height);
    if (!form) return nullptr;
    {
        // The scope ends the Graphics before CheckOpacity reads the pixels.
        Gdiplus::Graphics g(form->Bitmap());
        if (g.GetLastStatus() != Gdiplus::Ok) return nullptr;
        render(g);
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    form->CheckOpacity();
    return form;
}

std::unique_ptr<PixelBuffer> DecodeToPremultiplied(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    const win32::unique_com<IStream> stream(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    if (!stream) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
    int w = static_cast<int>(decoded->GetWidth()), h = static_cast<int>(decoded->GetHeight());
    std::unique_ptr<PixelBuffer> result = PixelBuffer::Make(w, h);
    if (!result) return nullptr;
    // GDI+ converts the pixels while reading them out (one pass, no resampling); the
    // rows go into our own memory, which also lets the stream go.
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData from{};
    // Asking for PARGB makes GDI+ premultiply while copying out, matching what AlphaBlend expects.
    if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &from) != Gdiplus::Ok) return nullptr;
    // Copied row by row because the locked stride may differ from w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(result->Row(y), static_cast<const BYTE*>(from.Scan0) + static_cast<std::ptrdiff_t>(y) * from.Stride,
                    static_cast<std::size_t>(w) * 4);
    decoded->UnlockBits(&from);
    decoded.reset();  // the decoded bitmap reads from the stream: it goes first
    result->CheckOpacity();
    return result;
}

bool BlitPixels(HDC dc, const PixelBuffer& pixels, int dx, int dy, int width, int height, int sx, int sy) {
    const win32::unique_memory_dc source(CreateCompatibleDC(dc));
    if (!source) return false;
    // Declared after `source`, so it is destroyed before the DC.
    const win32::select_object_guard selected(source.get(), pixels.Dib());
    if (!selected.selected()) return false;
    if (pixels.Opaque()) return BitBlt(dc, dx, dy, width, height, source.get(), sx, sy, SRCCOPY) != FALSE;
    // AC_SRC_ALPHA with constant alpha 255 blends by each pixel's own alpha, which must already be
    // premultiplied.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, dx, dy, width, height, source.get(), sx, sy, width, height, blend) != FALSE;
}

namespace {

// No pixel of the part (x, y, width, height) of `pixels` shows anything.
bool WhollyTransparent(const PixelBuffer& pixels, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
        const std::uint32_t* line = pixels.Row(row);
        for (int column = x; column < x + width; ++column)
            if ((line[column] >> 24) != 0) return false;
    }
    return true;
}

}  // namespace

bool BlitNineParts(HDC dc, const PixelBuffer& pixels, const RECT& dest, int edge, const RECT& clip) {
    const win32::unique_memory_dc source(CreateCompatibleDC(dc));
    if (!source) return false;
    const win32::select_object_guard selected(source.get(), pixels.Dib());
    if (!selected.selected()) return false;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Per axis: the three spans of the destination and of the source.
    struct Span {
        long to, length;  // destination
        int from, size;   // source
    };
    // Source layout is corner, one middle pixel, corner. With edge 3 and dest 10..30, the spans
    // are {10,3,0,3}, {13,14,3,1} and {27,3,4,3}.
    const auto spans = [edge](long start, long end) {
        return std::array<Span, 3>{Span{start, edge, 0, edge}, Span{start + edge, end - start - 2 * edge, edge, 1},
                                   Span{end - edge, edge, edge + 1, edge}};
    };
    const std::array<Span, 3> columns = spans(dest.left, dest.right), rows = spans(dest.top, dest.bottom);
    bool drawn = true;
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            // The visible part; along a stretched span the source stays its one pixel.
            const long left = std::max(column.to, clip.left), right = std::min(column.to + column.length, clip.right);
            const long top = std::max(row.to, clip.top), bottom = std::min(row.to + row.length, clip.bottom);
            if (right <= left || bottom <= top) continue;
            const bool wide = column.size == 1, tall = row.size == 1;
            // An unstretched span starts its source where the clip cut in. With column.to 27 and
            // clip.left 28, sx = 4 + 1 = 5.
            const int sx = column.from + (wide ? 0 : static_cast<int>(left - column.to));
            const int sy = row.from + (tall ? 0 : static_cast<int>(top - row.to));
            // A stretched span always reads its single source pixel, whatever width it covers.
            const int sw = wide ? 1 : static_cast<int>(right - left), sh = tall ? 1 : static_cast<int>(bottom - top);
            const int dw = static_cast<int>(right - left), dh = static_cast<int>(bottom - top);
            // The inside of a border is empty: blending it, stretched over a whole
            // panel, cost Wine most of a millisecond for nothing.
            if (!pixels.Opaque() && WhollyTransparent(pixels, sx, sy, sw, sh)) continue;
            const BOOL ok = pixels.Opaque()
                                ? StretchBlt(dc, left, top, dw, dh, source.get(), sx, sy, sw, sh, SRCCOPY)
                                : AlphaBlend(dc, left, top, dw, dh, source.get(), sx, sy, sw, sh, blend);
            // Once any piece fails the result is false, but the remaining pieces are still drawn.
            drawn = drawn && ok;
        }
    }
    return drawn;
}

}  // namespace duiimg
