# The Debian package that `cpack -G DEB` makes of the installed tree
# (cmake/Install.cmake).  Needs cmake/Release.cmake; included last from the
# top CMakeLists.txt, so that CPack sees every install rule of the project.

# Who answers for the package, as Name <address>.  The first of these that
# is set: -DPARTICULAS_MAINTAINER; Debian's own DEBEMAIL ("Name <address>",
# or the address with the name in DEBFULLNAME), as dch and dh_make read
# them; the signer of the latest packaging/changelog entry.  The environment
# is read when the build folder is configured.
set(PARTICULAS_MAINTAINER "" CACHE STRING
    "Maintainer named in the Debian package, as Name <address>; empty: DEBEMAIL and DEBFULLNAME, else the signer of the latest packaging/changelog entry")
if(PARTICULAS_MAINTAINER)
  set(particulas_maintainer "${PARTICULAS_MAINTAINER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<")
  set(particulas_maintainer "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(particulas_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(particulas_maintainer "${PARTICULAS_RELEASE_SIGNER}")
endif()
if(NOT particulas_maintainer MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@([^<>@ ]+\\.[^<>@ ]+)>$")
  message(FATAL_ERROR "The package's maintainer must be 'Name <user@host.domain>', not '${particulas_maintainer}' "
                      "(set -DPARTICULAS_MAINTAINER, or DEBFULLNAME and DEBEMAIL)")
endif()
# Addresses that can never reach anyone (RFC 2606 and 6761).
if(CMAKE_MATCH_1 MATCHES "(^|\\.)(example|invalid|test|localhost|example\\.(com|net|org))$")
  message(WARNING "The package's maintainer ${particulas_maintainer} has an address that reaches nobody")
endif()

set(CPACK_PACKAGE_NAME particulas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${particulas_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "ideal gas in a box with a moving piston, to watch and measure")
set(particulas_web_description "")
if(PARTICULAS_WEB_PAGE_BUILT)
  string(CONCAT particulas_web_description
      "The same gas runs in a web browser from one offline page, which\n"
      "particulas-web opens or names, to copy to a course site or a USB stick.\n")
endif()
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "particulas simulates 1000 free point particles in a box of 300 x Ly x 300\n"
    "length units whose y wall is a piston moving between 20 and 300.  It shows\n"
    "the gas in a window and writes the pressure on three walls and P.V/T to\n"
    "text files every 200 sweeps, and histograms of the y velocities on\n"
    "request.  particulas-plot turns those files into PNG plots with gnuplot;\n"
    "particulas-batch runs a grid of settings over many seeds on every core\n"
    "or on a Slurm cluster, and gathers the statistics over them.\n"
    "${particulas_web_description}"
    "Without the recommended SDL 2 and Xlib, as on a cluster's nodes, it runs\n"
    "headless only.  Meant for physics students and teachers.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${PARTICULAS_PACKAGE_PREFIX})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (the C++ runtime) are its dependencies,
# found by dpkg-shlibdeps, from the dpkg-dev package.  The rest is
# recommended: what a desktop wants and a cluster's node does without,
# which `apt-get install --no-install-recommends` leaves out.
# - The window's SDL 2 and Xlib, loaded only when a window opens
#   (src/5-os/sdl_library.h): headless runs, --help and --version never load
#   them, and a window asked for without them is refused in one line that
#   names the library.  2.0.12 is the oldest SDL that Debian's symbols file
#   gives for any function the window binds, as dpkg-shlibdeps found it when
#   the program linked SDL.  With them the package's dependencies come to
#   57 packages, against 4 without (the closure that `apt-cache depends
#   --recurse` gives on Debian 12).
# - gnuplot, for particulas-plot alone; any of Debian's gnuplot packages.
# - xdg-open, with which particulas-web opens the page (without it, it
#   names the page's file).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(particulas_recommends)
if(PARTICULAS_WINDOW)
  list(APPEND particulas_recommends "libsdl2-2.0-0 (>= 2.0.12)" libx11-6)
endif()
list(APPEND particulas_recommends "gnuplot-nox | gnuplot")
if(PARTICULAS_WEB_PAGE_BUILT)
  list(APPEND particulas_recommends xdg-utils)
endif()
string(JOIN ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS ${particulas_recommends})
# Suggested: particulas-batch runs its blocks through GNU parallel where it
# is there (else xargs), and submits them to Slurm with sbatch when asked.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, slurm-client")

# Every file in the package, and the package's own members, carry the time
# of the changelog's latest entry, unless the builder gives another in
# SOURCE_DATE_EPOCH (as dpkg-buildpackage does, from the same changelog):
# two builds of one tree give the same bytes.  cpack reads this file when
# it runs, and so does what it tells.
string(CONCAT particulas_cpack_config
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "  set(ENV{SOURCE_DATE_EPOCH} ${PARTICULAS_RELEASE_EPOCH})\n"
    "endif()\n")
if(NOT PARTICULAS_WEB_PAGE_BUILT)
  string(APPEND particulas_cpack_config
      "message(STATUS \"The package carries no browser page and no particulas-web: \"\n"
      "               \"${PARTICULAS_WEB_PAGE_MISSING}\")\n")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT "${particulas_cpack_config}" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
