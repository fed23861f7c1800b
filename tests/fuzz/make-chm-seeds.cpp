// Writes the damaged compiled help files of the fuzz_chm_archive seed corpus into the folder
// given: each a fault that once made chmlib loop, grow or read out of bounds, and a sound one.
// Built and run by make-corpus.sh.
#include "tests/win32/hhctrl/ChmBuilder.h"

#include <fstream>
#include <string>

using namespace chmbuilder;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string strFolder = argv[1];
    auto write = [&](const std::string& strName, const std::string& strBytes)
    { std::ofstream(strFolder + "/" + strName, std::ios::binary) << strBytes; };
    const std::string strPage = "<html>page</html>";
    const std::vector<Entry> index = {{"/index.htm", 0, strPage.size()}, {"/#SYSTEM", 0, 0}};
    write("sound.chm", MakePages(index, strPage, 512));
    write("listing-self-linked.chm",
          MakeFile({MakeListingChunk(index, -1, 0, 256)}, 256, -1, 0, strPage));
    write("index-self-linked.chm",
          MakeFile({MakeIndexChunk({{"/", 0}}, 256), MakeListingChunk(index, -1, -1, 256)}, 256, 0,
                   1, strPage));
    write("index-two-levels.chm",
          MakeFile({MakeIndexChunk({{"/", 1}}, 256), MakeIndexChunk({{"/", 2}}, 256),
                    MakeListingChunk(index, -1, -1, 256)},
                   256, 0, 2, strPage));
    write("long-name.chm",
          MakeFile({"PMGL" + Bytes(0, 8) + Bytes(0xFFFFFFFF, 8) + Number(500) + "/index.htm"}, 32,
                   -1, 0, strPage));
    std::vector<Entry> many = index;
    for (int i = 0; i < 200; ++i)
        many.push_back({"/p" + std::to_string(i) + ".htm", 0, 0});
    write("many-pages.chm", MakePages(many, strPage, 1024));
    std::vector<Entry> shared = index;
    for (int i = 0; i < 50; ++i)
        shared.push_back({"/z" + std::to_string(i) + ".htm", 0, 1024});
    write("shared-bytes.chm", MakePages(shared, std::string(1024, '\0'), 1024));
    return 0;
}
