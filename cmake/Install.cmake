# What `cmake --install` puts beside the program: the plot and batch tools,
# the browser page and particulas-web, the manual pages, the menu entry, its
# icon and its AppStream metainfo, the licence, the changelog and the
# teacher's guide.  The Debian package (cmake/Packaging.cmake) is made of
# this tree.  Needs cmake/Release.cmake.

include(GNUInstallDirs)

# Where the Debian package installs, for the texts that name a path.
set(PARTICULAS_PACKAGE_PREFIX /usr)

install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/particulas-plot ${PROJECT_SOURCE_DIR}/tools/particulas-batch
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Installed programs lose the compiler's .comment section as well as their
# symbols, as Debian strips them (the section names the compiler, nothing
# that runs reads it).  Runs after the program's own install rule.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:particulas>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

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

# The browser page, ready-made: tools/build-web builds it with Emscripten,
# as the page tests do and in the same folder (tests/web), so that the suite
# finds it built and tests the very page the package carries.  The build
# keeps it as the release's particulas-web-VERSION.html, and the install
# puts it in share/particulas/web/index.html with particulas-web, the
# command that opens it.  Without Emscripten the page is left out, and so is
# particulas-web; the build and the package say so.
option(PARTICULAS_WEB_PAGE "Build the browser page (needs Emscripten) and install it" ON)
# PARTICULAS_WEB_PAGE_MISSING says why a build has no page.
set(PARTICULAS_WEB_PAGE_BUILT OFF)
set(PARTICULAS_WEB_PAGE_MISSING "")
if(EMSCRIPTEN OR CMAKE_CROSSCOMPILING OR PARTICULAS_SANITIZE OR PARTICULAS_FUZZ)
  set(PARTICULAS_WEB_PAGE_MISSING "a WebAssembly, cross, sanitized or fuzzing build makes no page")
elseif(NOT PARTICULAS_WEB_PAGE)
  set(PARTICULAS_WEB_PAGE_MISSING "the build was configured with -DPARTICULAS_WEB_PAGE=OFF")
else()
  find_program(PARTICULAS_EMCMAKE emcmake)
  if(PARTICULAS_EMCMAKE)
    set(PARTICULAS_WEB_PAGE_BUILT ON)
  else()
    set(PARTICULAS_WEB_PAGE_MISSING "Emscripten is not installed (Debian package emscripten: tools/install-deps test)")
    message(STATUS "No browser page in this build or its package: ${PARTICULAS_WEB_PAGE_MISSING}")
  endif()
endif()
set(PARTICULAS_WEB_PAGE_FILE ${PROJECT_BINARY_DIR}/particulas-web-${PROJECT_VERSION}.html)
set(particulas_web_page_dir ${CMAKE_INSTALL_DATADIR}/particulas/web)
set(particulas_web_page_path ${PARTICULAS_PACKAGE_PREFIX}/${particulas_web_page_dir}/index.html)
set(particulas_web_binary "")
set(particulas_pages doc/particulas.1 doc/particulas-plot.1 doc/particulas-batch.1)
if(PARTICULAS_WEB_PAGE_BUILT)
  if(BUILD_TESTING)
    set(particulas_web ${PROJECT_BINARY_DIR}/tests/web)
  else()
    set(particulas_web ${PROJECT_BINARY_DIR}/web)
  endif()
  # The page's own build is make's too: the jobs it is given are its own.
  add_custom_target(particulas-web-page ALL
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
            sh ${PROJECT_SOURCE_DIR}/tools/build-web --build ${particulas_web}/build ${particulas_web}/site
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${particulas_web}/site/index.html ${PARTICULAS_WEB_PAGE_FILE}
    BYPRODUCTS ${PARTICULAS_WEB_PAGE_FILE}
    COMMENT "The browser page: ${PARTICULAS_WEB_PAGE_FILE}"
    VERBATIM)
  install(FILES ${PARTICULAS_WEB_PAGE_FILE} DESTINATION ${particulas_web_page_dir} RENAME index.html)
  file(RELATIVE_PATH particulas_web_page_from_bindir
       /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${particulas_web_page_dir}/index.html)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/particulas-web ${PROJECT_BINARY_DIR}/particulas-web @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/particulas-web DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND particulas_pages packaging/particulas-web.1)
  set(particulas_web_binary "\n    <binary>particulas-web</binary>")
endif()

# The manual pages carry the version and the date of the release they
# describe; their sources hold @PROJECT_VERSION@ and @PARTICULAS_RELEASE_DATE@
# in the .TH line.  The pages ready to read are in the build's doc/.
set(particulas_man_files)
foreach(source ${particulas_pages})
  get_filename_component(page ${source} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/${source} ${PROJECT_BINARY_DIR}/doc/${page} @ONLY)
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

# What software centres show of the program: AppStream metainfo, under the
# reverse-domain id AppStream asks for (the project's GitHub account), tied
# to the menu entry by its file name.
set(PARTICULAS_APPSTREAM_ID io.github.particulas.particulas)
set(particulas_metainfo ${PROJECT_BINARY_DIR}/doc/${PARTICULAS_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/particulas.metainfo.xml ${particulas_metainfo} @ONLY)
install(FILES ${particulas_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# What lintian would wrongly blame the package for, each with its reason;
# the page's only where the package carries it.
set(particulas_overrides ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
if(PARTICULAS_WEB_PAGE_BUILT)
  list(APPEND particulas_overrides ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-web)
endif()
set(particulas_overrides_text "")
foreach(overrides ${particulas_overrides})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${overrides})
  file(READ ${overrides} text)
  if(particulas_overrides_text)
    string(APPEND particulas_overrides_text "\n")
  endif()
  string(APPEND particulas_overrides_text "${text}")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/doc/lintian-overrides CONTENT "${particulas_overrides_text}" @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/doc/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME particulas)

# The teacher's guide and the plots it shows (doc/plot-*.png), beside the
# licence, for a school that has only the package.
file(GLOB particulas_guide_plots ${PROJECT_SOURCE_DIR}/doc/plot-*.png)
install(FILES ${PROJECT_SOURCE_DIR}/doc/teachers-guide.md ${particulas_guide_plots}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
