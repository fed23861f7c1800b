// What the preflight check found in a launcher folder: one finding per line with its severity,
// the folder entry it is about and a French message; printed as text or as one JSON document.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

enum class CheckSeverity
{
    Error,
    Warning,
    Info
};

// Which system the medium is for: a Windows program and Windows' rules, or the Linux launcher.
enum class CheckTarget
{
    Windows,
    Linux
};

struct CheckFinding
{
    CheckSeverity m_severity;
    std::string m_strSubject; // a name in the folder as the launcher writes it ("res\fond.jpg")
    std::string m_strMessage;
};

class CCheckReport
{
public:
    void Add(CheckSeverity severity, const std::string& strSubject, const std::string& strMessage);
    size_t Count(CheckSeverity severity) const;
    const std::vector<CheckFinding>& GetFindings() const { return m_findings; }

    void PrintText(std::FILE* pOut) const;
    void PrintJson(std::FILE* pOut, const std::string& strFolder, CheckTarget target) const;

private:
    std::vector<CheckFinding> m_findings;
};

// Everything a check family needs: the folder, the target, where findings go.
struct CheckContext
{
    std::filesystem::path m_folder; // absolute
    CheckTarget m_target;
    CCheckReport& m_report;
};

// Text with its bytes that are not UTF-8 replaced by U+FFFD and, unless bKeepControls, its control
// characters by '?': a hostile file name must not drive the terminal.
std::string MakePrintable(const std::string& strText, bool bKeepControls = false);

// A string as a JSON string literal, quotes included.
std::string QuoteJson(const std::string& strText);

// "«\u00A0text\u00A0»" as French typography quotes a name.
std::string QuoteName(const std::string& strText);
