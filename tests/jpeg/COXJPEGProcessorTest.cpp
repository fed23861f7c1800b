// The error manager: message formatting, filtering of warnings and traces, the routing
// through the processor map, and ErrorExit's throw.
#include "JPEGTestSupport.h"

#include "jpeg/COXJPEGException.h"
#include "jpeg/COXJPEGProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// An empty derived class; every test below works through this concrete type, and it adds no
// behaviour of its own.
class TestProcessor : public COXJPEGProcessor
{
};

// A stand-in library object: the error manager reads nothing but cinfo->err.
struct Fixture
{
    Fixture()
    {
        // InitErrorMgr fills in err, and pointing common.err at it lets FormatMessage and the
        // callbacks, which are given only &common, find that manager.
        processor.InitErrorMgr(&err);
        common.err = &err;
    }
    std::string Format()
    {
        char buffer[JMSG_LENGTH_MAX];
        // Prefilling with 'x' means a result missing its terminator cannot match an expected
        // string by accident.
        std::memset(buffer, 'x', sizeof buffer);
        processor.FormatMessage(&common, buffer);
        return buffer;
    }
    TestProcessor processor;
    jpeg_error_mgr err{};
    jpeg_common_struct common{};
};

TEST(COXJPEGProcessor, InitErrorMgrUsesTheLibraryTable)
{
    Fixture f;
    // A nonzero trace level set before the second InitErrorMgr shows that initialisation resets it
    // to 0 rather than keeping the caller's value.
    f.err.trace_level = 5;
    f.processor.InitErrorMgr(&f.err);
    EXPECT_EQ(0, f.err.trace_level);
    EXPECT_EQ(0, f.err.num_warnings);
    // last_jpeg_message is the highest valid library code, one below JMSG_LASTMSGCODE, while entry
    // 0 of the table is the fallback template for codes out of range.
    EXPECT_EQ(int(JMSG_LASTMSGCODE) - 1, f.err.last_jpeg_message);
    EXPECT_STREQ("Bogus message code %d", f.err.jpeg_message_table[0]);
    EXPECT_STREQ("Empty input file", f.err.jpeg_message_table[JERR_INPUT_EMPTY]);
    EXPECT_EQ(nullptr, f.err.addon_message_table);
}

TEST(COXJPEGProcessor, FormatMessage)
{
    static const char* const addon[] = {"Add-on one %d", "Add-on two"};
    struct Case
    {
        const char* name;
        int nCode;
        int i0, i1;
        const char* s;
        bool bAddon;
        const char* expected;
    };
    // Codes outside both tables fall back to entry 0 with the code itself as the %d argument. The
    // code-zero case prints 0, not its i0 of 7, so the parameter is not what gets substituted.
    // With the add-on range 2000..2001, code 2000 picks addon[0] and prints i0 as 42, while 2002
    // falls outside the range and is reported as bogus.
    const Case cases[] = {
        {"plain text", JERR_INPUT_EMPTY, 0, 0, nullptr, false, "Empty input file"},
        {"integers", JERR_NO_SOI, 0x12, 0xab, nullptr, false,
         "Not a JPEG file: starts with 0x12 0xab"},
        {"string parameter", JERR_TFILE_CREATE, 0, 0, "scratch.tmp", false,
         "Failed to create temporary file scratch.tmp"},
        {"code above the table", 1005, 7, 0, nullptr, false, "Bogus message code 1005"},
        {"code zero", 0, 7, 0, nullptr, false, "Bogus message code 0"},
        {"negative code", -3, 7, 0, nullptr, false, "Bogus message code -3"},
        {"add-on table", 2000, 42, 0, nullptr, true, "Add-on one 42"},
        {"past the add-on table", 2002, 0, 0, nullptr, true, "Bogus message code 2002"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.bAddon)
        {
            f.err.addon_message_table = addon;
            // Both add-on bounds are inclusive, so this range covers exactly the two add-on
            // entries.
            f.err.first_addon_message = 2000;
            f.err.last_addon_message = 2001;
        }
        f.err.msg_code = c.nCode;
        f.err.msg_parm.i[0] = c.i0;
        f.err.msg_parm.i[1] = c.i1;
        if (c.s != nullptr)
            std::snprintf(f.err.msg_parm.s, JMSG_STR_PARM_MAX, "%s", c.s);
        EXPECT_EQ(std::string(c.expected), f.Format());
    }
}

TEST(COXJPEGProcessor, FormatMessageStaysInsideTheBuffer)
{
    const std::string longText(400, 'a');
    const char* const addon[] = {longText.c_str()};
    Fixture f;
    f.err.addon_message_table = addon;
    f.err.first_addon_message = 3000;
    f.err.last_addon_message = 3000;
    f.err.msg_code = 3000;
    // A 400-character template is cut to JMSG_LENGTH_MAX - 1 characters plus the terminator, so
    // FormatMessage never writes past its buffer.
    EXPECT_EQ(std::string(JMSG_LENGTH_MAX - 1, 'a'), f.Format());

    // An unterminated string parameter is cut at its array's end.
    f.err.msg_code = JERR_TFILE_CREATE;
    std::memset(f.err.msg_parm.s, 'b', JMSG_STR_PARM_MAX);
    // All JMSG_STR_PARM_MAX 'b's appear with nothing after them, so the parameter is read up to
    // its array's size and no further.
    EXPECT_EQ("Failed to create temporary file " + std::string(JMSG_STR_PARM_MAX, 'b'), f.Format());
}

TEST(COXJPEGProcessor, EmitMessageFiltersByLevel)
{
    // A level of -1 is a warning, which always raises num_warnings but is printed only for the
    // first warning unless the trace level is 3. Levels 0 and above are traces, printed when the
    // level is at most trace_level and never counted. In the last case, levels 1, 2 and 1 at trace
    // level 1 print twice.
    struct Case
    {
        const char* name;
        int nTraceLevel;
        int levels[3];
        const char* expected;
        int nWarnings;
    };
    // Each emitted message is "Empty input file"; the warning count goes up in every case.
    const Case cases[] = {
        {"first warning only", 0, {-1, -1, -1}, "Empty input file\n", 3},
        {"all warnings at trace level 3",
         3,
         {-1, -1, -1},
         "Empty input file\nEmpty input file\nEmpty input file\n",
         3},
        {"no trace at level 0", 0, {1, 1, 0}, "Empty input file\n", 0},
        {"traces up to the trace level", 1, {1, 2, 1}, "Empty input file\nEmpty input file\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.err.trace_level = c.nTraceLevel;
        f.err.msg_code = JERR_INPUT_EMPTY;
        for (int nLevel : c.levels)
            f.processor.EmitMessage(&f.common, nLevel);
        // GetMessages holds each printed message followed by a newline, in the order the messages
        // were emitted.
        EXPECT_EQ(std::string(c.expected), std::string(f.processor.GetMessages()));
        EXPECT_EQ(c.nWarnings, f.err.num_warnings);
    }
}

TEST(COXJPEGProcessor, CallbacksReachOnlyRegisteredProcessors)
{
    Fixture f;
    f.err.msg_code = JWRN_JPEG_EOF;
    (*f.err.emit_message)(&f.common, -1);
    // The callbacks find their processor through the map keyed by the common struct's address, so
    // without an entry the warning reaches no processor.
    EXPECT_TRUE(f.processor.GetMessages().IsEmpty()) << "unregistered object reached a processor";

    // With &f.common registered, both emit_message and output_message append to this processor's
    // messages.
    COXJPEGProcessor::GetProcessorMap().SetAt(&f.common, &f.processor);
    (*f.err.emit_message)(&f.common, -1);
    (*f.err.output_message)(&f.common);
    EXPECT_EQ(std::string("Premature end of JPEG file\nPremature end of JPEG file\n"),
              std::string(f.processor.GetMessages()));

    f.err.trace_level = 2;
    f.err.num_warnings = 4;
    (*f.err.reset_error_mgr)(&f.common);
    // reset_error_mgr clears the stored messages, the warning count and msg_code, yet keeps the
    // trace level of 2.
    EXPECT_TRUE(f.processor.GetMessages().IsEmpty());
    EXPECT_EQ(0, f.err.num_warnings);
    EXPECT_EQ(0, f.err.msg_code);
    EXPECT_EQ(2, f.err.trace_level);
    // The entry is removed so that the shared map holds no pointer to this fixture once the
    // fixture goes out of scope.
    COXJPEGProcessor::GetProcessorMap().RemoveKey(&f.common);
}

TEST(COXJPEGProcessor, ErrorExitDestroysUnregistersAndThrows)
{
    jpegtest::DecompressSession session;
    // A non-null mem shows that the session holds a live library object, which ErrorExit must
    // destroy.
    ASSERT_NE(nullptr, session.cinfo.mem);
    // The warning emitted before the error must survive the exit and stay ahead of the error text
    // in the recorded messages.
    session.err.msg_code = JWRN_JPEG_EOF;
    (*session.err.emit_message)(reinterpret_cast<j_common_ptr>(&session.cinfo), -1);
    try
    {
        // ERREXIT2 stores the code and two integer parameters in err and calls error_exit, which
        // must throw rather than return.
        ERREXIT2(&session.cinfo, JERR_NO_SOI, 0x47, 0x49);
        FAIL() << "ErrorExit returned";
    }
    catch (COXJPEGException* e)
    {
        EXPECT_EQ(int(JERR_NO_SOI), e->m_nCode);
        EXPECT_EQ(std::string("Not a JPEG file: starts with 0x47 0x49"),
                  std::string(e->m_strMessage));
        e->Delete();
    }
    // Afterwards mem is null and the map entry for cinfo is gone, while the session can still
    // return both messages.
    EXPECT_EQ(nullptr, session.cinfo.mem) << "library object not destroyed";
    void* pValue = nullptr;
    EXPECT_FALSE(COXJPEGProcessor::GetProcessorMap().Lookup(&session.cinfo, pValue));
    EXPECT_EQ(std::string("Premature end of JPEG file\nNot a JPEG file: starts with 0x47 0x49\n"),
              std::string(session.GetMessages()));
}

TEST(COXJPEGProcessor, ProcessorMapIsOneTableOfBlockSizeTen)
{
    EXPECT_EQ(&COXJPEGProcessor::GetProcessorMap(), &COXJPEGProcessor::GetProcessorMap());
    EXPECT_EQ(10, COXJPEGProcessor::GetProcessorMap().GetBlockSize());
}

TEST(COXJPEGException, CarriesCodeAndText)
{
    COXJPEGException* e = new COXJPEGException(JWRN_JPEG_EOF, "Premature end of JPEG file");
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_STREQ("COXJPEGException", e->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(e->m_bAutoDelete);

    struct Case
    {
        UINT nMax;
        const char* expected;
    };
    // GetErrorMessage copies at most nMax - 1 characters plus a terminator. A limit of 10 gives
    // the nine letters of "Premature", 1 gives an empty string, and 200 gives the whole text.
    const Case cases[] = {{10, "Premature"}, {1, ""}, {200, "Premature end of JPEG file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("nMaxError " + std::to_string(c.nMax));
        char buffer[200];
        std::memset(buffer, 'x', sizeof buffer);
        UINT nHelp = 77;
        EXPECT_TRUE(e->GetErrorMessage(buffer, c.nMax, &nHelp));
        EXPECT_STREQ(c.expected, buffer);
        // The help context passed in is left as it was.
        EXPECT_EQ(77u, nHelp);
    }
    e->Delete();
}
} // namespace
