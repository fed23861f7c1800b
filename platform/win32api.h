// The one Win32 header of the system and its framework: the real Win32 on Windows, our own
// subset elsewhere, declared with Win32's names, types, sizes and values.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <stdlib.h>
#else
#include "win32/Win32Types.h"
#include "win32/LastError.h"
#include "win32/GlobalMemory.h"
#include "win32/Files.h"
#include "win32/Module.h"
#include "win32/SplitPath.h"
#include "win32/Gdi.h"
#include "win32/MessageBox.h"
#include "win32/Cursors.h"
#endif
