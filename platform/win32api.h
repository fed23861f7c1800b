// The one Win32 header of the system and its framework: the real Win32 on Windows, our own
// subset elsewhere, declared with Win32's names, types, sizes and values.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <htmlhelp.h>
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
#include "win32/PrivateProfile.h"
#include "win32/Processes.h"
#include "win32/StartupInfo.h"
#include "win32/Shell.h"
#include "win32/HtmlHelp.h"
#include "win32/WindowMessages.h"
#include "win32/MessageQueue.h"
#include "win32/Window.h"
#include "win32/Painting.h"
#include "win32/Dialogs.h"
#include "win32/Icons.h"
#include "win32/SystemMetrics.h"
#endif
