# The release notes (docs/changelog, in Debian's changelog format) name the version
# and the date of each release. The newest entry must be this version; its date goes
# into the metainfo and the manual pages (TABULON_RELEASE_DATE, YYYY-MM-DD).
set(TABULON_RELEASE_NOTES ${CMAKE_SOURCE_DIR}/docs/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TABULON_RELEASE_NOTES})

file(STRINGS ${TABULON_RELEASE_NOTES} _heading LIMIT_COUNT 1)
if(NOT _heading MATCHES "^tabulon \\(([^)]+)\\) ")
  message(FATAL_ERROR "docs/changelog: the first line is no entry heading: ${_heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "docs/changelog: the newest entry is ${CMAKE_MATCH_1}, the project "
    "${PROJECT_VERSION}; add the release's notes")
endif()

# The first trailer line: " -- NAME <MAIL>  Sun, 13 Dec 2026 00:00:00 +0000".
file(STRINGS ${TABULON_RELEASE_NOTES} _trailer REGEX "^ -- " LIMIT_COUNT 1)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT _trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "docs/changelog: no date in the newest entry's trailer: ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
set(_year ${CMAKE_MATCH_3})
list(FIND _months ${CMAKE_MATCH_2} _month)
if(_month LESS 0)
  message(FATAL_ERROR "docs/changelog: unknown month in ${_trailer}")
endif()
math(EXPR _month "${_month} + 1")
if(_month LESS 10)
  set(_month 0${_month})
endif()
if(_day LESS 10)
  set(_day 0${_day})
endif()
set(TABULON_RELEASE_DATE "${_year}-${_month}-${_day}")
