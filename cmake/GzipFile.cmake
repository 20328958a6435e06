# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P GzipFile.cmake
# Compresses as Debian packages expect: best compression, no name or time in the
# header, so the same input gives the same bytes.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "gzip ${INPUT}: ${rc}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
