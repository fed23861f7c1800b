# Runs the resource script compiler on a small script written here, one named case per call:
#   cmake -DCASE=NAME -DCOMPILER=CompileResourceScript.cmake -DWORK=DIR -P ResourceScriptTest.cmake
# A bad script must fail the step with a message that names its line; a good one must give the
# values expected in the generated source.
cmake_minimum_required(VERSION 3.16)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/ids.h" "// ids\n#define IDD_ONE 1\n#define IDD_BASE (0x2A) // base\n")
get_filename_component(_resources "${COMPILER}" DIRECTORY)
file(COPY "${_resources}/window.ico" DESTINATION "${WORK}")

set(_expected)
if(CASE STREQUAL "unknown_style")
  # The comment spans two lines, so the failing name is on line 6.
  set(_script [=[#define IDD_X 7
/* two
 lines */
IDD_X DIALOG 0, 0, 10, 10
STYLE WS_POPUP |
   WS_FLOATING
BEGIN
END
]=])
  set(_error "test.rc:6: unknown style name 'WS_FLOATING' in the STYLE of dialog 7")
elseif(CASE STREQUAL "controls")
  set(_script [=[1 DIALOG 0, 0, 10, 10
BEGIN
  PUSHBUTTON "OK", 1, 2, 2, 20, 10
END
]=])
  set(_error "test.rc:3: dialog 1: controls are not supported")
elseif(CASE STREQUAL "unknown_type")
  set(_script "1 ICON \"window.ico\"\n2 BITMAP \"picture.bmp\"\n")
  set(_error "test.rc:2: resource type 'BITMAP' is not supported")
elseif(CASE STREQUAL "missing_icon")
  set(_script "2 ICON \"absent.ico\"\n")
  set(_error "absent.ico' not found")
elseif(CASE STREQUAL "undefined_id")
  set(_script [=[#include "ids.h"
IDD_ONE DIALOG 0, 0, 10, 10
BEGIN
END
IDD_TWO DIALOG 0, 0, 10, 10
BEGIN
END
]=])
  set(_error "test.rc:5: resource id 'IDD_TWO' is neither a number nor a #define")
elseif(CASE STREQUAL "not_ascii")
  string(ASCII 233 _accent)
  set(_script "1 DIALOG 0, 0, 10, 10\nCAPTION \"A propos d${_accent}j${_accent}\"\nBEGIN\nEND\n")
  set(_error "test.rc:2: a byte outside ASCII")
elseif(CASE STREQUAL "unterminated_dialog")
  set(_script "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP\n")
  set(_error "dialog 1: the script ends before BEGIN")
elseif(CASE STREQUAL "full_dialog")
  # No LANGUAGE statement: US English. NOT clears a bit set before it, FONT adds DS_SETFONT,
  # and the caption keeps the characters that CMake lists treat specially.
  set(_script [=[#include "ids.h"
#define IDD_FULL IDD_BASE
IDD_FULL DIALOGEX MOVEABLE PURE -2, 3, 10, 20, 99
STYLE WS_POPUP | WS_VISIBLE | 0x0800 | NOT WS_VISIBLE
EXSTYLE WS_EX_TOOLWINDOW
CAPTION "a ""b"" ; [c] \\ d"
FONT 9, "Tahoma", 700, 0, 1
{
}
5 ICON "window.ico"
]=])
  # Held by name: a list would split the caption at its ';'.
  set(_fields "42, 1033, 0x80000840, 0x80, -2, 3, 10, 20,")
  set(_caption [=["a \"b\" ; [c] \\ d", 9, "Tahoma"}]=])
  set(_icon "const QuarnIconResource s_icon5 = {5, s_abIcon5, sizeof s_abIcon5};")
  set(_registerDialog "QuarnRegisterDialogResource(&s_dialog42);")
  set(_registerIcon "QuarnRegisterIconResource(&s_icon5);")
  set(_expected _fields _caption _icon _registerDialog _registerIcon)
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

file(WRITE "${WORK}/test.rc" "${_script}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSCRIPT=${WORK}/test.rc -DOUTPUT=${WORK}/test_rc.cpp
            -P "${COMPILER}"
        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)

if(DEFINED _error)
  # CMake wraps the text of an error; compare it with the blanks collapsed.
  string(REGEX REPLACE "[ \n]+" " " _flat "${_output}")
  string(FIND "${_flat}" "${_error}" _at)
  if(_result EQUAL 0 OR _at EQUAL -1)
    message(FATAL_ERROR "[${CASE}] expected failure with '${_error}', got ${_result}:\n${_output}")
  endif()
else()
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "[${CASE}] expected success, got ${_result}:\n${_output}")
  endif()
  file(READ "${WORK}/test_rc.cpp" _source)
  foreach(_name IN LISTS _expected)
    string(FIND "${_source}" "${${_name}}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "[${CASE}] the generated source lacks '${${_name}}':\n${_source}")
    endif()
  endforeach()
endif()
