// Walks the folder without following links, so a link cannot lead the walk out of it or round.
#include "tools/quarncheck/MediumChecks.h"

#include <cctype>
#include <map>
#include <system_error>

namespace
{

// The number of UTF-16 units of a UTF-8 name, or -1 when it is not UTF-8.
long CountUtf16Units(const std::string& strName)
{
    // A name that MakePrintable would change holds bytes that are not UTF-8. Controls are kept in
    // that call, so they do not count as a change; CheckName reports them separately.
    if (MakePrintable(strName, true) != strName)
        return -1;
    long nUnits = 0;
    for (const char ch : strName)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        // Only lead bytes are counted. A four-byte sequence is a code point above U+FFFF, which
        // takes a surrogate pair: "é" (C3 A9) counts 1, and a character starting with F0 counts 2.
        if ((byte & 0xC0) != 0x80)
            nUnits += byte >= 0xF0 ? 2 : 1;
    }
    return nUnits;
}

std::string GetRelativeName(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    std::string strName;
    // The parts are joined with backslashes so that subjects read like the launcher's names:
    // folder /m and path /m/res/a.jpg give "res\a.jpg".
    for (const std::filesystem::path& part : path.lexically_relative(folder))
        strName += (strName.empty() ? "" : "\\") + part.string();
    return strName;
}

void CheckName(const CheckContext& context, const std::string& strSubject,
               const std::string& strName)
{
    const long nUnits = CountUtf16Units(strName);
    if (nUnits < 0)
    {
        context.m_report.Add(
            CheckSeverity::Error, strSubject,
            "nom qui n'est pas en UTF-8 : l'image du disque ne peut pas le garder");
        return;
    }
    // kMaxJolietName counts UTF-16 units, the same unit CountUtf16Units returns, not bytes.
    if (size_t(nUnits) > kMaxJolietName)
    {
        context.m_report.Add(CheckSeverity::Error, strSubject,
                             "nom de " + std::to_string(nUnits) +
                                 " caractères : Joliet n'en garde que 64");
    }
    for (const char ch : strName)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        // The first forbidden character ends the scan, so a name gets at most one such finding
        // however many forbidden characters it holds.
        if (byte < 0x20 || byte == 0x7F || std::string("*/:;?\\").find(ch) != std::string::npos)
        {
            context.m_report.Add(CheckSeverity::Error, strSubject,
                                 "nom avec un caractère interdit sur le support (* / : ; ? \\ ou "
                                 "caractère de contrôle)");
            break;
        }
    }
}

std::string ToLower(std::string strText)
{
    for (char& ch : strText)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return strText;
}

std::string FormatMegabytes(uint64_t nBytes)
{
    // Adding half a MiB before dividing rounds to the nearest tenth. For 1,572,864 bytes,
    // (15,728,640 + 524,288) / 1,048,576 gives 15 tenths, printed "1,5 Mo" with a French decimal
    // comma.
    const uint64_t nTenths = (nBytes * 10 + 512 * 1024) / (1024 * 1024);
    return std::to_string(nTenths / 10) + "," + std::to_string(nTenths % 10) + " Mo";
}

} // namespace

void CheckMedium(const CheckContext& context)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(context.m_folder, error);
    // Lower-cased names seen in each folder, to find names equal but for case.
    std::map<std::filesystem::path, std::map<std::string, std::string>> namesByFolder;
    uint64_t nTotal = 0;
    size_t nEntries = 0;
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        // The entry after kMaxMediumEntries stops the walk. The total reported below then covers
        // only the entries already seen.
        if (++nEntries > kMaxMediumEntries)
        {
            context.m_report.Add(CheckSeverity::Error, ".",
                                 "plus de " + std::to_string(kMaxMediumEntries) +
                                     " entrées : le dossier n'est pas vérifié plus loin");
            break;
        }
        const std::filesystem::path& path = it->path();
        const std::string strName = path.filename().string();
        const std::string strSubject = GetRelativeName(context.m_folder, path);
        CheckName(context, strSubject, strName);

        // Names are grouped by parent folder and keyed in lower case. emplace keeps the first
        // spelling, so a later one is reported against it: "Fond.jpg" against "fond.jpg" when
        // "fond.jpg" came first.
        auto& seen = namesByFolder[path.parent_path()];
        const auto inserted = seen.emplace(ToLower(strName), strName);
        if (!inserted.second)
        {
            context.m_report.Add(CheckSeverity::Error, strSubject,
                                 "ne diffère de " + QuoteName(inserted.first->second) +
                                     " que par la casse : sous Windows l'un cache l'autre");
        }

        // symlink_status looks at the link itself, so a link to a large file adds nothing to the
        // total.
        const std::filesystem::file_status status = it->symlink_status(error);
        if (std::filesystem::is_symlink(status))
        {
            context.m_report.Add(CheckSeverity::Warning, strSubject,
                                 "lien symbolique : Windows ne le suivra pas sur le disque");
        }
        else if (std::filesystem::is_regular_file(status))
            nTotal += it->file_size(error);
        else if (!std::filesystem::is_directory(status))
        {
            context.m_report.Add(CheckSeverity::Error, strSubject,
                                 "ni fichier ni dossier : ne peut pas aller sur le support");
        }
        // A failed status or size read is only cleared here and does not end the walk. Any error
        // left after the loop comes from opening or advancing the iterator.
        error.clear();
    }
    if (error)
    {
        context.m_report.Add(CheckSeverity::Error, ".", "dossier illisible : " + error.message());
    }

    const std::string strTotal = "taille totale " + FormatMegabytes(nTotal);
    // Both limits are exclusive: exactly 700 MiB still fits on a CD.
    if (nTotal > kDvdBytes)
        context.m_report.Add(CheckSeverity::Error, ".",
                             strTotal + " : ne tient ni sur un CD ni sur un DVD de 4,7 Go");
    else if (nTotal > kCdBytes)
        context.m_report.Add(CheckSeverity::Warning, ".",
                             strTotal + " : ne tient pas sur un CD de 700 Mo, il faut un DVD");
    else
        context.m_report.Add(CheckSeverity::Info, ".", strTotal + " : tient sur un CD de 700 Mo");
}
