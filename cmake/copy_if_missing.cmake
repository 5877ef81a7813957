# Copies SOURCE to DEST unless DEST exists: an existing study database keeps
# the learner's answers and must never be replaced by the sample.
if("${SOURCE}" STREQUAL "")
  message(STATUS "No sample question bank was built; nothing installed as ${DEST}")
elseif(NOT EXISTS "${DEST}")
  file(COPY_FILE "${SOURCE}" "${DEST}")
  message(STATUS "Installed the sample question bank as ${DEST}")
endif()
