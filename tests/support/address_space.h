// A process held to the address space it has, or a little more: how a test
// runs part of the program out of memory, or shows that it keeps within a
// bound.  Done in a process of its own (fork), and not under
// AddressSanitizer, whose shadow memory takes terabytes of address space.
#pragma once

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace particulas::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCanBeHeld = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceCanBeHeld = false;
#else
inline constexpr bool kAddressSpaceCanBeHeld = true;
#endif
#else
inline constexpr bool kAddressSpaceCanBeHeld = true;
#endif

// The process's address space now, in bytes; 0 when it cannot be read.
inline rlim_t address_space() {
    std::ifstream status("/proc/self/status");
    long kib = 0;
    for (std::string word; status >> word;) {
        if (word == "VmSize:") status >> kib;
    }
    return static_cast<rlim_t>(kib) * 1024;
}

// Holds the address space to what the process has now, `more` besides.
inline bool hold_address_space(rlim_t more) {
    const rlim_t now = address_space();
    const rlimit limit{now + more, now + more};
    return now > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace particulas::testing
