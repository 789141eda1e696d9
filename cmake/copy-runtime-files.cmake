# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Copies the generated files of one runtime folder (FROM) into another (TO):
# everything in its subfolders but the text data files that every build copies
# from the repo itself (the generated sprite file comes along). The executable
# at the top is left behind.
# Run with cmake -DFROM=... -DTO=... -P copy-runtime-files.cmake.
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "No runtime folder at ${FROM}: build the native game first")
endif()
file(GLOB repo_data "${SOURCE}/*/*.elf")
set(excludes)
foreach(file ${repo_data})
  get_filename_component(name "${file}" NAME)
  list(APPEND excludes PATTERN "${name}" EXCLUDE)
endforeach()
file(GLOB subdirs LIST_DIRECTORIES true "${FROM}/*")
foreach(dir ${subdirs})
  if(IS_DIRECTORY "${dir}")
    # file(COPY) skips files whose copy already has the same time stamp.
    file(COPY "${dir}" DESTINATION "${TO}" ${excludes})
  endif()
endforeach()
