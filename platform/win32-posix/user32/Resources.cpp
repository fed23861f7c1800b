// The registry of dialog templates and icon groups that the generated resource source fills.
#include "platform/win32-posix/user32/Resources.h"

#include <map>

namespace
{

// Function-local tables: registration runs during static initialisation of other files.
std::map<WORD, const QuarnDialogResource*>& DialogTable()
{
    static std::map<WORD, const QuarnDialogResource*> s_table;
    return s_table;
}

std::map<WORD, const QuarnIconResource*>& IconTable()
{
    static std::map<WORD, const QuarnIconResource*> s_table;
    return s_table;
}

} // namespace

void QuarnRegisterDialogResource(const QuarnDialogResource* pResource)
{
    if (pResource != nullptr)
        DialogTable()[pResource->m_nId] = pResource;
}

void QuarnRegisterIconResource(const QuarnIconResource* pResource)
{
    if (pResource != nullptr)
        IconTable()[pResource->m_nId] = pResource;
}

const QuarnDialogResource* QuarnFindDialogResource(WORD nId)
{
    auto it = DialogTable().find(nId);
    return it == DialogTable().end() ? nullptr : it->second;
}

const QuarnIconResource* QuarnFindIconResource(WORD nId)
{
    auto it = IconTable().find(nId);
    return it == IconTable().end() ? nullptr : it->second;
}
