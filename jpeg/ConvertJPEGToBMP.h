// The JPEG layer's entry: a JPEG file by path becomes a BMP file image in a new memory file.
// Library warnings and failures are shown to the user in message boxes.
#pragma once

#include "platform/afx/CMemFile.h"

// Returns the memory file, positioned at the end of the data, owned by the caller; or NULL
// after a failure the user has been told about. Other exception types (memory) reach the
// caller, with the memory file released.
CMemFile* ConvertJPEGToBMP(LPCTSTR lpszPathName);

// The same into a memory file of the caller's making, which this call takes over: it is
// returned filled, or deleted when the conversion fails.
CMemFile* ConvertJPEGToBMP(LPCTSTR lpszPathName, CMemFile* pMemFile);
