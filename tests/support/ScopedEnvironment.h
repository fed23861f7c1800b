// Sets (or with nullptr removes) an environment variable for the object's life.
#pragma once

#include <optional>
#include <string>

class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* pszName, const char* pszValue);
    ScopedEnvironment(const char* pszName, const std::string& value)
        : ScopedEnvironment(pszName, value.c_str())
    {
    }
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};
