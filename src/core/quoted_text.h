// Text that came from outside (an answer, an argument), quoted for a
// message: shortened, and with every byte shown as something printable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sensor_layout {

// `text` between double quotes, with quotes and backslashes escaped and any
// other byte outside printable ASCII as \xhh; "..." before the closing quote
// when `cut` says more followed.
std::string quotedText(std::string_view text, bool cut);

// The same for at most the first `limit` bytes of `text`.
std::string quotedStart(std::string_view text, std::size_t limit);

}  // namespace sensor_layout
