# The program's path as the first argument of a desktop entry's Exec line. The Desktop Entry
# rules want an argument quoted only when it holds a reserved character; quoting a plain path
# anyway breaks launchers that keep the quotes (xdg-open in Debian 12's xdg-utils does), so a
# plain path stays as it is. A quoted one escapes ", `, $ and \, and the file format escapes
# each backslash once more; a literal percent is doubled either way, so it is no field code.
function(kelvoy_exec_argument out path)
  set(value "${path}")
  if(value MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" value "${value}")
    string(REPLACE "\\" "\\\\" value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE "%" "%%" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
