// autorun.inf, when the folder has one: the program it starts, its icon, its label.
#pragma once

#include "tools/quarncheck/CheckReport.h"

#include <string>

// Windows shows the label of the disc image's Joliet tree, which keeps 16 characters.
const size_t kMaxLabelLength = 16;

void CheckAutorun(const CheckContext& context);
