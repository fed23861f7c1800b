// Library errors of the BMP stream: never returns to the caller.
#include "jpeg/BMPStreamErrors.h"

#include "jpeg/COXJPEGException.h"

void RaiseBMPError(j_common_ptr cinfo, int nCode)
{
    cinfo->err->msg_code = nCode;
    (*cinfo->err->error_exit)(cinfo);
    char buffer[JMSG_LENGTH_MAX] = "";
    (*cinfo->err->format_message)(cinfo, buffer);
    throw new COXJPEGException(nCode, buffer);
}
