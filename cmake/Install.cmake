# What `cmake --install` puts beside the program: the plot and batch tools,
# the manual pages, the menu entry and its icon, the licence and the changelog.  The
# Debian package (cmake/Packaging.cmake) is made of this tree.  Needs
# cmake/Release.cmake.

include(GNUInstallDirs)

install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/particulas-plot ${PROJECT_SOURCE_DIR}/tools/particulas-batch
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian ships manual pages and changelogs compressed, and `man` and
# `zless` read them either way.  -n keeps the source's name and time out of
# the .gz, so that two builds of the same text give the same bytes.
find_program(PARTICULAS_GZIP gzip)

# particulas_compressed(SOURCE OUTPUT_VARIABLE): the file to install for
# SOURCE, which is SOURCE.gz in the build tree when gzip is there.
function(particulas_compressed source output_variable)
  if(NOT PARTICULAS_GZIP)
    set(${output_variable} ${source} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND sh -c "\"$1\" -9nc \"$2\" >\"$3\"" sh ${PARTICULAS_GZIP} ${source} ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${output_variable} ${compressed} PARENT_SCOPE)
endfunction()

# The manual pages carry the version and the date of the release they
# describe; their sources hold @PROJECT_VERSION@ and @PARTICULAS_RELEASE_DATE@
# in the .TH line.  The pages ready to read are in the build's doc/.
set(particulas_man_files)
foreach(page particulas.1 particulas-plot.1 particulas-batch.1)
  configure_file(${PROJECT_SOURCE_DIR}/doc/${page} ${PROJECT_BINARY_DIR}/doc/${page} @ONLY)
  particulas_compressed(${PROJECT_BINARY_DIR}/doc/${page} installed)
  list(APPEND particulas_man_files ${installed})
endforeach()
install(FILES ${particulas_man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in Debian's machine-readable form, made from LICENSE so that
# there is one text of it: "Copyright (c) YEARS HOLDER" gives the Copyright
# field, the text after it the licence, indented, with "." for each empty
# line.  Debian's name for this MIT licence is Expat.
set(particulas_license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${particulas_license_file})
file(READ ${particulas_license_file} particulas_license)
if(NOT particulas_license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE: expected 'MIT License', an empty line, 'Copyright (c) YEARS HOLDER', "
                      "an empty line and the licence's text")
endif()
set(particulas_copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" particulas_license_text)
string(REPLACE "\n\n" "\n.\n" particulas_license_text "${particulas_license_text}")
string(REPLACE "\n" "\n " particulas_license_text " ${particulas_license_text}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/doc/copyright @ONLY NEWLINE_STYLE UNIX CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @particulas_copyright_holders@
License: Expat
@particulas_license_text@
")

particulas_compressed(${PARTICULAS_CHANGELOG} particulas_changelog_file)
if(PARTICULAS_GZIP)
  set(particulas_changelog_name changelog.gz)
else()
  set(particulas_changelog_name changelog)
endif()
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${particulas_changelog_file} DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME ${particulas_changelog_name})
add_custom_target(particulas_docs ALL DEPENDS ${particulas_man_files} ${particulas_changelog_file})

# The menu entry starts the window; its icon is the box with the gas and the
# piston as the program draws it (tools/make-icons made the committed PNGs).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/particulas.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
