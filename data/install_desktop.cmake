# Install-time part of the desktop integration, run by `cmake --install` with
# the prefix chosen then (not the one known at configure time):
#  - bin/profchamp, a relative link to the executable in its private folder,
#    so that the help page is found beside the real executable;
#  - the .desktop entry, its Exec pointing at the installed launcher.
# Expects PROFCHAMP_DESKTOP_SOURCE and PROFCHAMP_PRIVATE_DIR (relative).

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(link "${root}/bin/profchamp")
message(STATUS "Installing: ${link}")
file(MAKE_DIRECTORY "${root}/bin")
file(REMOVE "${link}")
file(CREATE_LINK "../${PROFCHAMP_PRIVATE_DIR}/profchamp" "${link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")

# Exec takes the path quoted: inside the quotes " ` $ \ get a backslash, the
# entry's own escaping then doubles every backslash, and % is written %%.
set(exec "${CMAKE_INSTALL_PREFIX}/${PROFCHAMP_PRIVATE_DIR}/profchamp-launch")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

set(entry "${root}/share/applications/profchamp.desktop")
message(STATUS "Installing: ${entry}")
file(READ "${PROFCHAMP_DESKTOP_SOURCE}" text)
string(REGEX MATCH "\nExec=[^\n]*" line "${text}")  # a plain replace: no regex escapes in the path
string(REPLACE "${line}" "\nExec=\"${exec}\"" text "${text}")
file(WRITE "${entry}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
