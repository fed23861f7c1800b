# Turns a resource script into a C++ source that registers its dialog templates and icon groups
# with the Win32 subset at static initialisation, for hosts without a resource compiler.
#   cmake -DSCRIPT=launcher.rc -DOUTPUT=launcher_rc.cpp -P CompileResourceScript.cmake
# It reads the script's own text and does not preprocess it: #define lines (in the script or in
# headers it includes with quotes) give names to numbers; other directives are skipped, so the
# lines of every conditional block are read.
# What it understands: LANGUAGE, DIALOG and DIALOGEX without controls (STYLE, EXSTYLE, CAPTION,
# FONT, LANGUAGE), and ICON. Anything else is a build error that names the line.
cmake_minimum_required(VERSION 3.16)

if(NOT SCRIPT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DSCRIPT=file.rc -DOUTPUT=file.cpp -P CompileResourceScript.cmake")
endif()

# The style names a script may use, with their Win32 values. STYLE and EXSTYLE share the table
# since the names do not overlap.
set(_styleNames
  DS_ABSALIGN=0x01 DS_SYSMODAL=0x02 DS_3DLOOK=0x04 DS_FIXEDSYS=0x08 DS_NOFAILCREATE=0x10
  DS_LOCALEDIT=0x20 DS_SETFONT=0x40 DS_MODALFRAME=0x80 DS_NOIDLEMSG=0x100
  DS_SETFOREGROUND=0x200 DS_CONTROL=0x400 DS_CENTER=0x800 DS_CENTERMOUSE=0x1000
  DS_CONTEXTHELP=0x2000 DS_SHELLFONT=0x48
  WS_OVERLAPPED=0x00000000 WS_POPUP=0x80000000 WS_CHILD=0x40000000 WS_MINIMIZE=0x20000000
  WS_VISIBLE=0x10000000 WS_DISABLED=0x08000000 WS_CLIPSIBLINGS=0x04000000
  WS_CLIPCHILDREN=0x02000000 WS_MAXIMIZE=0x01000000 WS_CAPTION=0x00C00000
  WS_BORDER=0x00800000 WS_DLGFRAME=0x00400000 WS_VSCROLL=0x00200000 WS_HSCROLL=0x00100000
  WS_SYSMENU=0x00080000 WS_THICKFRAME=0x00040000 WS_GROUP=0x00020000 WS_TABSTOP=0x00010000
  WS_MINIMIZEBOX=0x00020000 WS_MAXIMIZEBOX=0x00010000 WS_POPUPWINDOW=0x80880000
  WS_OVERLAPPEDWINDOW=0x00CF0000
  WS_EX_DLGMODALFRAME=0x01 WS_EX_NOPARENTNOTIFY=0x04 WS_EX_TOPMOST=0x08 WS_EX_ACCEPTFILES=0x10
  WS_EX_TRANSPARENT=0x20 WS_EX_TOOLWINDOW=0x80 WS_EX_WINDOWEDGE=0x100 WS_EX_CLIENTEDGE=0x200
  WS_EX_CONTEXTHELP=0x400 WS_EX_CONTROLPARENT=0x10000 WS_EX_STATICEDGE=0x20000
  WS_EX_APPWINDOW=0x40000)
foreach(_entry IN LISTS _styleNames)
  string(REPLACE "=" ";" _entry "${_entry}")
  list(GET _entry 0 _name)
  list(GET _entry 1 _value)
  set(_style_${_name} ${_value})
endforeach()

# The primary and sub-language names of LANGUAGE statements.
foreach(_entry LANG_NEUTRAL=0x00 LANG_GERMAN=0x07 LANG_ENGLISH=0x09 LANG_SPANISH=0x0A
    LANG_FRENCH=0x0C LANG_ITALIAN=0x10 LANG_DUTCH=0x13 SUBLANG_NEUTRAL=0x00
    SUBLANG_DEFAULT=0x01 SUBLANG_SYS_DEFAULT=0x02 SUBLANG_ENGLISH_US=0x01
    SUBLANG_ENGLISH_UK=0x02 SUBLANG_FRENCH=0x01 SUBLANG_FRENCH_BELGIAN=0x02
    SUBLANG_FRENCH_CANADIAN=0x03 SUBLANG_FRENCH_SWISS=0x04 SUBLANG_GERMAN=0x01)
  string(REPLACE "=" ";" _entry "${_entry}")
  list(GET _entry 0 _name)
  list(GET _entry 1 _value)
  set(_language_${_name} ${_value})
endforeach()

# Keywords of the resource language that mark memory attributes; they mean nothing here.
set(_memoryOptions PRELOAD LOADONCALL FIXED MOVEABLE DISCARDABLE PURE IMPURE SHARED NONSHARED)

get_filename_component(SCRIPT "${SCRIPT}" ABSOLUTE)
get_filename_component(_scriptName "${SCRIPT}" NAME)
get_filename_component(_scriptDir "${SCRIPT}" DIRECTORY)

function(_rc_fail line text)
  message(FATAL_ERROR "${_scriptName}:${line}: ${text}")
endfunction()

# CMake lists split on ';' and treat '\', '[' and ']' specially: the text carries them as
# control characters until a string's value is taken.
string(ASCII 1 _semicolon)
string(ASCII 2 _backslash)
string(ASCII 3 _openBracket)
string(ASCII 4 _closeBracket)
function(_rc_protect text var)
  string(REPLACE "\\" "${_backslash}" text "${text}")
  string(REPLACE ";" "${_semicolon}" text "${text}")
  string(REPLACE "[" "${_openBracket}" text "${text}")
  string(REPLACE "]" "${_closeBracket}" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(_rc_restore text var)
  string(REPLACE "${_backslash}" "\\" text "${text}")
  string(REPLACE "${_semicolon}" ";" text "${text}")
  string(REPLACE "${_openBracket}" "[" text "${text}")
  string(REPLACE "${_closeBracket}" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Takes a #define line: NAME followed by a number or another name.
macro(_rc_define text)
  if("${text}" MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+\\(?[ \t]*([A-Za-z0-9_]+)")
    set(_define_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endmacro()

macro(_rc_read_defines file line)
  if(NOT EXISTS "${file}")
    _rc_fail(${line} "included file '${file}' not found")
  endif()
  file(STRINGS "${file}" _headerLines REGEX "^[ \t]*#[ \t]*define[ \t]")
  foreach(_headerLine IN LISTS _headerLines)
    _rc_define("${_headerLine}")
  endforeach()
endmacro()

# --- Reading the text into tokens, with the line of each. -------------------------------------

file(READ "${SCRIPT}" _hex HEX)
string(REGEX MATCH "^(..)*[89a-f][0-9a-f]" _beforeByte "${_hex}")
if(NOT _beforeByte STREQUAL "")
  string(LENGTH "${_beforeByte}" _length)
  math(EXPR _length "${_length} - 2")
  string(SUBSTRING "${_hex}" 0 ${_length} _beforeByte)
  string(REGEX MATCHALL ".." _bytes "${_beforeByte}")
  list(FILTER _bytes INCLUDE REGEX "^0a$")
  list(LENGTH _bytes _line)
  math(EXPR _line "${_line} + 1")
  _rc_fail(${_line} "a byte outside ASCII; write the script in ASCII")
endif()
file(READ "${SCRIPT}" _text)
_rc_protect("${_text}" _text)

set(_stringPattern "\"([^\"${_backslash}]|\"\"|${_backslash}.)*\"")
string(REGEX MATCHALL
    "${_stringPattern}|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|#[^\n]*|[A-Za-z_][A-Za-z0-9_]*|[0-9][0-9A-Za-z]*|\n|[^ \t\r\n]"
    _rawTokens "${_text}")

set(_tokens)
set(_lines)
set(_line 1)
foreach(_token IN LISTS _rawTokens)
  if(_token STREQUAL "\n")
    math(EXPR _line "${_line} + 1")
  elseif(_token MATCHES "^/[*/]")
    string(REGEX MATCHALL "\n" _newlines "${_token}")
    list(LENGTH _newlines _count)
    math(EXPR _line "${_line} + ${_count}")
  elseif(_token MATCHES "^#[ \t]*include[ \t]*\"([^\"]*)\"")
    _rc_restore("${CMAKE_MATCH_1}" _header)
    _rc_read_defines("${_scriptDir}/${_header}" ${_line})
  elseif(_token MATCHES "^#")
    _rc_restore("${_token}" _directive)
    _rc_define("${_directive}")
  else()
    list(APPEND _tokens "${_token}")
    list(APPEND _lines ${_line})
  endif()
endforeach()
list(LENGTH _tokens _tokenCount)
set(_index 0)

# --- Reading tokens. -------------------------------------------------------------------------

# Sets var to the next token (empty at the end) and _tokenLine to its line.
macro(_rc_next var)
  if(_index LESS _tokenCount)
    list(GET _tokens ${_index} ${var})
    list(GET _lines ${_index} _tokenLine)
    math(EXPR _index "${_index} + 1")
  else()
    set(${var} "")
    list(GET _lines -1 _tokenLine)
  endif()
endmacro()

macro(_rc_peek var)
  if(_index LESS _tokenCount)
    list(GET _tokens ${_index} ${var})
  else()
    set(${var} "")
  endif()
endmacro()

macro(_rc_expect expected what)
  _rc_next(_got)
  if(NOT _got STREQUAL "${expected}")
    _rc_restore("${_got}" _got)
    _rc_fail(${_tokenLine} "expected '${expected}' ${what}, found '${_got}'")
  endif()
endmacro()

# The value of a name: a style or language name, or a #define.
function(_rc_name_value name line var)
  set(_seen)
  while(NOT name MATCHES "^[0-9]")
    if(DEFINED _style_${name})
      set(name ${_style_${name}})
    elseif(DEFINED _language_${name})
      set(name ${_language_${name}})
    elseif(DEFINED _define_${name} AND NOT name IN_LIST _seen)
      list(APPEND _seen ${name})
      set(name ${_define_${name}})
    else()
      _rc_fail(${line} "unknown name '${name}'")
    endif()
  endwhile()
  string(REGEX REPLACE "[lLuU]+$" "" name "${name}")
  if(NOT name MATCHES "^(0[xX][0-9A-Fa-f]+|[0-9]+)$")
    _rc_fail(${line} "'${name}' is not a number")
  endif()
  math(EXPR name "${name}")
  set(${var} ${name} PARENT_SCOPE)
endfunction()

# A number, a negative number or a name.
macro(_rc_number var what)
  _rc_next(_operand)
  set(_sign "")
  if(_operand STREQUAL "-")
    set(_sign "-")
    _rc_next(_operand)
  endif()
  if(NOT _operand MATCHES "^[A-Za-z0-9_]+$")
    _rc_restore("${_operand}" _operand)
    _rc_fail(${_tokenLine} "expected ${what}, found '${_operand}'")
  endif()
  _rc_name_value("${_operand}" ${_tokenLine} ${var})
  math(EXPR ${var} "${_sign}${${var}}")
endmacro()

# A style: names and numbers joined by '|', each possibly preceded by NOT to clear its bits.
macro(_rc_style var what)
  set(${var} 0)
  while(TRUE)
    _rc_next(_operand)
    set(_clear FALSE)
    if(_operand STREQUAL "NOT")
      set(_clear TRUE)
      _rc_next(_operand)
    endif()
    if(_operand MATCHES "^[A-Za-z_]" AND NOT DEFINED _style_${_operand})
      _rc_fail(${_tokenLine} "unknown style name '${_operand}' in ${what}")
    endif()
    if(NOT _operand MATCHES "^[A-Za-z0-9_]+$")
      _rc_restore("${_operand}" _operand)
      _rc_fail(${_tokenLine} "expected a style in ${what}, found '${_operand}'")
    endif()
    _rc_name_value("${_operand}" ${_tokenLine} _bits)
    if(_clear)
      math(EXPR ${var} "${${var}} & ~${_bits}")
    else()
      math(EXPR ${var} "${${var}} | ${_bits}")
    endif()
    _rc_peek(_after)
    if(NOT _after STREQUAL "|")
      break()
    endif()
    _rc_next(_after)
  endwhile()
endmacro()

# A quoted string's value: "" stands for a quote, and \\, \", \n and \t are escapes.
macro(_rc_string var what)
  _rc_next(_quoted)
  if(NOT _quoted MATCHES "^\"")
    _rc_restore("${_quoted}" _quoted)
    _rc_fail(${_tokenLine} "expected ${what} in quotes, found '${_quoted}'")
  endif()
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" _quoted "${_quoted}")
  string(REPLACE "\"\"" "\"" _quoted "${_quoted}")
  set(${var} "")
  while(_quoted MATCHES "^([^${_backslash}]*)${_backslash}(.)(.*)$")
    set(_escaped "${CMAKE_MATCH_2}")
    set(_rest "${CMAKE_MATCH_3}")
    string(APPEND ${var} "${CMAKE_MATCH_1}")
    if(_escaped STREQUAL _backslash)
      string(APPEND ${var} "${_backslash}")
    elseif(_escaped STREQUAL "\"")
      string(APPEND ${var} "\"")
    elseif(_escaped STREQUAL "n")
      string(APPEND ${var} "\n")
    elseif(_escaped STREQUAL "t")
      string(APPEND ${var} "\t")
    else()
      _rc_restore("${_escaped}" _escaped)
      _rc_fail(${_tokenLine} "unknown escape '\\${_escaped}' in ${what}")
    endif()
    set(_quoted "${_rest}")
  endwhile()
  string(APPEND ${var} "${_quoted}")
  _rc_restore("${${var}}" ${var})
endmacro()

# A C++ string literal of an ASCII text.
function(_rc_cpp_literal text var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# --- The statements. -------------------------------------------------------------------------

# Without a LANGUAGE statement the resource compilers take US English.
math(EXPR _language "(0x01 << 10) | 0x09")
set(_dialogs)
set(_icons)
set(_definitions "")

while(_index LESS _tokenCount)
  _rc_next(_first)
  string(TOUPPER "${_first}" _keyword)
  if(_keyword STREQUAL "LANGUAGE")
    _rc_number(_primary "a language")
    _rc_expect("," "between the language and the sub-language")
    _rc_number(_sub "a sub-language")
    math(EXPR _language "(${_sub} << 10) | ${_primary}")
    continue()
  endif()

  set(_idLine ${_tokenLine})
  if(NOT _first MATCHES "^[A-Za-z0-9_]+$")
    _rc_restore("${_first}" _first)
    _rc_fail(${_idLine} "expected a resource id, found '${_first}'")
  endif()
  if(_first MATCHES "^[0-9]" OR DEFINED _define_${_first})
    _rc_name_value("${_first}" ${_idLine} _id)
  else()
    _rc_fail(${_idLine} "resource id '${_first}' is neither a number nor a #define")
  endif()
  if(_id LESS 1 OR _id GREATER 65535)
    _rc_fail(${_idLine} "resource id ${_id} is out of 1..65535")
  endif()
  _rc_next(_type)
  string(TOUPPER "${_type}" _type)
  _rc_peek(_option)
  string(TOUPPER "${_option}" _option)
  while(_option IN_LIST _memoryOptions)
    _rc_next(_option)
    _rc_peek(_option)
    string(TOUPPER "${_option}" _option)
  endwhile()

  if(_type STREQUAL "ICON")
    if(_id IN_LIST _icons)
      _rc_fail(${_idLine} "icon group ${_id} is defined twice")
    endif()
    _rc_string(_file "the icon's file name")
    string(REPLACE "\\" "/" _file "${_file}")
    if(NOT IS_ABSOLUTE "${_file}")
      set(_file "${_scriptDir}/${_file}")
    endif()
    if(NOT EXISTS "${_file}")
      _rc_fail(${_idLine} "icon file '${_file}' not found")
    endif()
    file(READ "${_file}" _bytes HEX)
    if(NOT _bytes MATCHES "^00000100")
      _rc_fail(${_idLine} "'${_file}' is not an icon file")
    endif()
    string(REGEX REPLACE "(..)" "0x\\1, " _bytes "${_bytes}")
    string(REPEAT "0x.., " 12 _row)
    string(REGEX REPLACE "(${_row})" "\\1\n    " _bytes "${_bytes}")
    string(REPLACE " \n" "\n" _bytes "${_bytes}")
    string(REGEX REPLACE "[ \n]+$" "" _bytes "${_bytes}")
    string(APPEND _definitions
       "const unsigned char s_abIcon${_id}[] = {\n    ${_bytes}\n};\n"
       "const QuarnIconResource s_icon${_id} = {${_id}, s_abIcon${_id}, sizeof s_abIcon${_id}};\n\n")
    list(APPEND _icons ${_id})
  elseif(_type STREQUAL "DIALOG" OR _type STREQUAL "DIALOGEX")
    if(_id IN_LIST _dialogs)
      _rc_fail(${_idLine} "dialog ${_id} is defined twice")
    endif()
    _rc_number(_x "the dialog's x")
    _rc_expect("," "after the dialog's x")
    _rc_number(_y "the dialog's y")
    _rc_expect("," "after the dialog's y")
    _rc_number(_cx "the dialog's width")
    _rc_expect("," "after the dialog's width")
    _rc_number(_cy "the dialog's height")
    _rc_peek(_next)
    if(_type STREQUAL "DIALOGEX" AND _next STREQUAL ",")
      _rc_next(_next)
      _rc_number(_helpId "the dialog's help id")
    endif()

    # The compilers' default style when the script gives none.
    set(_style 0x80880000)
    set(_exStyle 0)
    set(_caption "")
    set(_pointSize 0)
    set(_face "")
    set(_dialogLanguage ${_language})
    while(TRUE)
      _rc_next(_statement)
      string(TOUPPER "${_statement}" _statement)
      if(_statement STREQUAL "BEGIN" OR _statement STREQUAL "{")
        break()
      elseif(_statement STREQUAL "")
        _rc_fail(${_tokenLine} "dialog ${_id}: the script ends before BEGIN")
      elseif(_statement STREQUAL "STYLE")
        _rc_style(_style "the STYLE of dialog ${_id}")
      elseif(_statement STREQUAL "EXSTYLE")
        _rc_style(_exStyle "the EXSTYLE of dialog ${_id}")
      elseif(_statement STREQUAL "CAPTION")
        _rc_string(_caption "the caption")
      elseif(_statement STREQUAL "FONT")
        _rc_number(_pointSize "the font's point size")
        _rc_expect("," "after the font's point size")
        _rc_string(_face "the font's face name")
        # DIALOGEX adds weight, italic and character set, which the subset does not use.
        _rc_peek(_next)
        while(_next STREQUAL ",")
          _rc_next(_next)
          _rc_number(_unused "a font attribute")
          _rc_peek(_next)
        endwhile()
      elseif(_statement STREQUAL "LANGUAGE")
        _rc_number(_primary "a language")
        _rc_expect("," "between the language and the sub-language")
        _rc_number(_sub "a sub-language")
        math(EXPR _dialogLanguage "(${_sub} << 10) | ${_primary}")
      elseif(_statement STREQUAL "CHARACTERISTICS" OR _statement STREQUAL "VERSION")
        _rc_number(_unused "a number")
      else()
        _rc_restore("${_statement}" _statement)
        _rc_fail(${_tokenLine} "dialog ${_id}: '${_statement}' is not a dialog statement known here")
      endif()
    endwhile()
    _rc_next(_end)
    string(TOUPPER "${_end}" _end)
    if(NOT _end STREQUAL "END" AND NOT _end STREQUAL "}")
      _rc_fail(${_tokenLine} "dialog ${_id}: controls are not supported, expected END")
    endif()

    # A FONT statement makes the template carry a font, as the resource compilers do.
    if(NOT _face STREQUAL "")
      math(EXPR _style "${_style} | 0x40")
    endif()
    math(EXPR _style "${_style} & 0xFFFFFFFF" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR _exStyle "${_exStyle} & 0xFFFFFFFF" OUTPUT_FORMAT HEXADECIMAL)
    _rc_cpp_literal("${_caption}" _captionLiteral)
    if(_face STREQUAL "")
      set(_faceLiteral "nullptr")
    else()
      _rc_cpp_literal("${_face}" _faceLiteral)
    endif()
    string(APPEND _definitions
       "const QuarnDialogResource s_dialog${_id} = {\n"
       "    ${_id}, ${_dialogLanguage}, ${_style}, ${_exStyle}, ${_x}, ${_y}, ${_cx}, ${_cy},\n"
       "    ${_captionLiteral}, ${_pointSize}, ${_faceLiteral}};\n\n")
    list(APPEND _dialogs ${_id})
  else()
    _rc_restore("${_type}" _type)
    _rc_fail(${_idLine} "resource type '${_type}' is not supported here (DIALOG, DIALOGEX, ICON)")
  endif()
endwhile()

# --- The source. -----------------------------------------------------------------------------

set(_registrations "")
foreach(_id IN LISTS _dialogs)
  string(APPEND _registrations "        QuarnRegisterDialogResource(&s_dialog${_id});\n")
endforeach()
foreach(_id IN LISTS _icons)
  string(APPEND _registrations "        QuarnRegisterIconResource(&s_icon${_id});\n")
endforeach()

file(WRITE "${OUTPUT}"
  "// Generated from ${_scriptName} by CompileResourceScript.cmake at build time; do not edit.\n"
  "#include \"platform/win32/Resources.h\"\n\n"
  "namespace\n{\n\n"
  "${_definitions}"
  "struct CResourceRegistration\n{\n"
  "    CResourceRegistration()\n    {\n"
  "${_registrations}"
  "    }\n};\n\n"
  "const CResourceRegistration s_registration;\n\n"
  "} // namespace\n")
