# Joins the page's script modules (src/7-web/script/*.js) into one plain
# script, so that the page stays one file that opens from file://, where a
# browser loads no module files.  Each module is an ES module of a strict,
# small form:
#
#   import { a, b } from './other.js';       at the start of a line, on one line
#   export function f() / export const C = / export class K
#
# and becomes a function of its own, run once, after the modules it imports,
# whose exports are the object it returns:
#
#   modules.other = (function () { ...; return { a: a, b: b }; })();
#   modules.main = (function () { const { a, b } = modules.other; ... })();
#
# Its comment lines and indentation are left out of the page.  Exports are
# functions and constants only (no `export let`): an import is
# a copy taken when the module starts, so state stays behind a module's
# functions.  The build stops on any other form of import or export, on a
# name imported that its module does not export, and on modules that import
# each other in a circle.  Used by inline_page.cmake:
#
#   include(join_script.cmake)
#   join_script(DIR ENTRY VARIABLE)   ENTRY.js and all it imports, from DIR

# JavaScript is full of ";", which CMake's lists would split on: the text
# holds this in its place while it is taken apart.
set(_script_semicolon "<script-semicolon>")

# Stops the build on `line` of module `name`, which breaks `rule`.
function(_script_refuse name line rule)
  string(STRIP "${line}" line)
  string(REPLACE "${_script_semicolon}" ";" line "${line}")
  message(FATAL_ERROR "${name}.js: ${rule}, not as \"${line}\"")
endfunction()

# The imports of module `name`, whose text is in `text_var`: the modules
# they name joined first, each name checked against what its module
# exports, and each import made the copy of those names.
function(_script_imports dir name text_var)
  set(s "${_script_semicolon}")
  set(text "${${text_var}}")
  string(REGEX MATCHALL "\nimport[ {][^\n]*" imports "${text}")
  foreach(line IN LISTS imports)
    set(rule "an import is joined only as \"import { a, b } from './module.js';\" on one line")
    if(NOT line MATCHES "^\nimport { ([A-Za-z0-9_$, ]+) } from '\\./([a-z][a-z0-9_]*)\\.js'${s}$")
      _script_refuse(${name} "${line}" "${rule}")
    endif()
    set(from ${CMAKE_MATCH_2})
    string(REPLACE "," ";" wanted "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_1 MATCHES " as ")
      _script_refuse(${name} "${line}" "${rule}")
    endif()
    _script_module(${dir} ${from})
    get_property(offered GLOBAL PROPERTY _script_exports_${from})
    foreach(wanted_name IN LISTS wanted)
      string(STRIP "${wanted_name}" wanted_name)
      if(NOT wanted_name IN_LIST offered)
        message(FATAL_ERROR "${name}.js imports ${wanted_name} from ${from}.js, which does not export it")
      endif()
    endforeach()
  endforeach()
  string(REGEX REPLACE "\nimport ({[^}\n]*}) from '\\./([a-z][a-z0-9_]*)\\.js'${s}" "\nconst \\1 = modules.\\2${s}"
         text "${text}")
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# The names module `name` exports, into `names_var`, and its text in
# `text_var` without the word export.
function(_script_exports name text_var names_var)
  set(text "${${text_var}}")
  string(REGEX MATCHALL "\nexport[ {][^\n]*" exports "${text}")
  set(names "")
  foreach(line IN LISTS exports)
    if(NOT line MATCHES "^\nexport (async function|function|const|class) ([A-Za-z_$][A-Za-z0-9_$]*)")
      _script_refuse(${name} "${line}" "only functions, constants and classes are exported, as \"export function f\"")
    endif()
    list(APPEND names ${CMAKE_MATCH_2})
  endforeach()
  string(REGEX REPLACE "\nexport " "\n" text "${text}")
  set(${text_var} "${text}" PARENT_SCOPE)
  set(${names_var} "${names}" PARENT_SCOPE)
endfunction()

# Module `name` joined, after the modules it imports, unless it is already.
function(_script_module dir name)
  get_property(state GLOBAL PROPERTY _script_state_${name})
  if(state STREQUAL "done")
    return()
  elseif(state STREQUAL "open")
    message(FATAL_ERROR "the page's script modules import each other in a circle, through ${name}.js")
  endif()
  set_property(GLOBAL PROPERTY _script_state_${name} open)
  if(NOT EXISTS ${dir}/${name}.js)
    message(FATAL_ERROR "the page's script has no module ${name}.js in ${dir}")
  endif()
  file(READ ${dir}/${name}.js text)
  string(FIND "${text}" "${_script_semicolon}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name}.js holds \"${_script_semicolon}\", which joining the modules cannot tell from a \";\"")
  endif()
  set(s "${_script_semicolon}")
  string(REPLACE ";" "${s}" text "\n${text}")
  # Lines that are comments, and the indentation, weigh a fifth of the
  # page's script and do nothing in the page.  A line that starts with //
  # is a comment wherever no template literal could hold it: none may.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  string(FIND "${text}" "`" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name}.js holds a ` outside a comment line of its own: the page's script has no template "
                        "literals, whose lines joining would take for comments")
  endif()
  _script_imports(${dir} ${name} text)
  _script_exports(${name} text names)
  set(returned "")
  foreach(export_name IN LISTS names)
    string(APPEND returned " ${export_name}: ${export_name},")
  endforeach()
  string(REGEX REPLACE ",$" " " returned "${returned}")

  get_property(joined GLOBAL PROPERTY _script_joined)
  string(APPEND joined "\n// ${name}.js\nmodules.${name} = (function () {${text}\nreturn {${returned}}${s}\n})()${s}\n")
  set_property(GLOBAL PROPERTY _script_joined "${joined}")
  set_property(GLOBAL PROPERTY _script_exports_${name} "${names}")
  set_property(GLOBAL PROPERTY _script_state_${name} done)
endfunction()

function(join_script dir entry variable)
  set_property(GLOBAL PROPERTY _script_joined "")
  _script_module(${dir} ${entry})
  get_property(joined GLOBAL PROPERTY _script_joined)
  string(REPLACE "${_script_semicolon}" ";" joined "${joined}")
  set(${variable} "(function () {\n'use strict';\nconst modules = {};\n${joined}})();\n" PARENT_SCOPE)
endfunction()
