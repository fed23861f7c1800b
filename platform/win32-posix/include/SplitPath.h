// The C run-time's path splitter, with '\' and '/' both taken as separators.
#pragma once

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
