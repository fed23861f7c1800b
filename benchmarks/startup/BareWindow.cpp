// The floor of the start-up benchmark: the least a program can do to show the launcher's main
// picture. Opens an 800x600 window at (100, 100), decodes the JPEG with libjpeg directly, paints
// it on the window surface, presents it and says "quarn-first-paint" on stderr, as the launcher
// does under QUARN_REPORT_FIRST_PAINT. Then waits to be closed, repainting when exposed.
//   bare_window PICTURE.jpg

#include <SDL.h>

#include <cstdio>
#include <jpeglib.h>

#include <vector>

namespace
{

struct Picture
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<unsigned char> m_pixels; // RGB, top row first
};

// libjpeg's own error handling ends the program, which is all a benchmark needs on a bad file.
bool DecodeJPEG(const char* pszPath, Picture& picture)
{
    FILE* pFile = std::fopen(pszPath, "rb");
    if (pFile == nullptr)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, pFile);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    picture.m_nWidth = static_cast<int>(cinfo.output_width);
    picture.m_nHeight = static_cast<int>(cinfo.output_height);
    const size_t nStride = static_cast<size_t>(picture.m_nWidth) * 3;
    picture.m_pixels.resize(nStride * static_cast<size_t>(picture.m_nHeight));
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW pRow = picture.m_pixels.data() + nStride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &pRow, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(pFile);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage : bare_window IMAGE.jpg\n", stderr);
        return 2;
    }
    // The window surface in plain memory, as the launcher's platform layer has it: no GPU
    // renderer behind a window that is only ever copied to.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    // Shown at creation: SDL returns once the server has mapped it, so what is drawn next shows.
    SDL_Window* pWindow = SDL_CreateWindow("Fenêtre nue", 100, 100, 800, 600, SDL_WINDOW_SHOWN);
    Picture picture;
    if (pWindow == nullptr || !DecodeJPEG(argv[1], picture))
    {
        std::fprintf(stderr, "bare_window: cannot show %s\n", argv[1]);
        return 1;
    }
    SDL_Surface* pPicture = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.m_pixels.data(), picture.m_nWidth, picture.m_nHeight, 24, picture.m_nWidth * 3,
        SDL_PIXELFORMAT_RGB24);
    SDL_Rect rcClient = {0, 0, 800, 600};
    SDL_BlitScaled(pPicture, nullptr, SDL_GetWindowSurface(pWindow), &rcClient);
    SDL_UpdateWindowSurface(pWindow);
    std::fputs("quarn-first-paint\n", stderr);
    std::fflush(stderr);

    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
    {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(pWindow);
    }
    SDL_FreeSurface(pPicture);
    SDL_DestroyWindow(pWindow);
    SDL_Quit();
    return 0;
}
