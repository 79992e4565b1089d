# The release this tree builds, as packaging/changelog records it.  Its
# latest entry must name the project's version, so that the program, the
# manual pages, the package and the changelog never disagree; the entry's
# date becomes the manual pages' date (the same for every build of the
# tree, wherever and whenever it is made), and the entry's signer the
# package's maintainer unless the builder names another.
#
# Sets PARTICULAS_RELEASE_DATE (YYYY-MM-DD), PARTICULAS_RELEASE_EPOCH (the
# entry's time in seconds since 1970, as dpkg-parsechangelog gives it: the
# SOURCE_DATE_EPOCH of every file the package holds) and
# PARTICULAS_RELEASE_SIGNER ("Name <address>").
#
# Then the hardening every Debian package gets, for the binaries the build
# makes: included before the targets are made, so that it reaches all of
# them.

set(PARTICULAS_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PARTICULAS_CHANGELOG})
file(STRINGS ${PARTICULAS_CHANGELOG} particulas_changelog_lines)

# The first line of a Debian changelog entry:  package (version) distribution; urgency=...
list(GET particulas_changelog_lines 0 particulas_heading)
if(NOT particulas_heading MATCHES "^particulas \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog must begin with an entry 'particulas (VERSION) ...', not: ${particulas_heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's latest entry is version ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()

# The entry's last line:  " -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ"
set(particulas_trailer "")
foreach(line IN LISTS particulas_changelog_lines)
  if(line MATCHES "^ -- ")
    set(particulas_trailer "${line}")
    break()
  endif()
endforeach()
if(NOT particulas_trailer MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-2][0-9]:[0-5][0-9]:[0-6][0-9]) ([-+][0-9][0-9][0-9][0-9])$")
  message(FATAL_ERROR "packaging/changelog: the latest entry has no ' -- Name <address>  date' line in Debian's form")
endif()
set(PARTICULAS_RELEASE_SIGNER "${CMAKE_MATCH_1}")
set(particulas_day "${CMAKE_MATCH_2}")
set(particulas_month_name "${CMAKE_MATCH_3}")
set(particulas_year "${CMAKE_MATCH_4}")
set(particulas_clock "${CMAKE_MATCH_5}")
set(particulas_zone "${CMAKE_MATCH_6}")
set(particulas_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND particulas_months ${particulas_month_name} particulas_month)
if(particulas_month LESS 0)
  message(FATAL_ERROR "packaging/changelog: '${particulas_month_name}' is not a month")
endif()
math(EXPR particulas_month "${particulas_month} + 1")
if(particulas_month LESS 10)
  set(particulas_month "0${particulas_month}")
endif()
string(LENGTH "${particulas_day}" particulas_day_digits)
if(particulas_day_digits EQUAL 1)
  set(particulas_day "0${particulas_day}")
endif()
set(PARTICULAS_RELEASE_DATE "${particulas_year}-${particulas_month}-${particulas_day}")

# The entry's time as seconds since 1970-01-01 00:00:00 UTC: the days before
# its date in the Gregorian calendar, counted in years that begin on 1 March
# so that the leap day ends a year, then its clock less its zone's offset.
set(particulas_march_year ${particulas_year})
math(EXPR particulas_march_month "${particulas_month} - 3")
if(particulas_month LESS_EQUAL 2)
  math(EXPR particulas_march_year "${particulas_year} - 1")
  math(EXPR particulas_march_month "${particulas_month} + 9")
endif()
math(EXPR particulas_days
     "365 * ${particulas_march_year} + ${particulas_march_year} / 4 - ${particulas_march_year} / 100
      + ${particulas_march_year} / 400 + (153 * ${particulas_march_month} + 2) / 5 + ${particulas_day} - 1 - 719468")
string(REGEX MATCH "^(..):(..):(..)$" particulas_clock "${particulas_clock}")
set(particulas_seconds "${CMAKE_MATCH_1} * 3600 + ${CMAKE_MATCH_2} * 60 + ${CMAKE_MATCH_3}")
string(REGEX MATCH "^([-+])(..)(..)$" particulas_zone "${particulas_zone}")
set(particulas_offset "${CMAKE_MATCH_1}(${CMAKE_MATCH_2} * 3600 + ${CMAKE_MATCH_3} * 60)")
math(EXPR PARTICULAS_RELEASE_EPOCH "${particulas_days} * 86400 + ${particulas_seconds} - (${particulas_offset})")

# The hardening Debian builds its packages with: the flags dpkg-buildflags
# (from dpkg-dev) gives with `hardening=+all`, as a package's rules ask for
# them: fortified string, memory and I/O functions, a strong stack
# protector, format checks, and relocations read-only and bound at start
# (-z relro -z now); Debian's compiler makes position-independent programs
# by default.  DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_* in the environment
# change them as for any package.  None of it changes a result: the
# arithmetic's flags (CMakeLists.txt) are untouched, and the build type
# keeps its own -O (dpkg-buildflags' -O2 and -g are left out), so that the
# golden runs hold the hardened program.  Fortification needs an optimising
# build; a Debug build goes without it.  Only for this machine's own
# programs: not for WebAssembly, another machine's or a sanitized or
# fuzzing build, which are not packaged.
option(PARTICULAS_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(PARTICULAS_DPKG_BUILDFLAGS dpkg-buildflags)
if(PARTICULAS_HARDENING AND NOT (EMSCRIPTEN OR CMAKE_CROSSCOMPILING OR PARTICULAS_SANITIZE OR PARTICULAS_FUZZ))
  if(NOT PARTICULAS_DPKG_BUILDFLAGS)
    message(STATUS "Not hardened: dpkg-buildflags is not installed (Debian package dpkg-dev: tools/install-deps all)")
  else()
    foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                ${PARTICULAS_DPKG_BUILDFLAGS} --get ${flags}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE particulas_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE particulas_status)
      if(NOT particulas_status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${flags} failed (${particulas_status}); "
                            "configure with -DPARTICULAS_HARDENING=OFF to build without its flags")
      endif()
      separate_arguments(particulas_${flags} UNIX_COMMAND "${particulas_${flags}}")
      list(FILTER particulas_${flags} EXCLUDE REGEX "^-(O|g)")
    endforeach()
    string(JOIN " " particulas_hardening ${particulas_CPPFLAGS} ${particulas_CXXFLAGS} ${particulas_LDFLAGS})
    message(STATUS "Hardened with dpkg-buildflags: ${particulas_hardening}")
    list(TRANSFORM particulas_CPPFLAGS REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
    add_compile_options(${particulas_CPPFLAGS} ${particulas_CXXFLAGS})
    add_link_options(${particulas_LDFLAGS})
  endif()
endif()
