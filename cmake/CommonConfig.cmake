# Warnings and defines shared by every target of the project.
add_library(tabulon_common INTERFACE)
# Warning flags by compiler. The sources hold Chinese string literals in UTF-8
# without a byte-order mark: MSVC is told so (/utf-8), GCC and Clang assume it.
if(MSVC)
  target_compile_options(tabulon_common INTERFACE /W4 /utf-8 /permissive- /Zc:__cplusplus)
  target_compile_definitions(tabulon_common INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
else()
  target_compile_options(tabulon_common INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wold-style-cast>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wshadow=local>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
endif()
target_include_directories(tabulon_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(tabulon_common INTERFACE
  TABULON_VERSION="${PROJECT_VERSION}")
if(TABULON_PDF_HEIF)
  target_compile_definitions(tabulon_common INTERFACE TABULON_HAVE_PDF_HEIF)
endif()
if(TABULON_CDR)
  target_compile_definitions(tabulon_common INTERFACE TABULON_HAVE_CDR)
endif()
if(WIN32)
  # Every generic Windows call is its UTF-16 form; paths never pass an ANSI one.
  target_compile_definitions(tabulon_common INTERFACE UNICODE _UNICODE)
endif()

if(TABULON_SANITIZE)
  set(_tabulon_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_tabulon_san})
  add_link_options(${_tabulon_san})
endif()

# tabulon_platform_sources(TARGET FACILITY...): adds FACILITY_windows.cpp or
# FACILITY_posix.cpp from the calling folder, as the build's platform asks.
function(tabulon_platform_sources target)
  if(WIN32)
    set(_suffix _windows.cpp)
  else()
    set(_suffix _posix.cpp)
  endif()
  foreach(_facility IN LISTS ARGN)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${_facility}${_suffix})
  endforeach()
endfunction()
