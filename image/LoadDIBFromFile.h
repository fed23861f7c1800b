// Loads a picture file by its extension (.JPG, .BMP, .DIB, any case) into a new COXDIB.
#pragma once

#include "image/COXDIB.h"

// NULL when no file is at the path or its extension is not one of the three; otherwise a new
// bitmap owned by the caller, empty when the picture could not be read.
COXDIB* LoadDIBFromFile(LPCTSTR lpszPathName);
