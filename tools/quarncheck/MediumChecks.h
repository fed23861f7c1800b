// Names and sizes for the disc image and the zip: what Joliet keeps, names equal but for case,
// entries that are not files, and the total size against a CD and a DVD.
#pragma once

#include "tools/quarncheck/CheckReport.h"

#include <cstdint>

const size_t kMaxJolietName = 64;               // UTF-16 units
const uint64_t kCdBytes = 700ull * 1024 * 1024; // a 700 MB CD-R
const uint64_t kDvdBytes = 4700000000ull;       // a single-layer DVD, 4.7 GB
const size_t kMaxMediumEntries = 100000;        // a folder with more is not walked further

void CheckMedium(const CheckContext& context);
