// The pictures of the two screens: each screen's client size and background, and where each
// hotspot lies with the pictures it shows, relative to the program folder. The launcher lays out
// its windows from these tables and the preflight check reads the same ones.
#pragma once

#include <cstddef>

struct ScreenHotspot
{
    int m_nLeft; // the right and bottom edges lie outside the rectangle
    int m_nTop;
    int m_nRight;
    int m_nBottom;
    const char* m_lpszNormal;
    const char* m_lpszPressed; // "" for none
};

struct ScreenLayout
{
    int m_nWidth; // client area
    int m_nHeight;
    const char* m_lpszBackground; // painted over the whole client area
    const ScreenHotspot* m_pHotspots;
    size_t m_nHotspots;
};

// The main window's hotspots in member order: Install, About, Catalogue, Software.
inline constexpr ScreenHotspot kLauncherHotspots[] = {
    {376, 427, 661, 492, "res\\btn_install.jpg", "res\\btn_install2.jpg"},
    {62, 122, 221, 183, "res\\btn_apropos.jpg", "res\\btn_apropos2.jpg"},
    {62, 193, 221, 254, "res\\btn_cata.jpg", "res\\btn_cata2.jpg"},
    {376, 100, 661, 385, "res\\logiciel.jpg", ""},
};
inline constexpr ScreenLayout kLauncherScreen = {800, 600, "res\\fond_p01.jpg", kLauncherHotspots,
                                                 sizeof(kLauncherHotspots) /
                                                     sizeof(kLauncherHotspots[0])};

// The About dialog's hotspots in member order: web site, e-mail, close. The web-site names hold
// a blank and a capital S.
inline constexpr ScreenHotspot kAboutHotspots[] = {
    {213, 166, 371, 223, "res\\Site web_01.jpg", "res\\Site web_02.jpg"},
    {14, 166, 172, 223, "res\\email_01.jpg", "res\\email_02.jpg"},
    {68, 225, 353, 282, "res\\fermer_01.jpg", "res\\fermer_02.jpg"},
};
inline constexpr ScreenLayout kAboutScreen = {400, 307, "res\\about_fond.jpg", kAboutHotspots,
                                              sizeof(kAboutHotspots) / sizeof(kAboutHotspots[0])};

// The list file beside the launcher that names the installation program, and the catalogue.
#define QUARN_SETUP_LIST "quarnsetup.lst"
#define QUARN_SETUP_SECTION "Param"
#define QUARN_SETUP_KEY "NomSetup"
#define QUARN_SETUP_NAME_SIZE 520
#define QUARN_CATALOGUE "catalogue.chm"
