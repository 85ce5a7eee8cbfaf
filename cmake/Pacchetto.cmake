# The Debian package, made by CPack from an installed tree (scripts/pacchetto
# builds it from a Release build: `cpack -G DEB` in the build directory).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rubricanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gruppo Rubricanto")
set(CPACK_PACKAGE_CONTACT "Gruppo Rubricanto <info@rubricanto.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard that catalogues files into text, HTML or XML lists")
# Lines of less than 80 characters, as the field wants them; an empty line
# parts two paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Rubricanto is a wizard, in English or Italian as the desktop speaks, that"
  "makes a list of files. You name a start folder, the extensions to look"
  "for and the sort order, choose which facts about each file go into the"
  "list (name, size, date, folder, volume and, for MP3 files, the title,"
  "artist, album, year and comment of the ID3 tag) and in which order, pick"
  "a layout, and Rubricanto walks the folders and builds the list."
  ""
  "The list can be previewed and saved as plain text, added to a text file,"
  "written as an HTML table with or without links to the files, or as an XML"
  "tree grouped by folder."
  ""
  "The package also holds rubricanto-batch, which makes the same list from a"
  "settings file without windows, for example every night from cron.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripping leaves the compilers' .comment notes in the programs; Debian's
# own packages drop them, and so does this one. This runs after the
# programs are installed (and stripped), when the package is made.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(programma rubricanto rubricanto-batch)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${programma}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://rubricanto.example.org/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries it links come from dpkg-shlibdeps; what it uses without
# linking is named here. The windows are laid out for the condensed DejaVu
# face, so without it their captions are cut: a dependency. Opening files
# and addresses (xdg-open) and Qt's own texts (its standard buttons and file
# dialogs) in the user's language are wanted on any
# desktop, but the program works without them: recommendations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")

include(CPack)
