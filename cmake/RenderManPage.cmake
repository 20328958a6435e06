# cmake -DSCDOC=scdoc -DINPUT=PAGE.scd -DOUTPUT=PAGE -DDATE=YYYY-MM-DD -P RenderManPage.cmake
# Turns a manual page's scdoc source into roff, dated by the release rather than by
# the day of the build.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_VARIABLE roff
  ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scdoc ${INPUT}: ${errors}")
endif()
# .TH "name" "section" "date" "footer" "header"
string(REGEX REPLACE "(\n\\.TH \"[^\"]*\" \"[^\"]*\" \")[^\"]*\"" "\\1${DATE}\"" roff "${roff}")
if(NOT roff MATCHES "\n\\.TH [^\n]*\"${DATE}\"")
  message(FATAL_ERROR "${INPUT}: scdoc wrote no .TH line to date")
endif()
file(WRITE ${OUTPUT} "${roff}")
