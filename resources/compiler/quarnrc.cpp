// The resource compiler of the Linux build: turns a resource script into a C++ source that
// registers its resources with the Win32 subset. Windows builds use windres instead.
#include "resources/compiler/ResourceCompiler.h"

int main(int argc, char** argv)
{
    return quarn::rc::RunResourceCompiler(argc, argv);
}
