// File exceptions: Win32 error codes mapped to causes, and one French text per cause that
// names the file.
#include "platform/afx/CFileException.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace
{
// Indexed by cause; %1 stands for the file.
const char* const kCauseTexts[] = {
    "Aucune erreur lors de l'accès à %1.",                        // none
    "Une erreur inattendue s'est produite lors de l'accès à %1.", // generic
    "%1 est introuvable.",                                        // fileNotFound
    "%1 contient un chemin non valide.",                          // badPath
    "Impossible d'ouvrir %1 : trop de fichiers sont ouverts.",    // tooManyOpenFiles
    "L'accès à %1 a été refusé.",                                 // accessDenied
    "Un descripteur de fichier non valide est associé à %1.",     // invalidFile
    "Impossible de supprimer %1 : c'est le répertoire en cours.", // removeCurrentDir
    "Impossible de créer %1 : le répertoire est plein.",          // directoryFull
    "Erreur de positionnement dans %1.",                          // badSeek
    "Erreur matérielle d'entrée-sortie lors de l'accès à %1.",    // hardIO
    "Violation de partage lors de l'accès à %1.",                 // sharingViolation
    "Violation de verrouillage lors de l'accès à %1.",            // lockViolation
    "Le disque est plein : impossible d'écrire %1.",              // diskFull
    "Tentative de lecture au-delà de la fin de %1.",              // endOfFile
};
} // namespace

// The base is built with its default, so these exceptions delete themselves in Delete();
// AfxThrowFileException makes them with new.
CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // 15 texts, one for each cause from none to endOfFile.
    const int nCauses = static_cast<int>(sizeof(kCauseTexts) / sizeof(kCauseTexts[0]));
    // A cause outside 0 to 14, such as 42, gets the generic text.
    const CString strTemplate =
        kCauseTexts[(m_cause >= 0 && m_cause < nCauses) ? m_cause : generic];
    const CString strName =
        m_strFileName.IsEmpty() ? CString("un fichier non nommé") : m_strFileName;
    // One pass, so a "%1" inside the file's name stays as it is.
    CString strText;
    // Every template holds exactly one "%1".
    const int nAt = strTemplate.Find("%1");
    // For "%1 est introuvable." and the name "a.txt", nAt is 0, giving "" + "a.txt" + " est
    // introuvable.".
    strText = strTemplate.Left(nAt) + strName + strTemplate.Mid(nAt + 2);
    // A cut that would split a UTF-8 character drops the whole character.
    AfxCopyMessage(lpszError, strText, nMaxError);
    // Always TRUE: every cause has a text.
    return TRUE;
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several system codes share one cause. Any code not listed, including the -1 used when there
    // is no code, becomes generic.
    switch (lOsError)
    {
        case ERROR_SUCCESS:
            return none;
        case ERROR_FILE_NOT_FOUND:
            return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return badPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        // A file that already exists when it must be made new counts as access denied.
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return accessDenied;
        case ERROR_INVALID_HANDLE:
            return invalidFile;
        case ERROR_CURRENT_DIRECTORY:
        case ERROR_DIR_NOT_EMPTY:
            return removeCurrentDir;
        case ERROR_NO_MORE_FILES:
            return directoryFull;
        case ERROR_NEGATIVE_SEEK:
        case ERROR_SEEK_ON_DEVICE:
            return badSeek;
        case ERROR_SHARING_VIOLATION:
            return sharingViolation;
        case ERROR_LOCK_VIOLATION:
            return lockViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return diskFull;
        case ERROR_HANDLE_EOF:
            return endOfFile;
        default:
            return generic;
    }
}

// A zero code throws nothing and returns normally.
void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // The catcher releases the exception with Delete().
    throw new CFileException(cause, lOsError, lpszFileName);
}
