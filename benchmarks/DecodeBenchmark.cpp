// Measures the launcher's picture pipeline (LoadDIBFromFile of a JPEG) against a bare libjpeg
// decode with the same settings, for several sizes, warm and in a fresh process (cold), and (on
// Linux) the peak extra memory of one conversion. The same program runs as the Windows build
// under Wine.
#include "image/COXDIB.h"
#include "image/LoadDIBFromFile.h"
#include "platform/afx/afx.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>
#include <unistd.h>
#endif

namespace
{

struct PictureSize
{
    int width;
    int height;
};

// The sizes the launcher loads, and one large photograph.
const PictureSize kSizes[] = {{800, 600}, {400, 307}, {285, 285},
                              {285, 65},  {159, 61},  {4000, 3000}};
const int kSizeCount = sizeof(kSizes) / sizeof(kSizes[0]);
const int kLargest = kSizeCount - 1;
// The launcher's first picture, the one a fresh process converts.
const int kColdSize = 0;
const int kColdRuns = 31;

// A photo-like picture: smooth gradients with some texture, so that the entropy decoder has
// realistic work to do.
std::vector<unsigned char> EncodePicture(int width, int height)
{
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            seed = seed * 1103515245u + 12345u;
            int noise = static_cast<int>((seed >> 16) & 15);
            row[x * 3 + 0] = static_cast<JSAMPLE>((x * 255 / width + noise) & 0xFF);
            row[x * 3 + 1] =
                static_cast<JSAMPLE>((y * 255 / height + ((x / 16 + y / 16) % 2) * 40) & 0xFF);
            row[x * 3 + 2] =
                static_cast<JSAMPLE>(((x + y) * 128 / (width + height) + noise * 2) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

// "800x600": how a size is named in the labels and the pictures' file names.
std::string SizeName(int index)
{
    return std::to_string(kSizes[index].width) + "x" + std::to_string(kSizes[index].height);
}

struct Picture
{
    std::string path;
    std::vector<unsigned char> data;
};

std::map<int, Picture>& Pictures()
{
    static std::map<int, Picture> pictures;
    return pictures;
}

// The pictures are written where the pipeline reads them from, named after this process.
std::string PicturePathPrefix()
{
#ifdef _WIN32
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    std::string base = length > 0 && length < sizeof folder ? std::string(folder, length) : ".\\";
    return base + "quarn-bench-" + std::to_string(GetCurrentProcessId()) + "-";
#else
    return "/tmp/quarn-bench-" + std::to_string(getpid()) + "-";
#endif
}

const Picture& PictureFor(int index)
{
    auto& pictures = Pictures();
    auto it = pictures.find(index);
    if (it != pictures.end())
        return it->second;
    Picture picture;
    picture.data = EncodePicture(kSizes[index].width, kSizes[index].height);
    picture.path = PicturePathPrefix() + SizeName(index) + ".jpg";
    std::ofstream(picture.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data.data()),
               static_cast<std::streamsize>(picture.data.size()));
    return pictures.emplace(index, std::move(picture)).first->second;
}

// A libjpeg decompression of bytes in memory with the launcher's settings (fast integer DCT, no
// fancy upsampling), started and ready for its rows.
class MemoryDecode
{
public:
    explicit MemoryDecode(const std::vector<unsigned char>& data)
    {
        m_cinfo.err = jpeg_std_error(&m_jerr);
        jpeg_create_decompress(&m_cinfo);
        jpeg_mem_src(&m_cinfo, data.data(), data.size());
        jpeg_read_header(&m_cinfo, TRUE);
        m_cinfo.dct_method = JDCT_IFAST;
        m_cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&m_cinfo);
    }
    ~MemoryDecode() { jpeg_destroy_decompress(&m_cinfo); }
    MemoryDecode(const MemoryDecode&) = delete;
    MemoryDecode& operator=(const MemoryDecode&) = delete;

    // One row from the library's image pool, as djpeg's writers take it.
    JSAMPROW AllocateRow(size_t nSamples)
    {
        return (*m_cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&m_cinfo), JPOOL_IMAGE,
                                            JDIMENSION(nSamples), 1)[0];
    }
    // The next row into pRow; false once all are read.
    bool ReadRow(JSAMPROW pRow)
    {
        if (m_cinfo.output_scanline >= m_cinfo.output_height)
            return false;
        jpeg_read_scanlines(&m_cinfo, &pRow, 1);
        return true;
    }
    void Finish() { jpeg_finish_decompress(&m_cinfo); }
    size_t RowSamples() const { return size_t(m_cinfo.output_width) * m_cinfo.output_components; }
    size_t Height() const { return m_cinfo.output_height; }

private:
    jpeg_decompress_struct m_cinfo;
    jpeg_error_mgr m_jerr;
};

void DecodeBare(const std::vector<unsigned char>& data)
{
    MemoryDecode decode(data);
    JSAMPROW pRow = decode.AllocateRow(decode.RowSamples());
    while (decode.ReadRow(pRow))
        ;
    benchmark::DoNotOptimize(pRow[0]);
    decode.Finish();
}

// The floor of the launcher's data path: the bare decode plus the three writes of the image that
// the path cannot do without (the writer's array, the memory file, the bitmap block), each a
// plain copy of padded rows into a fresh buffer, as the pipeline's are. What the pipeline takes
// above this is overhead of its own.
void DecodeToFloor(const std::vector<unsigned char>& data)
{
    size_t nRowBytes = 0;
    size_t nHeight = 0;
    std::unique_ptr<unsigned char[]> pArray;
    {
        MemoryDecode decode(data);
        nRowBytes = (decode.RowSamples() + 3) / 4 * 4;
        nHeight = decode.Height();
        pArray.reset(new unsigned char[nRowBytes * nHeight]);
        JSAMPROW pRow = decode.AllocateRow(nRowBytes);
        for (unsigned char* pDest = pArray.get(); decode.ReadRow(pRow); pDest += nRowBytes)
            std::memcpy(pDest, pRow, nRowBytes);
        decode.Finish();
    }
    const size_t nImageBytes = nRowBytes * nHeight;
    std::unique_ptr<unsigned char[]> pFile(new unsigned char[54 + nImageBytes]);
    for (size_t y = nHeight; y-- > 0;)
        std::memcpy(pFile.get() + 54 + (nHeight - 1 - y) * nRowBytes, pArray.get() + y * nRowBytes,
                    nRowBytes);
    pArray.reset();
    std::unique_ptr<unsigned char[]> pBlock(new unsigned char[40 + nImageBytes]);
    std::memcpy(pBlock.get() + 40, pFile.get() + 54, nImageBytes);
    benchmark::DoNotOptimize(pBlock[40 + nImageBytes / 2]);
}

bool LoadOnce(const std::string& path)
{
    COXDIB* pDIB = LoadDIBFromFile(path.c_str());
    const bool bLoaded = pDIB != nullptr && pDIB->GetSize(nullptr).cx != 0;
    delete pDIB;
    return bLoaded;
}

void BareDecode(benchmark::State& state)
{
    const Picture& picture = PictureFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DecodeBare(picture.data);
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void DataPathFloor(benchmark::State& state)
{
    const Picture& picture = PictureFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DecodeToFloor(picture.data);
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

void LoadPicture(benchmark::State& state)
{
    const Picture& picture = PictureFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!LoadOnce(picture.path))
            state.SkipWithError("the picture did not load");
    state.SetLabel(SizeName(static_cast<int>(state.range(0))));
}

// Each size's three runs one after the other, so that both meet the same load on the machine.
void RegisterBenchmarks()
{
    for (int i = 0; i < kSizeCount; ++i)
    {
        benchmark::RegisterBenchmark("BareDecode", BareDecode)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadPicture", LoadPicture)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DataPathFloor", DataPathFloor)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond);
    }
}

// Remembers each benchmark's times per iteration so that main can print the ratios. The CPU
// time is the steadier figure on a machine shared with other work.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
            {
                const std::string strName = run.run_name.function_name + "/" + run.run_name.args;
                m_times[strName] = run.GetAdjustedRealTime();
                m_cpuTimes[strName] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
    // Processor time: less disturbed than the clock on a machine that others load.
    std::map<std::string, double> m_cpuTimes;
};

#ifdef __linux__
long ReadStatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// Peak resident memory added by one conversion of the largest picture: the kernel's high-water
// mark is reset first, so the figure is this conversion's own.
void ReportPeakMemory()
{
    const int index = kLargest;
    const Picture& picture = PictureFor(index);
    const double bmpBytes = double((kSizes[index].width * 3 + 3) / 4 * 4) * kSizes[index].height;
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = ReadStatusKiB("VmRSS:");
    COXDIB* pDIB = LoadDIBFromFile(picture.path.c_str());
    long peak = ReadStatusKiB("VmHWM:");
    delete pDIB;
    if (before < 0 || peak < 0)
        return;
    double extra = double(peak - before) * 1024.0;
    std::printf("Peak extra memory, one conversion of %dx%d: %.1f MB; BMP image %.1f MB; "
                "limit 3 x BMP + 1 MB = %.1f MB\n",
                kSizes[index].width, kSizes[index].height, extra / 1e6, bmpBytes / 1e6,
                (3 * bmpBytes + 1e6) / 1e6);
}
#endif

const char kColdOption[] = "--cold-child=";

// In a fresh process: the time of one first conversion ("load") or bare decode ("bare") of the
// file, read into memory beforehand for the bare decode as in the warm runs.
int RunColdChild(const std::string& strMode, const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The launcher converts its first picture with its window, and so the display's cursor
    // machinery, already made: on Windows the first cursor call alone loads the display driver.
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    const auto start = std::chrono::steady_clock::now();
    if (strMode == "load")
    {
        if (!LoadOnce(pszPath))
            return 1;
    }
    else if (strMode == "floor")
    {
        DecodeToFloor(data);
    }
    else
    {
        DecodeBare(data);
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", elapsed.count());
    return 0;
}

// Runs this program again as a cold child and returns what it measured, in milliseconds.
double MeasureCold(const char* pszSelf, const char* pszMode, const std::string& path)
{
#ifdef _WIN32
    // cmd.exe drops the first and the last quote of the line, hence the outer pair.
    const std::string strCommand =
        std::string("\"\"") + pszSelf + "\" " + kColdOption + pszMode + " \"" + path + "\"\"";
#else
    const std::string strCommand =
        std::string("'") + pszSelf + "' " + kColdOption + pszMode + " '" + path + "'";
#endif
    FILE* pChild = popen(strCommand.c_str(), "r");
    if (pChild == nullptr)
        return -1;
    double nMs = -1;
    if (std::fscanf(pChild, "%lf", &nMs) != 1)
        nMs = -1;
    return pclose(pChild) == 0 ? nMs : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Fresh processes, alternating, so that both sides see the same load on the machine.
void ReportCold(const char* pszSelf)
{
    const Picture& picture = PictureFor(kColdSize);
    std::vector<double> load, bare, floor;
    for (int i = 0; i < kColdRuns; ++i)
    {
        const double nLoad = MeasureCold(pszSelf, "load", picture.path);
        const double nBare = MeasureCold(pszSelf, "bare", picture.path);
        const double nFloor = MeasureCold(pszSelf, "floor", picture.path);
        if (nLoad < 0 || nBare < 0 || nFloor < 0)
        {
            std::printf("Cold runs failed\n");
            return;
        }
        load.push_back(nLoad);
        bare.push_back(nBare);
        floor.push_back(nFloor);
    }
    std::printf("Cold, a fresh process's first conversion of %dx%d (median of %d), pipeline / bare "
                "decode; pipeline / floor:\n"
                "  %8.3f ms / %8.3f ms = %.2f;  %8.3f ms / %8.3f ms = %.2f\n",
                kSizes[kColdSize].width, kSizes[kColdSize].height, kColdRuns, Median(load),
                Median(bare), Median(load) / Median(bare), Median(load), Median(floor),
                Median(load) / Median(floor));
}

} // namespace

int main(int argc, char** argv)
{
    CWinApp app("decode_benchmark");
    if (argc == 3 && std::strncmp(argv[1], kColdOption, sizeof kColdOption - 1) == 0)
        return RunColdChild(argv[1] + sizeof kColdOption - 1, argv[2]);
    RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
#ifdef __linux__
    // Measured first, while no freed memory is kept resident.
    ReportPeakMemory();
    // Warm runs: freed blocks stay mapped, so both sides are timed without the kernel's cost of
    // faulting fresh pages in, which glibc would otherwise pay again at every large allocation.
    // glibc maps blocks above 32 MiB afresh whatever the threshold, so the large picture's
    // blocks come from the heap only with mapping switched off.
    if (mallopt(M_MMAP_MAX, 0) != 1 || mallopt(M_TRIM_THRESHOLD, 1 << 30) != 1)
        std::printf("Warning: freed memory is not kept; the warm runs fault pages in\n");
#endif
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPipeline time / bare decode time (clock; processor time); pipeline / floor "
                "(clock):\n");
    for (int i = 0; i < kSizeCount; ++i)
    {
        std::string arg = "/" + std::to_string(i);
        double bare = reporter.m_times["BareDecode" + arg];
        double full = reporter.m_times["LoadPicture" + arg];
        double floor = reporter.m_times["DataPathFloor" + arg];
        double bareCpu = reporter.m_cpuTimes["BareDecode" + arg];
        double fullCpu = reporter.m_cpuTimes["LoadPicture" + arg];
        if (bare > 0 && full > 0 && bareCpu > 0 && floor > 0)
            std::printf("  %4dx%-4d  %8.3f ms / %8.3f ms = %.2f;  %8.3f ms / %8.3f ms = %.2f;  "
                        "%8.3f ms / %8.3f ms = %.2f\n",
                        kSizes[i].width, kSizes[i].height, full, bare, full / bare, fullCpu,
                        bareCpu, fullCpu / bareCpu, full, floor, full / floor);
    }
    std::printf("\n");
    ReportCold(argv[0]);
    for (auto& entry : Pictures())
        std::remove(entry.second.path.c_str());
    benchmark::Shutdown();
    return 0;
}
