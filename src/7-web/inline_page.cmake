# Puts the page together as one file: page.html with its markers replaced
# by page.css, the WebAssembly module's script, its code (CODE, packed by
# pack_code.mjs into PACKED: deflated, as base64) and that code's size,
# the page's script, its modules in script/ joined into one from
# script/main.js (join_script.cmake), the version, and the program's icons
# (the menu's, from ICONS/NxN/apps/particulas.png) as data addresses.  Run
# by the build (src/7-web/CMakeLists.txt):
#
#   cmake -DPAGE_DIR=DIR -DMODULE=particulas-web.js -DCODE=particulas-web.wasm -DPACKED=FILE -DOUT=index.html
#         -DVERSION=V -DICONS=DIR -P inline_page.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable PAGE_DIR MODULE CODE PACKED OUT VERSION ICONS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "inline_page.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ ${PAGE_DIR}/page.html page)
file(READ ${PAGE_DIR}/page.css style)
include(${CMAKE_CURRENT_LIST_DIR}/join_script.cmake)
join_script(${PAGE_DIR}/script main script)
file(READ ${MODULE} module)
file(SIZE ${CODE} code_size)
file(READ ${PACKED} packed)
if(NOT packed MATCHES "^[A-Za-z0-9+/=]+$")
  message(FATAL_ERROR "${PACKED} is not the module's code as base64")
endif()

# Inside a <script> element the HTML parser ends the script at the first
# "</script", whatever the JavaScript means by it: written "<\/script" it
# means the same wherever JavaScript can hold it (a string, a regular
# expression, a comment).  "<!--" would change how the parser looks for that
# end, and has no such spelling that is safe everywhere; none of our scripts
# holds one, and a new one stops the build.
foreach(name script module)
  string(REPLACE "</script" "<\\/script" ${name} "${${name}}")
  string(REPLACE "</SCRIPT" "<\\/SCRIPT" ${name} "${${name}}")
  string(FIND "${${name}}" "<!--" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the ${name} holds \"<!--\", which cannot stand inside a <script> element")
  endif()
endforeach()
string(REPLACE "</style" "<\\/style" style "${style}")

foreach(marker "/*(page.css)*/" "/*(module)*/" "/*(script)*/" "(module-code)" "(module-size)" "(version)" "(icon-32)"
               "(icon-64)")
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page.html has no ${marker} marker")
  endif()
endforeach()
string(REPLACE "(version)" "${VERSION}" page "${page}")
string(REPLACE "(module-size)" "${code_size}" page "${page}")
string(REPLACE "(module-code)" "${packed}" page "${page}")
# CMake has no base64: each byte of an icon as %HH, which a data address
# takes as well, for the few hundred bytes an icon has.
foreach(size 32 64)
  file(READ ${ICONS}/${size}x${size}/apps/particulas.png icon HEX)
  string(REGEX REPLACE "(..)" "%\\1" icon "${icon}")
  string(REPLACE "(icon-${size})" "data:image/png,${icon}" page "${page}")
endforeach()
string(REPLACE "/*(page.css)*/" "${style}" page "${page}")
# Each part after the markers it could hold: nothing in one is taken for a marker.
string(REPLACE "/*(module)*/" "${module}" page "${page}")
string(REPLACE "/*(script)*/" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
