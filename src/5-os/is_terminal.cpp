#include "5-os/is_terminal.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A page in a browser has no terminal at all.
EM_JS(int, node_isatty, (int fd), {
    if (typeof process === 'undefined' || typeof require === 'undefined') return 0;
    try {
        return require('tty').isatty(fd) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
#endif

namespace particulas {

bool is_terminal(int fd) {
#ifdef __EMSCRIPTEN__
    return node_isatty(fd) == 1;
#else
    return ::isatty(fd) == 1;
#endif
}

}  // namespace particulas
