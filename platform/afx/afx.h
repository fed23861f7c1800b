// The framework in one include.
#pragma once

#include "../win32api.h"
#include "AfxMessageBox.h"
#include "CArchive.h"
#include "CDC.h"
#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CGdiObject.h"
#include "CMapPtrToPtr.h"
#include "CMemFile.h"
#include "CObject.h"
#include "CStdioFile.h"
#include "CString.h"
#include "CWinApp.h"
#include "Geometry.h"
