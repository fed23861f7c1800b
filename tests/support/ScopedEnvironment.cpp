/*
 * Changes one environment variable for the object's life. The constructor saves the old value when
 * there is one; the destructor sets that value back, or removes the variable when there was none.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

namespace
{
void SetVariable(const char* pszName, const char* pszValue)
{
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(pszName, pszValue != nullptr ? pszValue : "");
#else
    if (pszValue != nullptr)
        setenv(pszName, pszValue, 1);
    else
        unsetenv(pszName);
#endif
}
} // namespace

ScopedEnvironment::ScopedEnvironment(const char* pszName, const char* pszValue) : m_strName(pszName)
{
    if (const char* pszOld = std::getenv(pszName))
        m_old = pszOld;
    SetVariable(pszName, pszValue);
}

ScopedEnvironment::~ScopedEnvironment()
{
    SetVariable(m_strName.c_str(), m_old ? m_old->c_str() : nullptr);
}
