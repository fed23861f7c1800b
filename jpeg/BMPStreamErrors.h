// Raising a library error from the BMP stream on a libjpeg object.
#pragma once

#include "jpeg/JPEGLibrary.h"

// Stores the code, makes the stream's message texts known to the error manager and calls its
// exit routine; a text's parameters go into msg_parm first. Should that routine return (the
// object is not registered with a processor), a COXJPEGException is thrown all the same, so
// that no stream goes on with data it has just refused.
[[noreturn]] void RaiseBMPError(j_common_ptr cinfo, int nCode);
