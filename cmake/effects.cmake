# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The sound list, wav/racket.elf, is the one list of the game's effects. The
# game reads it at run time to number its effects; the build reads it here, so
# that everything else naming an effect follows it: the enum the code plays them
# by (Sound<Name> in sound/effectlist.h), the generator's table of makers
# (make<Name> in tools/sounds/soundgen.cpp), the WAV files the build writes and
# the names the web page makes (SOUND_NAMES).
#
# The list is read the way the game's scanner reads it (src/data/scanner.h): on
# each line the first colon makes an entry when the character right before it
# is a tag, here `#` or `w`, and the entry runs to the first blank or backslash.
# The build stops with the line at fault when it cannot follow the list:
#   - one count entry, before the first name, equal to the number of names
#     (the game would otherwise leave a slot empty or pass a name over);
#   - each name lower-case letters and digits, from a letter (it is also the
#     enum's and the maker's name, with its first letter in capitals);
#   - no name twice;
#   - a remark that starts with a number gives the entry's index.
#
# Included by the top-level CMakeLists.txt. For the list's own test it also runs
# as a script: cmake -DEFFECT_LIST=<file> -P effects.cmake prints the names.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# Reads the list at `file`: its names into `names_var` and each name's remark
# (its index taken off) into `remarks_var`, the two lists in the same order.
function(shoalward_read_effect_list file names_var remarks_var)
  file(READ "${file}" text)
  # One element per line; a semicolon, bracket or backslash in a remark must
  # not make or join list elements. A backslash ends a token as a tab does.
  string(REPLACE "\\" "\t" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  set(remarks)
  set(count "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    set(where "${file} line ${line_number}")
    if(NOT line MATCHES "^[^:]*[#w]:")
      continue() # no colon, or the first follows something that is no tag: a remark
    endif()
    string(REGEX MATCH "^([^:]*)([#w]):([^ \t\r\\]*)(.*)$" entry "${line}")
    set(tag "${CMAKE_MATCH_2}")
    set(value "${CMAKE_MATCH_3}")
    set(rest "${CMAKE_MATCH_4}")
    if(tag STREQUAL "#")
      if(NOT count STREQUAL "")
        message(FATAL_ERROR "${where}: a second count entry (the game would start its table again)")
      endif()
      if(NOT value MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${where}: the count '${value}' is no number of effects")
      endif()
      math(EXPR count "${value}")
      continue()
    endif()
    if(count STREQUAL "")
      message(FATAL_ERROR "${where}: the effect '${value}' comes before the count entry (the game passes it over)")
    endif()
    if(NOT value MATCHES "^[a-z][a-z0-9]*$")
      message(FATAL_ERROR "${where}: the effect's name '${value}' is not lower-case letters and digits from a letter")
    endif()
    if(value IN_LIST names)
      message(FATAL_ERROR "${where}: the effect '${value}' is listed twice")
    endif()
    list(LENGTH names index)
    string(STRIP "${rest}" remark)
    if(remark MATCHES "^([0-9]+)(.*)$")
      if(NOT CMAKE_MATCH_1 EQUAL index)
        message(FATAL_ERROR "${where}: the remark numbers '${value}' ${CMAKE_MATCH_1}, but it is effect ${index}")
      endif()
      string(STRIP "${CMAKE_MATCH_2}" remark)
    endif()
    list(APPEND names "${value}")
    list(APPEND remarks "${remark}")
  endforeach()
  list(LENGTH names listed)
  if(count STREQUAL "")
    message(FATAL_ERROR "${file}: no count entry (#:N)")
  endif()
  if(NOT count EQUAL listed)
    message(FATAL_ERROR "${file}: the count entry says ${count} effects, the list names ${listed}")
  endif()
  set(${names_var} "${names}" PARENT_SCOPE)
  set(${remarks_var} "${remarks}" PARENT_SCOPE)
endfunction()

# Writes the header of the listed effects to `header` (left alone when it
# already says the same, so that nothing rebuilds for a remark elsewhere).
function(shoalward_write_effect_header header names remarks)
  set(macro "")
  set(enum "")
  set(strings "")
  set(index 0)
  foreach(name IN LISTS names)
    list(GET remarks ${index} remark)
    string(SUBSTRING "${name}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${name}" 1 -1 others)
    string(APPEND macro "    EFFECT(${name}, ${first}${others}) \\\n")
    string(APPEND enum "    Sound${first}${others} = ${index}, // ${remark}\n")
    string(APPEND strings "    \"${name}\",\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(CONFIGURE OUTPUT "${header}" @ONLY CONTENT "// The game's effects, made by the build from the sound list wav/racket.elf
// (cmake/effects.cmake): to add, rename or reorder an effect, edit the list.
#pragma once

#include <cstdint>
#include <string_view>

// Every effect in the list's order, as EFFECT(name, Name): its file is
// wav/<name>.wav, its index Sound<Name>, its maker in the generator make<Name>.
#define SHOALWARD_EFFECTS(EFFECT) \\
${macro}
// Effect indices as the sound list orders them.
enum SoundIndex : int16_t {
${enum}};

// The effects' names (their files' names without wav/ and .wav), by index.
inline constexpr std::string_view effectNames[] = {
${strings}};
")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  shoalward_read_effect_list("${EFFECT_LIST}" names remarks)
  list(JOIN names " " printed)
  message("${printed}")
  if(EFFECT_HEADER)
    shoalward_write_effect_header("${EFFECT_HEADER}" "${names}" "${remarks}")
  endif()
  return()
endif()

set(SHOALWARD_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
shoalward_read_effect_list(${CMAKE_SOURCE_DIR}/wav/racket.elf SOUND_NAMES SOUND_REMARKS)
shoalward_write_effect_header(${SHOALWARD_GENERATED_DIR}/sound/effectlist.h "${SOUND_NAMES}" "${SOUND_REMARKS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/wav/racket.elf)
