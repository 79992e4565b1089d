// Whether a name has a shape such as "####-##-## ##-##-## seed 42", where
// '#' stands for one decimal digit and every other character for itself.
// The tests use it instead of <regex>, whose automaton GCC 12 warns about
// (a false "may be used uninitialized") in builds with the sanitizers.
#pragma once

#include <cctype>
#include <string_view>

namespace particulas::testing {

inline bool has_shape(std::string_view name, std::string_view shape) {
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (shape[i] == '#' ? !digit : name[i] != shape[i]) return false;
    }
    return true;
}

}  // namespace particulas::testing
