// Small compiled help files built byte by byte: uncompressed pages only, with any chunk size,
// links and entries, so that tests and fuzz seeds can hold the damage a compiler never writes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace chmbuilder
{

inline std::string Bytes(uint64_t nValue, size_t nSize)
{
    std::string strBytes;
    for (size_t i = 0; i < nSize; ++i)
        strBytes += static_cast<char>((nValue >> (8 * i)) & 0xFF);
    return strBytes;
}

// Seven bits a byte, most significant first.
inline std::string Number(uint64_t nValue)
{
    std::string strBytes(1, static_cast<char>(nValue & 0x7F));
    while (nValue >>= 7)
        strBytes.insert(strBytes.begin(), static_cast<char>(0x80 | (nValue & 0x7F)));
    return strBytes;
}

struct Entry
{
    std::string m_strName;
    uint64_t m_nOffset;
    uint64_t m_nLength;
    uint64_t m_nSection = 0;
};

// A listing chunk of nChunkBytes: the entries, then free space.
inline std::string MakeListingChunk(const std::vector<Entry>& entries, int32_t nPrevious,
                                    int32_t nNext, uint32_t nChunkBytes)
{
    std::string strEntries;
    for (const Entry& entry : entries)
        strEntries += Number(entry.m_strName.size()) + entry.m_strName + Number(entry.m_nSection) +
                      Number(entry.m_nOffset) + Number(entry.m_nLength);
    const size_t nUsed = 20 + strEntries.size();
    const uint32_t nFree = nUsed < nChunkBytes ? static_cast<uint32_t>(nChunkBytes - nUsed) : 0;
    std::string strChunk = "PMGL" + Bytes(nFree, 4) + Bytes(0, 4) +
                           Bytes(static_cast<uint32_t>(nPrevious), 4) +
                           Bytes(static_cast<uint32_t>(nNext), 4) + strEntries;
    strChunk.resize(nChunkBytes, '\0');
    return strChunk;
}

// An index chunk: for each child chunk the first name it holds.
inline std::string MakeIndexChunk(const std::vector<std::pair<std::string, uint32_t>>& children,
                                  uint32_t nChunkBytes)
{
    std::string strEntries;
    for (const auto& child : children)
        strEntries += Number(child.first.size()) + child.first + Number(child.second);
    const size_t nUsed = 8 + strEntries.size();
    const uint32_t nFree = nUsed < nChunkBytes ? static_cast<uint32_t>(nChunkBytes - nUsed) : 0;
    std::string strChunk = "PMGI" + Bytes(nFree, 4) + strEntries;
    strChunk.resize(nChunkBytes, '\0');
    return strChunk;
}

// Header, directory header, the chunks as given, then the uncompressed data.
inline std::string MakeFile(const std::vector<std::string>& chunks, uint32_t nChunkBytes,
                            int32_t nIndexRoot, int32_t nListingHead, const std::string& strData)
{
    const uint64_t nDirectoryOffset = 0x60;
    const uint64_t nDirectoryBytes = 0x54 + chunks.size() * uint64_t{nChunkBytes};
    std::string strFile = "ITSF" + Bytes(3, 4) + Bytes(0x60, 4) + Bytes(1, 4) + Bytes(0, 4) +
                          Bytes(0x40C, 4) + std::string(32, '\0') + Bytes(0, 8) + Bytes(0, 8) +
                          Bytes(nDirectoryOffset, 8) + Bytes(nDirectoryBytes, 8) +
                          Bytes(nDirectoryOffset + nDirectoryBytes, 8);
    strFile +=
        "ITSP" + Bytes(1, 4) + Bytes(0x54, 4) + Bytes(10, 4) + Bytes(nChunkBytes, 4) + Bytes(2, 4) +
        Bytes(nIndexRoot < 0 ? 1 : 2, 4) + Bytes(static_cast<uint32_t>(nIndexRoot), 4) +
        Bytes(static_cast<uint32_t>(nListingHead), 4) + Bytes(chunks.size() - 1, 4) +
        Bytes(0xFFFFFFFF, 4) + Bytes(chunks.size(), 4) + Bytes(0x40C, 4) + std::string(32, '\0');
    for (const std::string& strChunk : chunks)
        strFile += strChunk;
    return strFile + strData;
}

// Pages in section 0, spread over as many listing chunks as they need, linked in order.
inline std::string MakePages(const std::vector<Entry>& entries, const std::string& strData,
                             uint32_t nChunkBytes = 4096)
{
    std::vector<std::vector<Entry>> groups(1);
    size_t nUsed = 20;
    for (const Entry& entry : entries)
    {
        const size_t nSize = entry.m_strName.size() + 24;
        if (nUsed + nSize > nChunkBytes)
        {
            groups.emplace_back();
            nUsed = 20;
        }
        groups.back().push_back(entry);
        nUsed += nSize;
    }
    std::vector<std::string> chunks;
    const int32_t nLast = static_cast<int32_t>(groups.size()) - 1;
    for (int32_t i = 0; i <= nLast; ++i)
        chunks.push_back(MakeListingChunk(groups[i], i - 1, i == nLast ? -1 : i + 1, nChunkBytes));
    return MakeFile(chunks, nChunkBytes, -1, 0, strData);
}

} // namespace chmbuilder
