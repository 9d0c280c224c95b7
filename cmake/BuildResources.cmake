# Makes DEST (the build folder's resources/) a folder of links to every entry of SOURCE (the
# source tree's resources/), except fonts/, which is a real folder holding links to the
# committed fonts and a copy of the bundled UI font FONT (Debian's fonts-dejavu-core; it is
# not committed). A build writes only into its own folder, never into the source tree, and
# the game finds the font at "fonts/DejaVuSans" under the resource root next to it.
#   cmake -DSOURCE=... -DDEST=... -DFONT=... -P BuildResources.cmake
if(IS_SYMLINK "${DEST}")
  # An older build folder linked resources/ itself to the source tree.
  file(REMOVE "${DEST}")
endif()
file(MAKE_DIRECTORY "${DEST}/fonts")
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(entry ${entries})
  if(NOT entry STREQUAL "fonts" AND NOT EXISTS "${DEST}/${entry}")
    file(CREATE_LINK "${SOURCE}/${entry}" "${DEST}/${entry}" SYMBOLIC)
  endif()
endforeach()
file(GLOB fonts RELATIVE "${SOURCE}/fonts" "${SOURCE}/fonts/*")
foreach(font ${fonts})
  if(NOT EXISTS "${DEST}/fonts/${font}")
    file(CREATE_LINK "${SOURCE}/fonts/${font}" "${DEST}/fonts/${font}" SYMBOLIC)
  endif()
endforeach()
if(EXISTS "${FONT}")
  file(COPY "${FONT}" DESTINATION "${DEST}/fonts")
endif()
