// The launcher's version, as its Windows program's version information gives it.
#pragma once

#define QUARN_VERSION_NUMBERS 2003, 1, 0, 0
#define QUARN_VERSION_TEXT "2003.1.0.0"
#define QUARN_PRODUCT_NAME "QuarnInstall2003"
