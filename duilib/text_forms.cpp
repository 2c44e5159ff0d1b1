/*
 * Rejects empty or oversized text boxes, then passes any other key to the recent-forms cache,
 * which draws the text on a miss.
 */
#include "duilib/text_forms.h"

namespace duipaint {

const duiimg::PixelBuffer* TextForms::Get(const TextKey& key, const std::function<void(Gdiplus::Graphics&)>& render) {
    // The area is multiplied as long long so large sizes cannot overflow int; 1024x768 is
    // accepted, 1024x769 is rejected.
    if (key.width <= 0 || key.height <= 0 || static_cast<long long>(key.width) * key.height > kLargestArea)
        return nullptr;
    return forms_.Get(key, key.width, key.height, render);
}

}  // namespace duipaint
