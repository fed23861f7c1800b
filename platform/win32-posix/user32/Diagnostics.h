// Traces of the platform layer for end-to-end tests and benchmarks, turned on by environment
// variables of the platform layer (never read by the programs above it):
//   QUARN_MESSAGEBOX_LOG=<file>   each message box appends "<caption>\t<text>" to the file,
//                                 newlines in the text written as \n;
//   QUARN_REPORT_FIRST_PAINT=1    "quarn-first-paint" goes to stderr once the process's first
//                                 paint has reached the screen.
#pragma once

namespace quarn::win32
{

void TraceMessageBox(const char* pszCaption, const char* pszText);
void ReportFirstPaint();

} // namespace quarn::win32
