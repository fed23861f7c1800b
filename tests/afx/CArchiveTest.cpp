// CArchive: buffering at and around the buffer's size, reads straight from the file, numbers
// in little-endian order, the end of the data, and objects with their classes.
#include "AfxTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A memory file that records each Read it is asked for and can deliver in small pieces, as a
// pipe would.
class CRecordingFile : public CMemFile
{
public:
    // The default cap is the largest UINT, so a plain CRecordingFile forwards every request whole,
    // while a small cap such as 7 makes it behave like a pipe that delivers a little at a time.
    explicit CRecordingFile(UINT nMaxPerRead = 0xFFFFFFFF) : m_nMaxPerRead(nMaxPerRead) {}
    UINT Read(void* lpBuf, UINT nCount) override
    {
        // Records the count the archive asked for, before the cap, so tests can check how the
        // archive sized its own reads.
        m_reads.push_back(nCount);
        // Forwards at most m_nMaxPerRead bytes, so a request for 64 with a cap of 7 returns only 7
        // and the caller must ask again.
        return CMemFile::Read(lpBuf, nCount < m_nMaxPerRead ? nCount : m_nMaxPerRead);
    }
    std::vector<UINT> m_reads;

private:
    UINT m_nMaxPerRead;
};

// The byte at i is the low 8 bits of i * 7 + i / 251. The extra term shifts the pattern once every
// 251 bytes, so a block copied to the wrong place in a long buffer still compares unequal.
std::vector<BYTE> Pattern(size_t n)
{
    std::vector<BYTE> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
    return bytes;
}

std::vector<BYTE> Contents(const CMemFile& file)
{
    // Copies GetLength bytes starting at GetData, giving the memory file's whole contents
    // regardless of its current position.
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}
} // namespace

TEST(CArchive, RoundTripsAroundTheBufferSize)
{
    // The sizes cover empty and one-byte data and sit on both sides of 4096 and 8192, where a
    // 4096-byte buffer is exactly full.
    for (UINT n : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 10000u})
    {
        SCOPED_TRACE("bytes " + std::to_string(n));
        const std::vector<BYTE> data = Pattern(n);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // Odd pieces cross the buffer's edge at different offsets.
            for (UINT done = 0; done < n;)
            {
                // Writes pieces of up to 333 bytes. For n = 4097, twelve pieces make 3996 bytes
                // and a last piece of 101 ends one byte past 4096, so the buffer must flush part
                // way through a Write.
                const UINT piece = (n - done) < 333 ? (n - done) : 333;
                ar.Write(data.data() + done, piece);
                done += piece;
            }
            // Close flushes the buffered bytes into the file, which the comparison on the next
            // line depends on.
            ar.Close();
        }
        ASSERT_EQ(data, Contents(file));

        // Storing left the position at the end, so the loading archive must start from the
        // beginning.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        std::vector<BYTE> back(n + 1);
        // Asks for one byte more than was stored. Read returns the count it actually delivered
        // instead of throwing.
        EXPECT_EQ(n, ar.Read(back.data(), n + 1)) << "short only at the end";
        back.resize(n);
        EXPECT_EQ(data, back);
        // Once the data is used up, a further Read returns 0.
        EXPECT_EQ(0u, ar.Read(back.data(), 1));
    }
}

TEST(CArchive, LargeReadsGoStraightToTheFile)
{
    CRecordingFile file;
    const std::vector<BYTE> data = Pattern(20000);
    file.Write(data.data(), 20000);
    file.SeekToBegin();

    // An explicit 4096-byte buffer makes the counts of the underlying file reads predictable.
    CArchive ar(&file, CArchive::load, 4096);
    std::vector<BYTE> back(20000);
    EXPECT_EQ(10u, ar.Read(back.data(), 10));
    ASSERT_EQ(1u, file.m_reads.size());
    // The 10-byte request triggered exactly one file read, which asked for a whole buffer and left
    // 4086 bytes buffered.
    EXPECT_EQ(4096u, file.m_reads[0]) << "a small read fills the buffer";

    // 4086 come from the buffer; the remaining 5914 >= buffer size are read directly.
    EXPECT_EQ(10000u, ar.Read(back.data() + 10, 10000));
    ASSERT_EQ(2u, file.m_reads.size());
    // 10000 - 4086 = 5914 bytes, read in one request that bypasses the buffer.
    EXPECT_EQ(5914u, file.m_reads[1]);
    // Only 20000 - 10010 = 9990 bytes remain, so the count is short.
    EXPECT_EQ(9990u, ar.Read(back.data() + 10010, 20000));
    EXPECT_EQ(data, back);
}

TEST(CArchive, ReadCollectsPiecesFromAFileThatDeliversLittle)
{
    CRecordingFile file(7);
    const std::vector<BYTE> data = Pattern(5000);
    file.Write(data.data(), 5000);
    file.SeekToBegin();
    // With a 64-byte buffer over a file that gives 7 bytes per call, each fill needs several
    // reads.
    CArchive ar(&file, CArchive::load, 64);
    std::vector<BYTE> back(6000);
    EXPECT_EQ(100u, ar.Read(back.data(), 100));
    // Asks for 5900 while 4900 remain. The archive keeps collecting 7-byte pieces until the file
    // returns nothing.
    EXPECT_EQ(4900u, ar.Read(back.data() + 100, 5900));
    back.resize(5000);
    EXPECT_EQ(data, back);

    // Numbers spanning refills of a small buffer.
    CRecordingFile numbers(3);
    {
        // Fifty DWORDs make 200 bytes through a 16-byte buffer, and reads of 3 bytes can split a
        // value across deliveries.
        CArchive out(&numbers, CArchive::store, 16);
        for (DWORD i = 0; i < 50; ++i)
            out << static_cast<DWORD>(i * 0x01010101u);
    }
    numbers.SeekToBegin();
    CArchive in(&numbers, CArchive::load, 16);
    for (DWORD i = 0; i < 50; ++i)
    {
        DWORD dw = 0;
        in >> dw;
        // Each value repeats i in every byte, so i = 2 is 0x02020202 and a byte taken from a
        // neighbouring value shows up as a mismatch.
        ASSERT_EQ(i * 0x01010101u, dw) << "value " << i;
    }
}

TEST(CArchive, NumbersAreLittleEndian)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<DWORD>(0x789ABCDE)
           << static_cast<LONG>(-2);
    } // the destructor flushes a storing archive
    // One byte, then WORD 0x3456 as 56 34, DWORD 0x789ABCDE lowest byte first, and LONG -2 in
    // two's complement as FE FF FF FF: 11 bytes in all.
    const std::vector<BYTE> expected = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A,
                                        0x78, 0xFE, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(expected, Contents(file));

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    BYTE by = 0;
    WORD w = 0;
    DWORD dw = 0;
    LONG l = 0;
    ar >> by >> w >> dw >> l;
    EXPECT_EQ(0x12, by);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(0x789ABCDEu, dw);
    EXPECT_EQ(-2, l);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_FALSE(ar.IsStoring());

    // Flushing a loading archive gives back what it had read ahead.
    file.SeekToBegin();
    CArchive again(&file, CArchive::load);
    again >> by;
    // The first extraction loaded the whole 11-byte file into the buffer, not just the one byte it
    // needed.
    EXPECT_EQ(11u, file.GetPosition()) << "the buffer read everything";
    again.Flush();
    // Position 1 shows that Flush handed back the 10 bytes that were read ahead but not consumed.
    EXPECT_EQ(1u, file.GetPosition());
}

TEST(CArchive, ExtractingPastTheEndThrowsEndOfFile)
{
    CMemFile file;
    // The WORD takes two of the three bytes, leaving one byte, which is too few for a DWORD.
    file.Write("\x01\x02\x03", 3);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    WORD w = 0;
    ar >> w;
    DWORD dw = 0;
    const CaughtFileError caught = CatchFileException([&] { ar >> dw; });
    EXPECT_EQ(CFileException::endOfFile, caught.cause);
}

TEST(CArchive, AbortDropsBufferedBytesAndCloseFlushes)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.Write("lost", 4);
        // Abort discards the 4 buffered bytes and detaches the archive from its file.
        ar.Abort();
        EXPECT_EQ(nullptr, ar.GetFile());
    }
    EXPECT_EQ(0u, file.GetLength());

    {
        // With bNoFlushOnDelete, destroying the archive without Close drops whatever is still
        // buffered.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.Write("also lost", 9);
    }
    EXPECT_EQ(0u, file.GetLength());

    CArchive ar(&file, CArchive::store);
    ar.Write("kept", 4);
    EXPECT_EQ(0u, file.GetLength()) << "still buffered";
    ar.Close();
    EXPECT_EQ(4u, file.GetLength());
}

TEST(CArchive, CallersBufferIsUsed)
{
    BYTE buffer[32];
    CMemFile file;
    // The archive works in the caller's 32-byte array and takes its size from the third argument.
    CArchive ar(&file, CArchive::store, sizeof(buffer), buffer);
    ar.Write("abc", 3);
    // The bytes are already in the caller's array before anything is flushed to the file.
    EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));
    EXPECT_EQ(32, ar.GetBufferSize());
}

// Serializable test classes: a node that may point at another object, and an unrelated one.
class CTestNode : public CObject
{
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() = default;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_dwValue;
            // The link may be null, another node, or an object already written, including this
            // one.
            ar.WriteObject(m_pLink);
        }
        else
        {
            // Records the schema the archive reports while loading; the round-trip test expects 3,
            // the number given to IMPLEMENT_SERIAL.
            m_nSchemaSeen = ar.GetObjectSchema();
            ar >> m_dwValue;
            // Asking for CObject accepts an object of any serializable class.
            m_pLink = ar.ReadObject(RUNTIME_CLASS(CObject));
        }
    }
    DWORD m_dwValue = 0;
    CObject* m_pLink = nullptr;
    UINT m_nSchemaSeen = 0;
};
// Schema 3 is stored with the class, and a stored class record naming CTestNode with schema 4 is
// refused when read.
IMPLEMENT_SERIAL(CTestNode, CObject, 3)

class CTestOther : public CObject
{
    DECLARE_SERIAL(CTestOther)
};
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

class CTestDynamicOnly : public CObject
{
    // With only dynamic support, FromName does not find this class, CreateObject returns null, and
    // storing an instance throws.
    DECLARE_DYNAMIC(CTestDynamicOnly)
};
IMPLEMENT_DYNAMIC(CTestDynamicOnly, CObject)

TEST(CObject, RuntimeClassesAndDynamicCreation)
{
    EXPECT_TRUE(RUNTIME_CLASS(CMemFile)->IsDerivedFrom(RUNTIME_CLASS(CFile)));
    EXPECT_TRUE(RUNTIME_CLASS(CMemFile)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CFile)->IsDerivedFrom(RUNTIME_CLASS(CMemFile)));
    // A null base class is never matched.
    EXPECT_FALSE(RUNTIME_CLASS(CFile)->IsDerivedFrom(nullptr));

    CFileException e;
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(CMemoryException)));
    EXPECT_FALSE(e.IsSerializable());
    EXPECT_STREQ("CFileException", e.GetRuntimeClass()->m_lpszClassName);

    EXPECT_EQ(RUNTIME_CLASS(CTestNode), CRuntimeClass::FromName("CTestNode"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CTestDynamicOnly")) << "only serializable classes";
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CTestDynamicOnly)->CreateObject());
    CObject* pOb = RUNTIME_CLASS(CTestNode)->CreateObject();
    ASSERT_NE(nullptr, pOb);
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CTestNode)));
    EXPECT_TRUE(pOb->IsSerializable());
    delete pOb;
}

TEST(CObject, SerializationRoundTripWithSharedObjects)
{
    CTestNode shared, first, second;
    shared.m_dwValue = 7;
    first.m_dwValue = 1;
    first.m_pLink = &shared;
    second.m_dwValue = 2;
    second.m_pLink = &shared;
    // The shared node is reached from both nodes and from itself, so the archive must recognise
    // objects it has already written or it would recurse forever.
    shared.m_pLink = &shared; // refers to itself

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << &first << &second << static_cast<const CObject*>(nullptr);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CTestNode* pFirst = nullptr;
    CTestNode* pSecond = nullptr;
    // Starting non-null proves that loading a stored null pointer sets the pointer to null.
    CObject* pNull = &first;
    ar >> pFirst >> pSecond >> pNull;
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(nullptr, pNull);
    EXPECT_EQ(1u, pFirst->m_dwValue);
    EXPECT_EQ(2u, pSecond->m_dwValue);
    EXPECT_EQ(3u, pFirst->m_nSchemaSeen);
    auto* pShared = static_cast<CTestNode*>(pFirst->m_pLink);
    ASSERT_NE(nullptr, pShared);
    EXPECT_EQ(pShared, pSecond->m_pLink) << "one object written twice is read back as one";
    EXPECT_EQ(pShared, pShared->m_pLink);
    EXPECT_EQ(7u, pShared->m_dwValue);
    // The three loaded objects are new allocations owned by the test. The shared node is deleted
    // once because it was read back as a single object.
    delete pShared;
    delete pSecond;
    delete pFirst;
}

TEST(CObject, ReadingAForeignOrUnknownClassThrows)
{
    CMemFile file;
    {
        CTestOther other;
        CArchive ar(&file, CArchive::store);
        ar << &other;
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CTestNode* pNode = nullptr;
        EXPECT_EQ(CFileException::generic, CatchFileException([&] { ar >> pNode; }).cause)
            << "a CTestOther is not a CTestNode";
        // A refused object leaves the target pointer null.
        EXPECT_EQ(nullptr, pNode);
    }

    // A class name that no class carries; and a known name with another schema.
    struct Case
    {
        const char* name;
        DWORD schema;
    } cases[] = {{"CNoSuchClass", 1}, {"CTestNode", 4}};
    for (const Case& c : cases)
    {
        CMemFile forged;
        {
            CArchive ar(&forged, CArchive::store);
            const WORD nLen = static_cast<WORD>(std::strlen(c.name));
            // Builds a class record by hand: the DWORD 0xFFFFFFFF, the schema, the name's length
            // as a WORD and its bytes, then a DWORD for the node's value.
            ar << static_cast<DWORD>(0xFFFFFFFF) << c.schema << nLen;
            ar.Write(c.name, nLen);
            ar << static_cast<DWORD>(0);
        }
        forged.SeekToBegin();
        CArchive ar(&forged, CArchive::load);
        // With no class required, the failure can come only from the name or the schema.
        EXPECT_EQ(CFileException::generic,
                  CatchFileException([&] { ar.ReadObject(nullptr); }).cause)
            << c.name << " schema " << c.schema;
    }

    CTestDynamicOnly notSerializable;
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    // Storing an object that is not serializable throws a generic file exception.
    EXPECT_EQ(CFileException::generic, CatchFileException([&] { ar << &notSerializable; }).cause);
}
