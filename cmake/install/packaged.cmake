# Run by CPack over the staged files of the Debian package: the programs'
# folder gets the mark by which the programs know that the package manager
# owns their files (their data then goes to the user's data folder).
file(GLOB_RECURSE _programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/marrowby/Marrowby")
if(NOT _programs)
  message(FATAL_ERROR "no lib/marrowby/Marrowby under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(_program IN LISTS _programs)
  get_filename_component(_folder "${_program}" DIRECTORY)
  file(WRITE "${_folder}/installed-by-package" "${CPACK_PACKAGE_NAME}\n")
endforeach()
