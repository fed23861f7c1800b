// The header, the directory header and the listing and index chunks, all little-endian.
#include "platform/win32-posix/hhctrl/ChmDirectory.h"

#include <cstring>
#include <strings.h>

namespace quarn::hhctrl
{
namespace
{

// Fixed header sizes: a version 2 file header holds the directory offset at 0x48 and its length at
// 0x50, and version 3 adds the data offset at 0x58, hence 0x60 bytes.
constexpr size_t kFileHeaderV2Bytes = 0x58;
constexpr size_t kFileHeaderV3Bytes = 0x60;
constexpr size_t kDirectoryHeaderBytes = 0x54;
constexpr size_t kListingHeaderBytes = 20;
constexpr size_t kIndexHeaderBytes = 8;
// Chunks must hold at least this many bytes, so the header fields read at 4 and 16 lie inside
// every chunk and subtracting a header size from the chunk size cannot wrap.
constexpr uint32_t kMinChunkBytes = 32;
// Upper bound for the block length in the reset table, which CheckCompression rejects above 1 MiB.
constexpr uint64_t kMaxCompressedBlockBytes = 1u << 20;
// Caps how many compression entries ParseListing collects over all parsed chunks, including
// listing chunks parsed a second time by WalkIndex.
constexpr size_t kMaxCompressionEntries = 16;
// Where chmlib finds the parameters of the compressed section.
const std::string kCompressionPrefix = "::DataSpace/Storage/MSCompressed/";
// Both names are compared without regard to case in ParseListing and CheckCompression.
const std::string kControlDataName = kCompressionPrefix + "ControlData";
const std::string kResetTableName =
    kCompressionPrefix + "Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

// Builds the value from the last byte down, so the bytes 0x34 0x12 with nSize 2 give 0x1234; the
// caller must make sure nSize bytes exist at pBytes.
uint64_t ReadLittleEndian(const unsigned char* pBytes, size_t nSize)
{
    uint64_t nValue = 0;
    for (size_t i = nSize; i-- > 0;)
        nValue = (nValue << 8) | pBytes[i];
    return nValue;
}

// The vector's bounds are not checked here: every caller reads at offsets inside a buffer whose
// size is already fixed, such as a header or a chunk of at least 32 bytes.
uint32_t ReadDword(const std::vector<unsigned char>& bytes, size_t nOffset)
{
    return static_cast<uint32_t>(ReadLittleEndian(&bytes[nOffset], 4));
}

// Reinterprets the dword as signed, so 0xFFFFFFFF becomes -1, the value that ends a chain of chunk
// links.
int32_t ReadLong(const std::vector<unsigned char>& bytes, size_t nOffset)
{
    return static_cast<int32_t>(ReadDword(bytes, nOffset));
}

uint64_t ReadQword(const std::vector<unsigned char>& bytes, size_t nOffset)
{
    return ReadLittleEndian(&bytes[nOffset], 8);
}

// Reads the entries of one chunk between its header and its free space.
class ChunkCursor
{
public:
    // Holds a reference to the chunk, which must outlive the cursor; nEnd is the chunk size minus
    // its free space, so the trailing free area is never parsed.
    ChunkCursor(const std::vector<unsigned char>& chunk, size_t nStart, size_t nEnd)
        : m_chunk(chunk), m_nPosition(nStart), m_nEnd(nEnd)
    {
    }

    bool AtEnd() const { return m_nPosition >= m_nEnd; }

    // A variable-length number: seven bits a byte, most significant first, at most 63 bits.
    bool ReadNumber(uint64_t& nValue)
    {
        // Each byte adds 7 bits, so nine bytes hold at most 63 bits and the shift never loses a
        // set bit; for example 0x81 0x00 gives (1 << 7) | 0 = 128.
        nValue = 0;
        for (int i = 0; i < 9 && m_nPosition < m_nEnd; ++i)
        {
            const unsigned char byte = m_chunk[m_nPosition++];
            nValue = (nValue << 7) | (byte & 0x7f);
            if (byte < 0x80)
                return true;
        }
        // Reached when nine bytes all carry the continuation bit or when the chunk's used area
        // ends in the middle of a number.
        return false;
    }

    bool ReadName(std::string& strName)
    {
        uint64_t nLength = 0;
        // ReadNumber never moves past m_nEnd, so m_nEnd - m_nPosition cannot wrap; empty names,
        // names over kMaxNameBytes and names running past the used area are all rejected.
        if (!ReadNumber(nLength) || nLength == 0 || nLength > kMaxNameBytes ||
            nLength > m_nEnd - m_nPosition)
            return false;
        strName.assign(reinterpret_cast<const char*>(&m_chunk[m_nPosition]),
                       static_cast<size_t>(nLength));
        m_nPosition += static_cast<size_t>(nLength);
        return true;
    }

private:
    const std::vector<unsigned char>& m_chunk;
    size_t m_nPosition;
    size_t m_nEnd;
};

class DirectoryReader
{
public:
    // readAt is kept by reference, so the function must outlive the reader; ReadChmDirectory keeps
    // the reader alive only for its own call.
    DirectoryReader(uint64_t nFileSize, const ReadBytesAt& readAt)
        : m_nFileSize(nFileSize), m_readAt(readAt)
    {
    }

    // The order matters: ReadHeaders sets the chunk geometry that every walk uses, and both walks
    // fill m_compression, which CheckCompression then reads.
    std::optional<std::vector<ChmEntry>> Read()
    {
        if (!ReadHeaders())
            return std::nullopt;
        std::vector<ChmEntry> entries;
        if (!WalkListing(entries) || !WalkIndex() || !CheckCompression())
            return std::nullopt;
        return entries;
    }

private:
    bool ReadHeaders()
    {
        // The version 2 size is enough for the signature, the version and the directory fields; a
        // version 3 header is read again at its full size below.
        std::vector<unsigned char> header(kFileHeaderV2Bytes);
        if (m_nFileSize < header.size() || !m_readAt(0, header.data(), header.size()) ||
            std::memcmp(header.data(), "ITSF", 4) != 0)
            return false;
        const uint32_t nVersion = ReadDword(header, 4);
        const uint64_t nDirectoryOffset = ReadQword(header, 0x48);
        const uint64_t nDirectoryBytes = ReadQword(header, 0x50);
        // The offset is checked against the file size before it is subtracted, so the length check
        // cannot wrap.
        if ((nVersion != 2 && nVersion != 3) || nDirectoryOffset > m_nFileSize ||
            nDirectoryBytes > m_nFileSize - nDirectoryOffset ||
            nDirectoryBytes < kDirectoryHeaderBytes ||
            nDirectoryBytes > kMaxDirectoryBytes + kDirectoryHeaderBytes)
            return false;
        // In version 2 the content data starts right after the directory.
        m_nDataOffset = nDirectoryOffset + nDirectoryBytes;
        if (nVersion == 3)
        {
            header.resize(kFileHeaderV3Bytes);
            if (m_nFileSize < header.size() || !m_readAt(0, header.data(), header.size()))
                return false;
            // Version 3 gives the data offset explicitly; it is only checked against the file
            // size, not against the directory.
            m_nDataOffset = ReadQword(header, 0x58);
        }
        if (m_nDataOffset > m_nFileSize)
            return false;

        std::vector<unsigned char> directory(kDirectoryHeaderBytes);
        // The directory header must carry "ITSP", version 1 and a stated header length of exactly
        // 0x54.
        if (!m_readAt(nDirectoryOffset, directory.data(), directory.size()) ||
            std::memcmp(directory.data(), "ITSP", 4) != 0 || ReadDword(directory, 4) != 1 ||
            ReadDword(directory, 8) != kDirectoryHeaderBytes)
            return false;
        m_nChunkBytes = ReadDword(directory, 16);
        int32_t nIndexRoot = ReadLong(directory, 28);
        const int32_t nListingHead = ReadLong(directory, 32);
        m_nChunks = ReadDword(directory, 44);
        // The product is formed in 64 bits, and all chunks must fit after the directory header:
        // for example, 3 chunks of 4096 bytes need 12288 bytes there.
        if (m_nChunkBytes < kMinChunkBytes || m_nChunkBytes > kMaxChunkBytes || m_nChunks == 0 ||
            m_nChunks > kMaxChunks ||
            uint64_t{m_nChunks} * m_nChunkBytes > nDirectoryBytes - kDirectoryHeaderBytes)
            return false;
        // Without index chunks the one listing chunk is the root, as chmlib takes it.
        if (nIndexRoot < 0)
            nIndexRoot = nListingHead;
        // nListingHead is tested first, so when the index root was negative it now equals a
        // non-negative listing head and the unsigned cast cannot hide a negative value.
        if (nListingHead < 0 || static_cast<uint32_t>(nListingHead) >= m_nChunks ||
            static_cast<uint32_t>(nIndexRoot) >= m_nChunks)
            return false;
        m_nListingHead = static_cast<uint32_t>(nListingHead);
        m_nIndexRoot = static_cast<uint32_t>(nIndexRoot);
        // Chunk 0 starts right after the directory header, and chunk n starts n chunk lengths
        // later.
        m_nChunksOffset = nDirectoryOffset + kDirectoryHeaderBytes;
        return true;
    }

    // Reuses the caller's buffer; the offset is computed in 64 bits, and ReadHeaders has already
    // placed every chunk index below m_nChunks inside the directory.
    bool ReadChunk(uint32_t nChunk, std::vector<unsigned char>& chunk) const
    {
        chunk.resize(m_nChunkBytes);
        return m_readAt(m_nChunksOffset + uint64_t{nChunk} * m_nChunkBytes, chunk.data(),
                        chunk.size());
    }

    // The entries of a listing chunk, checked; pEntries may be null to check only.
    bool ParseListing(const std::vector<unsigned char>& chunk, std::vector<ChmEntry>* pEntries,
                      int32_t& nNext)
    {
        // The free-space size is read before the signature check, which is in bounds since a chunk
        // has at least 32 bytes; the limit keeps at least the 20 header bytes in use.
        const uint32_t nFree = ReadDword(chunk, 4);
        if (std::memcmp(chunk.data(), "PMGL", 4) != 0 ||
            nFree > m_nChunkBytes - kListingHeaderBytes)
            return false;
        // The link to the next listing chunk; -1 ends the chain.
        nNext = ReadLong(chunk, 16);
        ChunkCursor cursor(chunk, kListingHeaderBytes, m_nChunkBytes - nFree);
        while (!cursor.AtEnd())
        {
            ChmEntry entry;
            if (!cursor.ReadName(entry.m_strName) || !cursor.ReadNumber(entry.m_nSection) ||
                !cursor.ReadNumber(entry.m_nOffset) || !cursor.ReadNumber(entry.m_nLength))
                return false;
            // Uncompressed content lies in the file itself.
            if (entry.m_nSection == 0 && entry.m_nLength > 0 &&
                (entry.m_nOffset > m_nFileSize - m_nDataOffset ||
                 entry.m_nLength > m_nFileSize - m_nDataOffset - entry.m_nOffset))
                return false;
            // chmlib finds names without regard to case.
            if (strcasecmp(entry.m_strName.c_str(), kResetTableName.c_str()) == 0 ||
                strcasecmp(entry.m_strName.c_str(), kControlDataName.c_str()) == 0)
            {
                // A duplicate name is stored again and counts toward the cap.
                if (m_compression.size() >= kMaxCompressionEntries)
                    return false;
                m_compression.push_back(entry);
            }
            // WalkIndex passes null to check chunks again without collecting a second copy of
            // their entries.
            if (pEntries)
            {
                if (pEntries->size() >= kMaxEntries)
                    return false;
                pEntries->push_back(std::move(entry));
            }
        }
        return true;
    }

    // The chunks an index chunk points to, checked.
    bool ParseIndex(const std::vector<unsigned char>& chunk, std::vector<uint32_t>& children) const
    {
        // Index chunks have an 8-byte header; their "PMGI" signature is checked by the caller.
        const uint32_t nFree = ReadDword(chunk, 4);
        if (nFree > m_nChunkBytes - kIndexHeaderBytes)
            return false;
        ChunkCursor cursor(chunk, kIndexHeaderBytes, m_nChunkBytes - nFree);
        while (!cursor.AtEnd())
        {
            std::string strName;
            uint64_t nChild = 0;
            // Each entry is a name followed by a child chunk number, which must be a valid chunk
            // index.
            if (!cursor.ReadName(strName) || !cursor.ReadNumber(nChild) || nChild >= m_nChunks)
                return false;
            children.push_back(static_cast<uint32_t>(nChild));
        }
        return true;
    }

    // The chain of listing chunks, as chmlib's listing follows it.
    bool WalkListing(std::vector<ChmEntry>& entries)
    {
        // Marks chunks already in the chain, so a chain that links back to itself fails instead of
        // looping.
        std::vector<bool> visited(m_nChunks);
        std::vector<unsigned char> chunk;
        int32_t nChunk = static_cast<int32_t>(m_nListingHead);
        while (nChunk != -1)
        {
            // Any negative link other than -1 is rejected, as is a chunk that is out of range,
            // already visited or unreadable.
            if (nChunk < 0 || static_cast<uint32_t>(nChunk) >= m_nChunks || visited[nChunk] ||
                !ReadChunk(static_cast<uint32_t>(nChunk), chunk))
                return false;
            visited[nChunk] = true;
            int32_t nNext = -1;
            if (!ParseListing(chunk, &entries, nNext))
                return false;
            nChunk = nNext;
        }
        return true;
    }

    // Every chunk chmlib's lookups may reach from the index root; a lookup descends from index
    // chunk to index chunk until a listing chunk, so the index must hold no cycle.
    bool WalkIndex()
    {
        // Open means the chunk is on the current descent path and Done means it is fully checked;
        // reaching an Open chunk again means a cycle.
        enum class State : unsigned char
        {
            Unseen,
            Open,
            Done
        };
        // The depth-first walk keeps its own stack of steps, so a deep index uses heap memory
        // instead of call-stack frames; m_nNext is the next child to enter.
        struct Step
        {
            uint32_t m_nChunk;
            std::vector<uint32_t> m_children;
            size_t m_nNext;
        };
        std::vector<State> states(m_nChunks, State::Unseen);
        std::vector<Step> path;
        std::vector<unsigned char> chunk;
        // Starts a chunk: false when it is damaged or already on the path.
        auto enter = [&](uint32_t nChunk)
        {
            // A chunk reached by a second path is not read again: root to A and B, with both
            // leading to listing chunk L, passes, but A linking back to root fails.
            if (states[nChunk] == State::Done)
                return true;
            if (states[nChunk] == State::Open || !ReadChunk(nChunk, chunk))
                return false;
            // Listing chunks are leaves here: they are only checked, and their next link is
            // ignored because WalkListing already follows the chain.
            if (std::memcmp(chunk.data(), "PMGL", 4) == 0)
            {
                int32_t nNext = -1;
                states[nChunk] = State::Done;
                return ParseListing(chunk, nullptr, nNext);
            }
            Step step{nChunk, {}, 0};
            // A chunk that is neither a listing chunk nor a valid index chunk fails the whole
            // directory.
            if (std::memcmp(chunk.data(), "PMGI", 4) != 0 || !ParseIndex(chunk, step.m_children))
                return false;
            states[nChunk] = State::Open;
            path.push_back(std::move(step));
            return true;
        };
        if (!enter(m_nIndexRoot))
            return false;
        while (!path.empty())
        {
            // The reference is taken afresh on each pass, because enter may push onto path and
            // move its elements; m_nNext is advanced in the argument, which is evaluated before
            // enter runs.
            Step& step = path.back();
            // Once every child has been entered, the chunk becomes Done and leaves the path.
            if (step.m_nNext == step.m_children.size())
            {
                states[step.m_nChunk] = State::Done;
                path.pop_back();
                continue;
            }
            if (!enter(step.m_children[step.m_nNext++]))
                return false;
        }
        return true;
    }

    // What chmlib reads of an uncompressed entry: nSize bytes from its start, whatever its
    // length; false when they are not there, as chmlib then reads nothing compressed.
    bool ReadEntryStart(const ChmEntry& entry, std::vector<unsigned char>& bytes,
                        size_t nSize) const
    {
        // Exactly nSize bytes are read, whatever entry.m_nLength says, from the data area; the
        // subtractions rely on m_nDataOffset being at or below the file size.
        bytes.resize(nSize);
        return entry.m_nSection == 0 && entry.m_nOffset <= m_nFileSize - m_nDataOffset &&
               nSize <= m_nFileSize - m_nDataOffset - entry.m_nOffset &&
               m_readAt(m_nDataOffset + entry.m_nOffset, bytes.data(), nSize);
    }

    // The parameters of the compressed section as chmlib will use them, from every entry
    // that may name them: a block length it allocates and divides by, a window and a reset
    // interval it divides by, computed in 32 bits as it does. Checked whenever they are there,
    // whether or not chmlib would take them as valid.
    bool CheckCompression() const
    {
        std::vector<unsigned char> bytes;
        for (const ChmEntry& entry : m_compression)
        {
            if (strcasecmp(entry.m_strName.c_str(), kResetTableName.c_str()) == 0)
            {
                // The reset table must give at least 0x28 bytes; the block length is its qword at
                // 0x20.
                if (!ReadEntryStart(entry, bytes, 0x28))
                    return false;
                const uint64_t nBlockBytes = ReadQword(bytes, 0x20);
                if (nBlockBytes == 0 || nBlockBytes > kMaxCompressedBlockBytes)
                    return false;
                continue;
            }
            // The control data is read in full and must be between 0x18 and 0x100 bytes long, so
            // the dwords at 8 to 20 always exist.
            if (entry.m_nLength < 0x18 || entry.m_nLength > 0x100 ||
                !ReadEntryStart(entry, bytes, static_cast<size_t>(entry.m_nLength)))
                return false;
            const uint32_t nVersion = ReadDword(bytes, 8);
            uint32_t nResetInterval = ReadDword(bytes, 12);
            uint32_t nWindowBytes = ReadDword(bytes, 16);
            const uint32_t nWindowsPerReset = ReadDword(bytes, 20);
            // Version 2 gives both values in units of 0x8000; the 32-bit multiplication may wrap,
            // and the wrapped result is what the checks below see. For example, a window of 2
            // becomes 0x10000.
            if (nVersion == 2)
            {
                nResetInterval *= 0x8000;
                nWindowBytes *= 0x8000;
            }
            // The window must be a power of two from 32 KiB to 2 MiB, and the reset interval a
            // non-zero multiple of half the window: a window of 0x10000 and an interval of 0x40000
            // give 8 half-windows.
            if (nWindowBytes < (1u << 15) || nWindowBytes > (1u << 21) ||
                (nWindowBytes & (nWindowBytes - 1)) != 0 || nResetInterval == 0 ||
                nResetInterval % (nWindowBytes / 2) != 0 || nWindowsPerReset == 0 ||
                nWindowsPerReset > kMaxChunks || nResetInterval / (nWindowBytes / 2) > kMaxChunks)
                return false;
            // Formed in 64 bits so the product cannot wrap: 8 half-windows per interval times 4
            // windows per reset gives 32 blocks, which must not exceed kMaxChunks.
            const uint64_t nResetBlocks =
                uint64_t{nResetInterval / (nWindowBytes / 2)} * nWindowsPerReset;
            if (nResetBlocks > kMaxChunks)
                return false;
        }
        return true;
    }

    uint64_t m_nFileSize;
    // A reference to the caller's reader function, valid only while ReadChmDirectory runs.
    const ReadBytesAt& m_readAt;
    // Collected by ParseListing during both walks, then checked by CheckCompression.
    std::vector<ChmEntry> m_compression;
    uint64_t m_nDataOffset = 0;
    uint64_t m_nChunksOffset = 0;
    uint32_t m_nChunkBytes = 0;
    uint32_t m_nChunks = 0;
    uint32_t m_nListingHead = 0;
    uint32_t m_nIndexRoot = 0;
};

} // namespace

// The reader is a temporary of this call, so readAt only has to last until it returns.
std::optional<std::vector<ChmEntry>> ReadChmDirectory(uint64_t nFileSize, const ReadBytesAt& readAt)
{
    return DirectoryReader(nFileSize, readAt).Read();
}

bool IsContentFile(const std::string& strName)
{
    // "/index.htm" passes, while "/#SYSTEM", "/$FIftiMain", "::DataSpace/..." (no leading slash),
    // "/pages/" and "/" alone all fail.
    return strName.size() > 1 && strName[0] == '/' && strName[1] != '#' && strName[1] != '$' &&
           strName.back() != '/';
}

} // namespace quarn::hhctrl
