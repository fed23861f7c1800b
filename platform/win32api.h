// The one Win32 header of the system and its framework: the real Win32 on Windows, our own
// subset elsewhere, declared with Win32's names, types, sizes and values.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <htmlhelp.h>
#include <stdlib.h>
#else
#include "platform/win32-posix/include/Win32Types.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/GlobalMemory.h"
#include "platform/win32-posix/include/Files.h"
#include "platform/win32-posix/include/Module.h"
#include "platform/win32-posix/include/SplitPath.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/include/MessageBox.h"
#include "platform/win32-posix/include/Cursors.h"
#include "platform/win32-posix/include/PrivateProfile.h"
#include "platform/win32-posix/include/Processes.h"
#include "platform/win32-posix/include/StartupInfo.h"
#include "platform/win32-posix/include/Shell.h"
#include "platform/win32-posix/include/HtmlHelp.h"
#include "platform/win32-posix/include/WindowMessages.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/include/Painting.h"
#include "platform/win32-posix/include/Dialogs.h"
#include "platform/win32-posix/include/Icons.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#endif
