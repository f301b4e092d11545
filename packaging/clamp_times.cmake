# Run by CPack before it packs (CPACK_PRE_BUILD_SCRIPTS): dates every staged file and folder
# no later than SOURCE_DATE_EPOCH, when it is set, so that the package does not depend on when
# it was staged. Without SOURCE_DATE_EPOCH it does nothing.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
endif()
execute_process(
  COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -newermt "@${epoch}"
          -exec touch --no-dereference --date=@${epoch} {} +
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not date the staged files to SOURCE_DATE_EPOCH")
endif()
