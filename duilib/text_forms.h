// Texts rasterised once onto transparent pixels and kept, so that a label drawn again
// unchanged (a page shown again, a window redrawn in full) costs one blend instead of
// a GDI+ text layout and the rasterising of every glyph, which under Wine is most of a
// full frame. One per window (paint manager), like the shape forms. Every drawing of a
// text goes through its form, the first one too, so a label looks the same to the
// last bit in every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "duilib/prepared_image.h"

namespace duipaint {

// Everything the pixels of a drawn text depend on but its position. Cheap fields
// first: a kept form is found by comparing keys in this order.
struct TextKey {
    int width = 0, height = 0;
    std::uint32_t argb = 0;
    unsigned style = 0;
    const void* font = nullptr;  // the paint manager's font object; forms go when fonts change
    std::wstring text;
    bool operator==(const TextKey&) const = default;
};

class TextForms {
public:
    // A settings page shows a few dozen texts; a window and its pages fit in this.
    static constexpr std::size_t kFormsKept = 128;
    // 16 MiB of pixels at most, whatever the sizes of the text boxes.
    static constexpr std::size_t kPixelBudget = 4u << 20;
    // A larger text box is drawn directly.
    static constexpr long long kLargestArea = 1024LL * 768LL;

    // The form for `key`, drawn by `render` onto transparent pixels of the key's size
    // the first time. Null when the caller is to draw the text itself: for an empty
    // or a very large text box, or when no pixels can be had.
    const duiimg::PixelBuffer* Get(const TextKey& key, const std::function<void(Gdiplus::Graphics&)>& render);

    // Forgets every form (a font was replaced: its object, and so the keys naming it,
    // may be reused).
    void Clear() { forms_.Clear(); }
    std::size_t Count() const { return forms_.Count(); }
    std::size_t PixelsKept() const { return forms_.PixelsKept(); }

private:
    duiimg::RecentForms<TextKey> forms_{kFormsKept, kPixelBudget};
};

}  // namespace duipaint
