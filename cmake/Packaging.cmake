# What `cmake --install` puts beside the program, and the Debian package
# that `cpack -G DEB` makes of an installed tree.  Included last from the top
# CMakeLists.txt, so that every install rule of the project is known.

include(GNUInstallDirs)

install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/particulas-plot
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian ships manual pages compressed, and `man` reads them either way.
# -n keeps the source's name and time out of the .gz, so that two builds of
# the same pages give the same package.
set(particulas_man_pages particulas.1 particulas-plot.1)
find_program(PARTICULAS_GZIP gzip)
set(particulas_man_files)
foreach(page IN LISTS particulas_man_pages)
  set(source ${PROJECT_SOURCE_DIR}/doc/${page})
  if(PARTICULAS_GZIP)
    set(compressed ${PROJECT_BINARY_DIR}/doc/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
      COMMAND sh -c "\"$1\" -9nc \"$2\" >\"$3\"" sh ${PARTICULAS_GZIP} ${source} ${compressed}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND particulas_man_files ${compressed})
  else()
    list(APPEND particulas_man_files ${source})
  endif()
endforeach()
add_custom_target(particulas_man_pages ALL DEPENDS ${particulas_man_files})
install(FILES ${particulas_man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(PARTICULAS_MAINTAINER
    "Seed 4e325220 maintainers <maintainers@users.noreply.c-seed-4e325220.example>"
    CACHE STRING "Maintainer named in the Debian package, as Name <address>")

set(CPACK_PACKAGE_NAME particulas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PARTICULAS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "ideal gas in a box with a moving piston, to watch and measure")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "particulas simulates 1000 free point particles in a box of 300 x Ly x 300\n"
    "length units whose y wall is a piston moving between 20 and 300.  It shows\n"
    "the gas in a window and writes the pressure on three walls and P.V/T to\n"
    "text files every 200 sweeps, and histograms of the y velocities on\n"
    "request.  particulas-plot turns those files into PNG plots with gnuplot.\n"
    "Meant for physics students and teachers.")
set(CPACK_STRIP_FILES TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (SDL2, libpng, the C++ runtime) are found
# by dpkg-shlibdeps, from the dpkg-dev package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only particulas-plot needs gnuplot, and any of Debian's gnuplot packages
# will do: the program itself runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")

include(CPack)
