// The Catalogue button's road: the help file beside the launcher and the page it opens at.
#include "tools/quarncheck/CatalogueChecks.h"

#include "image/FilePath.h"
#include "launcher/ProgramPaths.h"
#include "launcher/ScreenLayout.h"
#include "platform/win32-posix/hhctrl/ChmArchive.h"
#include "platform/win32-posix/hhctrl/ChmTopic.h"
#include "platform/win32-posix/hhctrl/LimitedChild.h"
#include "platform/win32-posix/hhctrl/StartPage.h"
#include "tools/quarncheck/FolderFiles.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace
{

// The help component's bounds: the help file's size and the index files it reads.
constexpr uint64_t kMaxHelpFileBytes = 1ull << 30;
// Both bounds are in bytes: 1ull << 30 is 1 GiB for the whole help file, checked in
// ReadCatalogueStart before the child starts, and 16u << 20 is 16 MiB, the most ReadStartPage
// reads of the "/#SYSTEM" stream.
constexpr uint64_t kMaxIndexBytes = 16u << 20;

// A page name as the help file writes it ("::/a.htm#x", "a.htm") as an archive path ("a.htm").
std::string GetPagePath(std::string strPage)
{
    // Drops the fragment, then the "::" prefix, then every leading slash: "::/a.htm#x" becomes
    // "::/a.htm", then "/a.htm", then "a.htm". Without a '#', find gives npos and substr keeps the
    // whole name.
    strPage = strPage.substr(0, strPage.find('#'));
    if (strPage.compare(0, 2, "::") == 0)
        strPage.erase(0, 2);
    while (!strPage.empty() && strPage[0] == '/')
        strPage.erase(0, 1);
    return strPage;
}

// Runs in the limited child: 'D' damaged, 'N' no page, else 'O', '1' when the page is the
// file's default topic or '0', then the page.
std::string ReadStartPage(int nFd)
{
    using namespace quarn::hhctrl;
    // Each early return is a one-letter answer, so the parent can tell a damaged archive from one
    // with no page by the first character alone.
    const std::unique_ptr<ChmArchive> pArchive = ChmArchive::Open(nFd);
    if (!pArchive)
        return "D";
    const std::vector<CachedFile> files = ListCachedFiles(*pArchive);
    StartPage page;
    // The help component's own chooser picks the page, so the finding names the page that
    // component would choose for this file.
    if (!ChooseStartPage(*pArchive, files, "", page))
        return "N";
    const std::string strSystem = pArchive->ReadFile("/#SYSTEM", kMaxIndexBytes).value_or("");
    const std::string strDefault = GetPagePath(FindSystemRecord(strSystem, kSystemDefaultTopic));
    // The default topic is compared with the chosen page without regard to case. An empty or
    // absent record gives false, and the caller then warns that there is no default topic.
    const bool bDefault =
        !strDefault.empty() && strcasecmp(strDefault.c_str(), page.m_strRelativePath.c_str()) == 0;
    return std::string("O") + (bDefault ? "1" : "0") + page.m_strRelativePath;
}

} // namespace

CatalogueStart ReadCatalogueStart(const std::string& strPath)
{
    CatalogueStart start;
    // As the help component opens it: never blocking on a special file, checked before a read.
    const int nFd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (nFd < 0)
        return start;
    struct stat st;
    // fstat works on the descriptor already open, so the type and size checked belong to the file
    // the child will read, even if the path changes meanwhile. A FIFO or device fails S_ISREG and
    // is never read.
    if (fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<uint64_t>(st.st_size) <= kMaxHelpFileBytes)
    {
        // A child that fails or returns nothing is taken as a damaged file, the same as a 'D'
        // answer.
        const std::string strAnswer =
            quarn::hhctrl::RunInLimitedChild({}, [nFd] { return ReadStartPage(nFd); })
                .value_or("D");
        start.m_bReadable = strAnswer[0] != 'D';
        // Only an 'O' answer with at least one page character fills the page. The leading "/"
        // added here turns "a.htm" into "/a.htm".
        if (strAnswer[0] == 'O' && strAnswer.size() > 2)
        {
            start.m_bDefaultTopic = strAnswer[1] == '1';
            start.m_strPage = "/" + strAnswer.substr(2);
        }
    }
    close(nFd);
    return start;
}

void CheckCatalogue(const CheckContext& context)
{
    const std::string strName = QUARN_CATALOGUE;
    const std::string strFullPath = GetLocalPath(context.m_folder, strName).string();
    std::string strPath = strFullPath;
    // This is checked on the expected path before the file is looked for, so a bad path is
    // reported whether or not the catalogue exists. Windows gets an error and Linux only a
    // warning.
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
        // Only on Windows does a case variant come back; the check then goes on with that path,
        // and otherwise it stops after the missing-file finding.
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
