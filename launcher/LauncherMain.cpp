// The one application object of the launcher, built during static initialisation.
#include "launcher/CLauncherApp.h"

CLauncherApp theApp;
