// Exceptions: auto-delete, French texts naming the file, the lstrcpyn cut, error-code mapping.
#include "AfxTestSupport.h"

#include <cstring>
#include <string>

namespace
{
// nMax must not exceed the 512-byte buffer, and each test passes the limit it wants to check.
std::string MessageOf(CException& e, UINT nMax = 512)
{
    char szText[512];
    e.GetErrorMessage(szText, nMax);
    return szText;
}

// Counts destructions to tell a deleted exception from a kept one.
int g_nDestroyed = 0;
// Each destruction increments g_nDestroyed, so tests can see whether Delete released an object.
class CCountedException : public CException
{
public:
    explicit CCountedException(BOOL bAutoDelete) : CException(bAutoDelete) {}
    ~CCountedException() override { ++g_nDestroyed; }
};
} // namespace

TEST(CException, DeleteReleasesOnlyAutoDeleteObjects)
{
    // The counter is global, so it is reset before counting.
    g_nDestroyed = 0;
    CCountedException kept(FALSE);
    // This object lives on the stack with bAutoDelete FALSE, and Delete must leave it alone.
    kept.Delete();
    EXPECT_EQ(0, g_nDestroyed) << "a non-auto-delete exception must survive Delete";

    (new CCountedException(TRUE))->Delete();
    EXPECT_EQ(1, g_nDestroyed);
    // A default-constructed exception is auto-delete.
    EXPECT_TRUE(CException().m_bAutoDelete);
}

TEST(CException, BaseHasNoTextAndMemoryExceptionIsStatic)
{
    CException base;
    char szText[8] = "garbage";
    // The buffer starts filled with text, so the empty string checked below proves the base class
    // writes a terminator while returning FALSE.
    EXPECT_FALSE(base.GetErrorMessage(szText, sizeof(szText)));
    EXPECT_STREQ("", szText);

    // Thrown as one static object: Delete must leave it alone (ASan would report otherwise).
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            AfxThrowMemoryException();
        }
        catch (CException* e)
        {
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
            EXPECT_EQ("Mémoire insuffisante pour effectuer cette opération.", MessageOf(*e));
            e->Delete();
        }
    }
}

TEST(CFileException, TextsNameTheFile)
{
    struct Case
    {
        int cause;
        const char* file;
        const char* expected;
    } cases[] = {
        {CFileException::badPath, "C:\\x\\a.jpg", "C:\\x\\a.jpg contient un chemin non valide."},
        {CFileException::badPath, nullptr, "un fichier non nommé contient un chemin non valide."},
        {CFileException::badPath, "", "un fichier non nommé contient un chemin non valide."},
        {CFileException::fileNotFound, "a.jpg", "a.jpg est introuvable."},
        {CFileException::accessDenied, "a.jpg", "L'accès à a.jpg a été refusé."},
        {CFileException::sharingViolation, "a", "Violation de partage lors de l'accès à a."},
        {CFileException::diskFull, "a", "Le disque est plein : impossible d'écrire a."},
        {CFileException::endOfFile, "a", "Tentative de lecture au-delà de la fin de a."},
        {CFileException::generic, "a", "Une erreur inattendue s'est produite lors de l'accès à a."},
        // Unknown causes fall back to the generic text rather than reading past the table.
        {99, "a", "Une erreur inattendue s'est produite lors de l'accès à a."},
        {-5, "a", "Une erreur inattendue s'est produite lors de l'accès à a."},
        // A "%1" inside the name is not expanded again.
        {CFileException::fileNotFound, "%1.jpg", "%1.jpg est introuvable."},
    };
    // Both a null name and an empty name are reported as "un fichier non nommé".
    for (const Case& c : cases)
    {
        // The OS error -1 plays no part in the text.
        CFileException e(c.cause, -1, c.file);
        EXPECT_EQ(c.expected, MessageOf(e)) << "cause " << c.cause;
    }

    // Every cause has its own text mentioning the file.
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause)
    {
        // Checks every cause from none to endOfFile.
        CFileException e(cause, -1, "FICHIER");
        EXPECT_NE(std::string::npos, MessageOf(e).find("FICHIER")) << "cause " << cause;
    }
}

TEST(CFileException, MessageIsCutAsLstrcpynDoes)
{
    CFileException e(CFileException::fileNotFound, -1, "abcdefghijkl");
    // The full text is "abcdefghijkl est introuvable.". A limit of 10 keeps 9 characters and the
    // terminator.
    EXPECT_EQ("abcdefghi", MessageOf(e, 10)) << "nMaxError 10 keeps 9 characters";
    // A limit of 1 leaves room only for the terminator.
    EXPECT_EQ("", MessageOf(e, 1));

    char szUntouched[4] = "zzz";
    // Returns TRUE even though nothing may be written.
    EXPECT_TRUE(e.GetErrorMessage(szUntouched, 0));
    EXPECT_STREQ("zzz", szUntouched) << "nMaxError 0 must not write";

#ifndef _WIN32
    // Our subset's narrow text is UTF-8: a cut inside a character drops the whole character.
    char szText[4];
    // "abé" takes 4 bytes, because é needs two. A 4-byte buffer holds 3 bytes and the terminator,
    // which would split é, so the whole character goes.
    AfxCopyMessage(szText, "abé", sizeof(szText));
    EXPECT_STREQ("ab", szText);
    // "aé" is 3 bytes, which fits with its terminator.
    AfxCopyMessage(szText, "aé", sizeof(szText));
    EXPECT_STREQ("aé", szText);
#endif
}

TEST(AfxCopyMessage, CutsWholeCharactersOfTheTextsEncoding)
{
    struct Case
    {
        const char* name;
        const char* src;
        UINT nMax;
        BOOL bUtf8;
        const char* expected;
    } cases[] = {
        {"ASCII, UTF-8", "abcdef", 4, TRUE, "abc"},
        {"ASCII, single bytes", "abcdef", 4, FALSE, "abc"},
        {"2-byte character cut", "ab\xC3\xA9", 4, TRUE, "ab"},
        {"2-byte character whole", "a\xC3\xA9z", 4, TRUE, "a\xC3\xA9"},
        {"3-byte character cut after 1", "x\xE2\x82\xACy", 3, TRUE, "x"},
        {"3-byte character cut after 2", "x\xE2\x82\xACy", 4, TRUE, "x"},
        {"4-byte character cut after 3", "x\xF0\x9F\x98\x80", 5, TRUE, "x"},
        {"stray continuation after a whole character", "\xC3\xA9\x80\x80", 3, TRUE, "\xC3\xA9"},
        // Western code page: "é°" is two characters, and lstrcpyn keeps the first.
        {"single bytes keep a byte >= 0xC0", "\xE9\xB0", 2, FALSE, "\xE9"},
        {"single bytes cut where lstrcpyn cuts", "ab\xC3\xA9", 4, FALSE, "ab\xC3"},
    };
    for (const Case& c : cases)
    {
        char szText[16];
        // Filling with 'z' shows whether AfxCopyMessage wrote its own terminator.
        std::memset(szText, 'z', sizeof(szText));
        // In UTF-8 mode, "x" plus the 3-byte euro sign with nMax 4 has room for 3 bytes and keeps
        // only "x". With bUtf8 FALSE every byte counts as one character, so "ab\xC3\xA9" keeps
        // "ab\xC3".
        AfxCopyMessage(szText, c.src, c.nMax, c.bUtf8);
        EXPECT_EQ(std::string(c.expected), std::string(szText)) << c.name;
    }
}

TEST(CFileException, OsErrorsMapToCauses)
{
    struct Case
    {
        LONG osError;
        int cause;
    } cases[] = {
        {ERROR_SUCCESS, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_INVALID_NAME, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_PARAMETER, CFileException::generic},
        {12345, CFileException::generic},
    };
    // Codes without a specific cause, such as ERROR_INVALID_PARAMETER and 12345, map to generic.
    for (const Case& c : cases)
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.osError))
            << "OS error " << c.osError;

    EXPECT_EQ(-1, CatchFileException([] { CFileException::ThrowOsError(0, "a"); }).cause)
        << "code 0 must not throw";
    const CaughtFileError caught =
        CatchFileException([] { CFileException::ThrowOsError(ERROR_ACCESS_DENIED, "a.bmp"); });
    // The thrown exception carries the mapped cause, the original OS code and the file name.
    EXPECT_EQ(CFileException::accessDenied, caught.cause);
    EXPECT_EQ(ERROR_ACCESS_DENIED, caught.osError);
    EXPECT_EQ("a.bmp", caught.fileName);
}
