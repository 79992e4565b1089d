/*
 * Sorts each pressed key into one of two queues, which a poll then drains into the caller's.
 */
#include "7-web/page_keys.h"

#include "6-run/key_names.h"

namespace particulas {

bool PageKeys::press(std::string_view name) {
    const auto codes = key_codes(name);
    if (!codes) return false;
    // A single code that front_key does not claim falls through to the console codes.
    if (codes->size() == 1) {
        if (const auto key = front_key(codes->front())) {
            front_.push_back(*key);
            return true;
        }
    }
    codes_.insert(codes_.end(), codes->begin(), codes->end());
    return true;
}

void PageKeys::poll(KeyQueue& codes, FrontKeyQueue& front) {
    // Appending keeps keys the caller already holds first; clearing stops a second delivery.
    codes.insert(codes.end(), codes_.begin(), codes_.end());
    codes_.clear();
    front.insert(front.end(), front_.begin(), front_.end());
    front_.clear();
}

}  // namespace particulas
