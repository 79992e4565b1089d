// Whether a standard descriptor is a terminal, as the machine the program
// runs on sees it.  Under node (particulas-cli.js) the program's standard
// descriptors are node's own, but Emscripten's file system takes all three
// for terminals whatever they are, so node is asked instead: a file or a
// pipe on stderr gets no status line and no summary there either.
#pragma once

namespace particulas {

bool is_terminal(int fd);

}  // namespace particulas
