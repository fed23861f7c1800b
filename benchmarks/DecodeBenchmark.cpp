// Measures the launcher's picture pipeline (LoadDIBFromFile of a JPEG) against a bare libjpeg
// decode with the same settings, for several sizes, and (on Linux) the peak extra memory of one
// conversion. The same program runs as the Windows build under Wine.
#include "image/COXDIB.h"
#include "image/LoadDIBFromFile.h"
#include "platform/afx/afx.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <map>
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

const PictureSize kSizes[] = {{800, 600}, {400, 307}, {285, 65}, {4000, 3000}};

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
    picture.path = PicturePathPrefix() + std::to_string(kSizes[index].width) + "x" +
                   std::to_string(kSizes[index].height) + ".jpg";
    std::ofstream(picture.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data.data()),
               static_cast<std::streamsize>(picture.data.size()));
    return pictures.emplace(index, std::move(picture)).first->second;
}

void BareDecode(benchmark::State& state)
{
    const Picture& picture = PictureFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, picture.data.data(), picture.data.size());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        JSAMPARRAY row =
            (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                       cinfo.output_width * cinfo.output_components, 1);
        while (cinfo.output_scanline < cinfo.output_height)
            jpeg_read_scanlines(&cinfo, row, 1);
        benchmark::DoNotOptimize(row[0][0]);
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
    }
    state.SetLabel(std::to_string(kSizes[state.range(0)].width) + "x" +
                   std::to_string(kSizes[state.range(0)].height));
}

void LoadPicture(benchmark::State& state)
{
    const Picture& picture = PictureFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        COXDIB* pDIB = LoadDIBFromFile(picture.path.c_str());
        if (pDIB == nullptr || pDIB->GetSize(nullptr).cx == 0)
            state.SkipWithError("the picture did not load");
        delete pDIB;
    }
    state.SetLabel(std::to_string(kSizes[state.range(0)].width) + "x" +
                   std::to_string(kSizes[state.range(0)].height));
}

BENCHMARK(BareDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
                std::string name = run.run_name.function_name + "/" + run.run_name.args;
                m_times[name] = run.GetAdjustedRealTime();
                m_cpuTimes[name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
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
    const int index = 3;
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

} // namespace

int main(int argc, char** argv)
{
    CWinApp app("decode_benchmark");
    benchmark::Initialize(&argc, argv);
#ifdef __linux__
    // Measured first, while no freed memory is kept resident.
    ReportPeakMemory();
    // Warm runs: freed blocks stay mapped, so both sides are timed without the kernel's cost of
    // faulting fresh pages in, which glibc would otherwise pay again at every large allocation.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPipeline time / bare decode time (real time; CPU time):\n");
    for (int i = 0; i < 4; ++i)
    {
        std::string arg = "/" + std::to_string(i);
        double bare = reporter.m_times["BareDecode" + arg];
        double full = reporter.m_times["LoadPicture" + arg];
        double bareCpu = reporter.m_cpuTimes["BareDecode" + arg];
        double fullCpu = reporter.m_cpuTimes["LoadPicture" + arg];
        if (bare > 0 && full > 0 && bareCpu > 0 && fullCpu > 0)
            std::printf("  %4dx%-4d  %8.3f ms / %8.3f ms = %.2f;  %8.3f ms / %8.3f ms = %.2f\n",
                        kSizes[i].width, kSizes[i].height, full, bare, full / bare, fullCpu,
                        bareCpu, fullCpu / bareCpu);
    }
    for (auto& entry : Pictures())
        std::remove(entry.second.path.c_str());
    benchmark::Shutdown();
    return 0;
}
