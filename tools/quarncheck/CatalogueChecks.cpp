// The Catalogue button's road: the help file beside the launcher and the page it opens at.
#include "tools/quarncheck/CatalogueChecks.h"

#include "launcher/ProgramPaths.h"
#include "launcher/ScreenLayout.h"
#include "platform/win32/hhctrl/ChmArchive.h"
#include "platform/win32/hhctrl/ChmTopic.h"
#include "tools/quarncheck/FolderFiles.h"

#include <strings.h>

#include <memory>
#include <vector>

namespace
{

// The help component's bound on the index files it reads.
constexpr uint64_t kMaxIndexBytes = 16u << 20;

// The archive's name of a page named by the help file, matched without regard to letter case.
std::string FindPage(const std::vector<std::string>& files, std::string strWanted)
{
    strWanted = strWanted.substr(0, strWanted.find('#'));
    if (strWanted.compare(0, 2, "::") == 0)
        strWanted.erase(0, 2);
    if (strWanted.empty())
        return {};
    if (strWanted[0] != '/')
        strWanted.insert(0, "/");
    for (const std::string& strFile : files)
    {
        if (strcasecmp(strFile.c_str(), strWanted.c_str()) == 0)
            return strFile;
    }
    return {};
}

} // namespace

CatalogueStart ReadCatalogueStart(const std::string& strPath)
{
    using namespace quarn::hhctrl;
    CatalogueStart start;
    const std::unique_ptr<ChmArchive> pArchive = ChmArchive::Open(strPath);
    if (pArchive == nullptr)
        return start;
    start.m_bReadable = true;
    const std::vector<std::string> files = pArchive->ListFiles();
    const std::string strSystem = pArchive->ReadFile("/#SYSTEM", kMaxIndexBytes).value_or("");
    start.m_strPage = FindPage(files, FindSystemRecord(strSystem, kSystemDefaultTopic));
    start.m_bDefaultTopic = !start.m_strPage.empty();
    if (start.m_bDefaultTopic)
        return start;
    std::string strContents = FindSystemRecord(strSystem, kSystemContentsFile);
    if (!strContents.empty())
        strContents = FindPage(files, strContents);
    for (size_t i = 0; strContents.empty() && i < files.size(); ++i)
    {
        const std::string& strFile = files[i];
        if (strFile.size() > 4 && strcasecmp(strFile.c_str() + strFile.size() - 4, ".hhc") == 0)
            strContents = strFile;
    }
    if (!strContents.empty())
    {
        start.m_strPage = FindPage(
            files,
            FindFirstContentsTopic(pArchive->ReadFile(strContents, kMaxIndexBytes).value_or("")));
    }
    for (size_t i = 0; start.m_strPage.empty() && i < GetUsualStartPages().size(); ++i)
        start.m_strPage = FindPage(files, GetUsualStartPages()[i]);
    return start;
}

void CheckCatalogue(const CheckContext& context)
{
    const std::string strName = QUARN_CATALOGUE;
    const std::string strFullPath = GetLocalPath(context.m_folder, strName).string();
    std::string strPath = strFullPath;
    if (strFullPath.find_first_of("#%?") != std::string::npos)
    {
        context.m_report.Add(context.m_target == CheckTarget::Windows ? CheckSeverity::Error
                                                                      : CheckSeverity::Warning,
                             strName,
                             "son chemin " + QuoteName(strFullPath) +
                                 " contient #, % ou ? : HTML Help ne peut pas l'ouvrir");
    }
    if (!FileExists(GetProgramFilePath(QUARN_CATALOGUE)))
    {
        const std::optional<std::filesystem::path> variant = ReportMissing(
            context, strName, CheckSeverity::Error, "Catalogue n'ouvrirait aucun catalogue");
        if (!variant)
            return;
        strPath = variant->string();
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(strPath, error))
    {
        context.m_report.Add(CheckSeverity::Error, strName, "pas un fichier");
        return;
    }
    const CatalogueStart start = ReadCatalogueStart(strPath);
    if (!start.m_bReadable)
    {
        context.m_report.Add(CheckSeverity::Error, strName,
                             "illisible comme fichier d'aide compilé");
    }
    else if (start.m_strPage.empty())
    {
        context.m_report.Add(CheckSeverity::Error, strName,
                             "aucune page de départ : le catalogue s'ouvrirait sur une page vide");
    }
    else if (!start.m_bDefaultTopic)
    {
        context.m_report.Add(CheckSeverity::Warning, strName,
                             "pas de rubrique par défaut ; la première page trouvée serait " +
                                 QuoteName(start.m_strPage));
    }
    else
    {
        context.m_report.Add(CheckSeverity::Info, strName,
                             "s'ouvre sur " + QuoteName(start.m_strPage));
    }
}
