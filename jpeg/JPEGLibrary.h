// The one place the JPEG layer includes libjpeg from: its C headers need <cstdio> first.
// Message codes are the library's own symbols; their numbers come from the installed headers.
#pragma once

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>
