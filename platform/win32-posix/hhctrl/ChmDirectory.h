// The directory of a compiled help file, read with bounds of our own before chmlib sees the
// file: chmlib trusts the chunk links and name lengths it finds, so a chunk linked to itself,
// an index chunk that leads back to itself or a name longer than its chunk would make it loop
// for ever or read past its buffers. Whatever this reader accepts, chmlib walks in bounded time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn::hhctrl
{

// The limits of what is read; beyond them the file counts as damaged.
constexpr uint32_t kMaxChunkBytes = 64u << 10;
constexpr uint32_t kMaxChunks = 1u << 16;
constexpr uint64_t kMaxDirectoryBytes = 64u << 20;
constexpr size_t kMaxEntries = 1u << 16;
constexpr size_t kMaxNameBytes = 512;

struct ChmEntry
{
    std::string m_strName;
    uint64_t m_nSection = 0;
    uint64_t m_nOffset = 0;
    uint64_t m_nLength = 0;
};

// Reads exactly nSize bytes at nOffset of the file; false when they are not all there.
using ReadBytesAt = std::function<bool(uint64_t nOffset, void* pBuffer, size_t nSize)>;

// The entries of the listing chunks in file order, once the headers, every listing chunk and
// every index chunk reachable from the index root have been checked: chunks inside the
// directory, no chunk visited twice, every entry inside its chunk. Nothing when the file is no
// compiled help file or is damaged.
std::optional<std::vector<ChmEntry>> ReadChmDirectory(uint64_t nFileSize,
                                                      const ReadBytesAt& readAt);

// A page or picture of the help file, not one of its bookkeeping files ("/#SYSTEM",
// "/$FIftiMain", "::DataSpace/...") nor a folder ("/pages/").
bool IsContentFile(const std::string& strName);

} // namespace quarn::hhctrl
