// The catalogue: there, a compiled help file that opens at a page, on a path HTML Help can open.
#pragma once

#include "tools/quarncheck/CheckReport.h"

#include <string>

// Where a compiled help file would open, read with the help component's own reader, bounds and
// limited child process.
struct CatalogueStart
{
    bool m_bReadable = false;
    bool m_bDefaultTopic = false; // the page is the file's own default topic
    std::string m_strPage;        // empty when no page was found
};
CatalogueStart ReadCatalogueStart(const std::string& strPath);

void CheckCatalogue(const CheckContext& context);
