// The Install action: starts the installation program that "quarnsetup.lst" names and waits
// for it to end. Each call reads the list file anew.
#pragma once

#include "platform/afx/afx.h"

// TRUE when the program was started and has ended; FALSE after a French message box.
BOOL RunSetup();
