// hhctrl.ocx: shows a compiled help file to the user. An installed help viewer on PATH (xchm,
// kchmviewer) gets the file itself; otherwise the pages are extracted into the per-user cache
// and the start page opens in the desktop's browser through xdg-open. Neither is waited for.
// Usage: hhctrl.ocx FILE.chm [PAGE]. Messages are French, on stderr, with a non-zero exit.
// The help file is hostile until read: it is read in a child process under limits, and the
// programs started inherit none of its descriptors.
#include "platform/win32-posix/hhctrl/ChmArchive.h"
#include "platform/win32-posix/hhctrl/HelpCache.h"
#include "platform/win32-posix/hhctrl/LimitedChild.h"
#include "platform/win32-posix/hhctrl/StartPage.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace quarn::hhctrl;

namespace
{

constexpr uint64_t kMaxHelpFileBytes = 1ull << 30;

// What the reading child answers: a code, then its text.
constexpr char kReadDamaged = 'D';
constexpr char kReadNoPage = 'N';
constexpr char kReadNotExtracted = 'E';
constexpr char kReadDone = 'O';

int Fail(const std::string& strMessage)
{
    std::fprintf(stderr, "hhctrl.ocx\u00A0: %s\n", strMessage.c_str());
    return 1;
}

std::string Quote(const std::string& strText)
{
    return "«\u00A0" + strText + "\u00A0»";
}

// Letters, digits, '/' and "-._~" stay; everything else is percent-encoded, so that nothing in
// a page name or a fragment means anything to a shell or to a URL parser.
std::string EncodeUrlPart(const std::string& strText)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strEncoded;
    for (unsigned char ch : strText)
    {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~')
        {
            strEncoded += static_cast<char>(ch);
        }
        else
        {
            strEncoded += '%';
            strEncoded += kHex[ch >> 4];
            strEncoded += kHex[ch & 0xF];
        }
    }
    return strEncoded;
}

std::string MakeFileUrl(const std::string& strPath, const std::string& strFragment)
{
    const std::string strUrl = "file://" + EncodeUrlPart(strPath);
    return strFragment.empty() ? strUrl : strUrl + "#" + EncodeUrlPart(strFragment);
}

// Only absolute folders of PATH: an empty or relative entry would mean the current folder.
std::string FindInPath(const char* pszProgram)
{
    const char* pszPath = std::getenv("PATH");
    const std::string strPath = pszPath ? pszPath : "";
    size_t nStart = 0;
    while (nStart <= strPath.size())
    {
        const size_t nEnd = std::min(strPath.find(':', nStart), strPath.size());
        const std::string strFolder = strPath.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strFolder.empty() || strFolder[0] != '/')
            continue;
        const std::string strCandidate = strFolder + "/" + pszProgram;
        struct stat st;
        if (stat(strCandidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(strCandidate.c_str(), X_OK) == 0)
            return strCandidate;
    }
    return {};
}

bool Start(const std::string& strProgram, const std::string& strArgument)
{
    std::string strArgv0 = strProgram;
    std::string strArgv1 = strArgument;
    char* argv[] = {strArgv0.data(), strArgv1.data(), nullptr};
    pid_t nPid = 0;
    return posix_spawnp(&nPid, strProgram.c_str(), nullptr, nullptr, argv, environ) == 0;
}

// Opens the help file, chooses its start page and, when strTemporary is not empty, extracts it
// there; the answer is a code and its text. Runs in the limited child.
std::string ReadHelpFile(int nFd, uint64_t nSize, const std::string& strAsked,
                         const std::string& strTemporary)
{
    const std::unique_ptr<ChmArchive> pArchive = ChmArchive::Open(nFd);
    if (!pArchive)
        return std::string(1, kReadDamaged);
    const std::vector<CachedFile> files = ListCachedFiles(*pArchive);
    StartPage page;
    if (!ChooseStartPage(*pArchive, files, strAsked, page))
        return std::string(1, kReadNoPage);
    std::string strError;
    if (!strTemporary.empty() && !ExtractHelpFile(*pArchive, files, nSize, strTemporary, strError))
        return kReadNotExtracted + strError;
    return kReadDone + page.m_strRelativePath + '\0' + page.m_strFragment;
}

std::string ReadInChild(int nFd, uint64_t nSize, const std::string& strAsked,
                        const std::string& strTemporary)
{
    ChildLimits limits;
    limits.m_nFileBytes = kMaxCachedFileBytes + 1;
    return RunInLimitedChild(limits,
                             [&] { return ReadHelpFile(nFd, nSize, strAsked, strTemporary); })
        .value_or(std::string(1, kReadDamaged));
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int nFd) : m_nFd(nFd) {}
    ~FileDescriptor()
    {
        if (m_nFd >= 0)
            close(m_nFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_nFd; }

private:
    int m_nFd;
};

int ShowHelpFile(const std::string& strFile, const std::string& strAsked)
{
    const std::string strDamaged =
        "le fichier d'aide " + Quote(strFile) + " est illisible ou endommagé.";
    // Not blocking, so that a FIFO or a device cannot hold the open; checked before any read.
    const FileDescriptor file(open(strFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return Fail(errno == ENOENT || errno == ENOTDIR
                        ? "le fichier d'aide " + Quote(strFile) + " est introuvable."
                        : strDamaged);
    struct stat st;
    if (fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > kMaxHelpFileBytes)
        return Fail(strDamaged);
    const uint64_t nSize = static_cast<uint64_t>(st.st_size);

    for (const char* pszViewer : {"xchm", "kchmviewer"})
    {
        const std::string strViewer = FindInPath(pszViewer);
        if (strViewer.empty())
            continue;
        if (ReadInChild(file.Get(), nSize, strAsked, "")[0] == kReadDamaged)
            return Fail(strDamaged);
        if (Start(strViewer, strFile))
            return 0;
        return Fail("impossible de lancer " + Quote(strViewer) + ".");
    }

    std::string strError;
    const std::string strRoot = GetHelpCacheRoot(strError);
    if (strRoot.empty())
        return Fail(strError);
    const std::string strHash = HashHelpFile(file.Get(), nSize);
    if (strHash.empty())
        return Fail(strDamaged);
    const std::string strPrefix = GetHelpCachePrefix(strFile);
    const std::string strVersion = strPrefix + std::to_string(nSize) + "-" + strHash;
    const std::string strFolder = strRoot + "/" + strVersion;
    std::string strTemporary;
    if (!IsHelpCacheReady(strFolder))
    {
        strTemporary = strFolder + ".tmp-XXXXXX";
        if (!mkdtemp(&strTemporary[0]))
            return Fail("impossible d'extraire le fichier d'aide " + Quote(strFile) +
                        "\u00A0: impossible de créer un dossier dans " + strRoot + ".");
    }

    const std::string strAnswer = ReadInChild(file.Get(), nSize, strAsked, strTemporary);
    bool bInstalled = strTemporary.empty();
    if (strAnswer[0] == kReadDone && !bInstalled)
        bInstalled = InstallHelpCacheVersion(strTemporary, strRoot, strVersion, strPrefix);
    if (!strTemporary.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(strTemporary, error);
    }
    switch (strAnswer[0])
    {
        case kReadDone:
            break;
        case kReadNoPage:
            return Fail("le fichier d'aide " + Quote(strFile) +
                        " ne contient aucune page à afficher\u00A0; il est peut-être endommagé.");
        case kReadNotExtracted:
            return Fail("impossible d'extraire le fichier d'aide " + Quote(strFile) +
                        "\u00A0: " + strAnswer.substr(1) + ".");
        default:
            return Fail(strDamaged);
    }
    if (!bInstalled)
        return Fail("impossible d'extraire le fichier d'aide " + Quote(strFile) +
                    "\u00A0: impossible de créer " + strFolder + ".");

    const std::string strPage = strAnswer.substr(1, strAnswer.find('\0') - 1);
    const std::string strFragment = strAnswer.substr(strAnswer.find('\0') + 1);
    if (!Start("xdg-open", MakeFileUrl(strFolder + "/" + strPage, strFragment)))
        return Fail("aucun navigateur n'est disponible pour afficher " + Quote(strFile) +
                    " (xdg-open est introuvable).");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "Usage\u00A0: hhctrl.ocx FICHIER.chm [PAGE]\n");
        return 2;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(argv[1], error);
    return ShowHelpFile(error ? argv[1] : file.lexically_normal().string(),
                        argc == 3 ? argv[2] : "");
}
