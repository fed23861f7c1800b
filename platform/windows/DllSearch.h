// Where the Windows program looks for the DLLs it loads by name after start.
#pragma once

// Takes the current folder out of the DLL search and, where the system can (Windows 8, or 7 with
// its loader update), leaves only the system folder in it. A medium's folders are anyone's to
// fill: a DLL dropped beside the program or in the folder it is started from must not run in it.
// Called once, first thing in the process entry.
void RestrictDllSearch();
