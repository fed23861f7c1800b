// A temporary folder for the scripts, headers and icons a test writes, removed at the end.
#pragma once

#include "tests/support/TempFolder.h"

#include <string>

class ScriptFolder : public TempFolder
{
public:
    ScriptFolder() : TempFolder("quarn-rc-") {}
};

// The smallest file that passes for an icon: the header of an icon directory and two bytes.
inline std::string TinyIcon()
{
    return std::string("\0\0\1\0\0\0\x7f\xff", 8);
}
