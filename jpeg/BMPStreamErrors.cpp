// Library errors of the BMP stream: never returns to the caller.
#include "jpeg/BMPStreamErrors.h"

#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGException.h"

namespace
{
// libjpeg's add-on message table, holding only the codes whose text the user should read; the
// other codes keep reading "Bogus message code %d".
const char* const kMessages[] = {
    "Image trop grande : %d x %d pixels", // OXBMP_TOO_LARGE
};
} // namespace

void RaiseBMPError(j_common_ptr cinfo, int nCode)
{
    jpeg_error_mgr* err = cinfo->err;
    err->addon_message_table = kMessages;
    err->first_addon_message = OXBMP_TOO_LARGE;
    err->last_addon_message = OXBMP_TOO_LARGE;
    err->msg_code = nCode;
    (*err->error_exit)(cinfo);
    char buffer[JMSG_LENGTH_MAX] = "";
    (*err->format_message)(cinfo, buffer);
    throw new COXJPEGException(nCode, buffer);
}
