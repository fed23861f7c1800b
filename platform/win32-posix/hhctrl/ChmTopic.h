// Where a compiled help file opens: its #SYSTEM records and its table of contents (.hhc),
// read from their bytes alone so that both readers can be fuzzed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::hhctrl
{

constexpr uint16_t kSystemContentsFile = 0;
constexpr uint16_t kSystemDefaultTopic = 2;

// The text of the first #SYSTEM record with that code (a 4-byte version, then records of a
// 16-bit code, a 16-bit length and that many bytes, little-endian), cut at its first NUL;
// empty when there is none or the records run past the end.
std::string FindSystemRecord(std::string_view system, uint16_t nCode);

// The page of the first entry of a sitemap table of contents: the value of its first
// <param name="Local" value="..."> with the entities &amp; &lt; &gt; &quot; &#39; decoded.
std::string FindFirstContentsTopic(std::string_view contents);

// The pages tried when neither names one, in this order.
const std::vector<std::string>& GetUsualStartPages();

} // namespace quarn::hhctrl
