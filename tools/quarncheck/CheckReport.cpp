// Collecting findings and printing them as text or JSON.
#include "tools/quarncheck/CheckReport.h"

#include <cstdint>

namespace
{

// A value outside the three cases falls out of the switch like Info and is named "info".
const char* GetSeverityName(CheckSeverity severity)
{
    switch (severity)
    {
        case CheckSeverity::Error:
            return "erreur";
        case CheckSeverity::Warning:
            return "avertissement";
        case CheckSeverity::Info:
            break;
    }
    return "info";
}

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes are not one.
size_t GetUtf8Length(const unsigned char* p, size_t nLeft)
{
    // Callers pass nLeft of at least 1; an ASCII byte is a sequence of its own.
    if (p[0] < 0x80)
        return 1;
    size_t nLength = 0;
    uint32_t nCode = 0;
    if ((p[0] & 0xE0) == 0xC0)
        nLength = 2, nCode = p[0] & 0x1F;
    else if ((p[0] & 0xF0) == 0xE0)
        nLength = 3, nCode = p[0] & 0x0F;
    else if ((p[0] & 0xF8) == 0xF0)
        nLength = 4, nCode = p[0] & 0x07;
    else
        return 0;
    // A lead byte that promises more bytes than remain, such as 0xE2 as the last byte, is rejected
    // instead of being read past the end.
    if (nLength > nLeft)
        return 0;
    for (size_t i = 1; i < nLength; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, code points above U+10FFFF and UTF-16 surrogates. C0 80 decodes to
    // 0, which is below 0x80, so it gives 0. ED A0 80 decodes to U+D800, a surrogate, and is also
    // rejected.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (nCode < kSmallest[nLength] || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return 0;
    return nLength;
}

std::string FormatCount(size_t nCount, const char* pszSingular, const char* pszPlural)
{
    // Zero and one take the singular, as French does: "0 erreur", "1 erreur", "2 erreurs".
    return std::to_string(nCount) + " " + (nCount > 1 ? pszPlural : pszSingular);
}

} // namespace

void CCheckReport::Add(CheckSeverity severity, const std::string& strSubject,
                       const std::string& strMessage)
{
    m_findings.push_back({severity, strSubject, strMessage});
}

// Scans every finding, so each printout makes one pass per severity.
size_t CCheckReport::Count(CheckSeverity severity) const
{
    size_t nCount = 0;
    for (const CheckFinding& finding : m_findings)
        nCount += finding.m_severity == severity ? 1 : 0;
    return nCount;
}

void CCheckReport::PrintText(std::FILE* pOut) const
{
    for (const CheckFinding& finding : m_findings)
    {
        // Both fields are made printable only at print time. The report itself keeps the raw
        // bytes, which QuoteJson escapes in its own way.
        std::fprintf(pOut, "%s : %s : %s\n", GetSeverityName(finding.m_severity),
                     MakePrintable(finding.m_strSubject).c_str(),
                     MakePrintable(finding.m_strMessage).c_str());
    }
    std::fprintf(
        pOut, "Bilan : %s, %s, %s\n",
        FormatCount(Count(CheckSeverity::Error), "erreur", "erreurs").c_str(),
        FormatCount(Count(CheckSeverity::Warning), "avertissement", "avertissements").c_str(),
        FormatCount(Count(CheckSeverity::Info), "info", "infos").c_str());
}

void CCheckReport::PrintJson(std::FILE* pOut, const std::string& strFolder,
                             CheckTarget target) const
{
    std::fprintf(pOut, "{\"dossier\": %s, \"cible\": \"%s\", \"constats\": [",
                 QuoteJson(strFolder).c_str(),
                 target == CheckTarget::Windows ? "windows" : "linux");
    // The separator is empty before the first finding and a comma before each later one, so the
    // array never ends in a comma. With no findings it prints as "[" then a newline and "]".
    const char* pszSeparator = "";
    for (const CheckFinding& finding : m_findings)
    {
        std::fprintf(pOut, "%s\n  {\"gravite\": \"%s\", \"objet\": %s, \"message\": %s}",
                     pszSeparator, GetSeverityName(finding.m_severity),
                     QuoteJson(finding.m_strSubject).c_str(),
                     QuoteJson(finding.m_strMessage).c_str());
        pszSeparator = ",";
    }
    std::fprintf(
        pOut, "\n], \"bilan\": {\"erreurs\": %zu, \"avertissements\": %zu, \"infos\": %zu}}\n",
        Count(CheckSeverity::Error), Count(CheckSeverity::Warning), Count(CheckSeverity::Info));
}

std::string MakePrintable(const std::string& strText, bool bKeepControls)
{
    std::string strResult;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText.data());
    size_t nLeft = strText.size();
    while (nLeft > 0)
    {
        const size_t nLength = GetUtf8Length(p, nLeft);
        if (nLength == 0)
        {
            // Each invalid byte becomes U+FFFD on its own and the scan moves on by one byte. So
            // "A\xFF\xFEB" gives A, two replacement characters, then B.
            strResult += "\xEF\xBF\xBD";
            ++p, --nLeft;
            continue;
        }
        // Only single-byte controls are replaced. With bKeepControls, a tab or newline is kept so
        // that QuoteJson can escape it.
        if (nLength == 1 && !bKeepControls && (p[0] < 0x20 || p[0] == 0x7F))
            strResult += '?';
        else
            strResult.append(reinterpret_cast<const char*>(p), nLength);
        p += nLength;
        nLeft -= nLength;
    }
    return strResult;
}

std::string QuoteJson(const std::string& strText)
{
    std::string strResult = "\"";
    // MakePrintable first leaves only valid UTF-8, so bytes of 0x80 and above pass through as
    // parts of whole characters. Only the quote, the backslash and control characters are escaped.
    for (const char ch : MakePrintable(strText, true))
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\')
        {
            strResult += '\\';
            strResult += ch;
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            char szEscape[8];
            std::snprintf(szEscape, sizeof szEscape, "\\u%04x", byte);
            strResult += szEscape;
        }
        else
            strResult += ch;
    }
    return strResult + "\"";
}

std::string QuoteName(const std::string& strText)
{
    return "«\u00A0" + strText + "\u00A0»";
}
