// Resource ids shared by the resource script and the code that loads the resources.
// Plain #defines only: the resource compilers read this file too.
#pragma once

#define IDD_ABOUTBOX 100  // the About dialog's template
#define IDR_MAINFRAME 128 // the program file's icon: the executable's first icon group
#define IDI_LAUNCHER 130  // the main window's icon
