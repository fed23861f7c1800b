// The program's resources on hosts without a resource section: the build turns the resource
// script into a source file that registers each dialog template and icon group here at static
// initialisation, and the user functions (DialogBoxParamA, LoadIconA) look them up by id.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <cstddef>

// A dialog template as the script gives it; sizes are in dialog units.
struct QuarnDialogResource
{
    WORD m_nId;
    WORD m_nLanguage; // 1036 for French
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    short m_x;
    short m_y;
    short m_cx;
    short m_cy;
    const char* m_pszCaption; // UTF-8
    WORD m_nPointSize;        // with DS_SETFONT
    const char* m_pszFaceName;
};

// An icon group: the bytes of the .ico file the script names.
struct QuarnIconResource
{
    WORD m_nId;
    const unsigned char* m_pData;
    size_t m_nSize;
};

// Not Win32. The registered structures and the memory they point to must live as long as the
// process (the generated source keeps them in static storage). A second registration of an id
// replaces the first.
void QuarnRegisterDialogResource(const QuarnDialogResource* pResource);
void QuarnRegisterIconResource(const QuarnIconResource* pResource);

// Lookups for the user functions; NULL when the id is unknown.
const QuarnDialogResource* QuarnFindDialogResource(WORD nId);
const QuarnIconResource* QuarnFindIconResource(WORD nId);
