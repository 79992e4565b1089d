/*
 * Holds the codes of named keys in the order pressed, then appends them to the caller's queue at
 * the next poll.
 */
#include "platform/web/page_keys.h"

#include "platform/key_names.h"

namespace particulas {

bool PageKeys::press(std::string_view name) {
    const auto codes = key_codes(name);
    if (!codes) return false;
    waiting_.insert(waiting_.end(), codes->begin(), codes->end());
    return true;
}

void PageKeys::poll(KeyQueue& queue) {
    queue.insert(queue.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
}

}  // namespace particulas
