// Whether the file --screenshot names is one the run writes itself.  The
// picture is written last, over whatever is there: aimed at pvt.dat it would
// replace the run's data with a PNG, so such a name is refused up front.
#pragma once

#include <string>

namespace particulas {

// The name of the data file in the current folder that `path` leads to
// ("pressao.dat", "pvt.dat", "VEL_n.DAT"), or "" when it leads to none.
// The same file under another spelling counts: another path to this folder,
// a link, a symbolic link, a hard link.
std::string data_file_at(const std::string& path);

}  // namespace particulas
