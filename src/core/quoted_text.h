// Text that came from outside (an answer, an argument), quoted for a
// message: shortened, and with every byte shown as something printable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sensor_layout {

// `text` between double quotes, with quotes and backslashes escaped and any
// other byte outside printable ASCII as \xhh; "..." before the closing quote
// when `cut` says more followed. Where letters are shown as written (see
// below), a well-formed UTF-8 character that prints is kept as it is:
// only control characters, invisible format characters, noncharacters and
// bytes that are not UTF-8 are escaped.
std::string quotedText(std::string_view text, bool cut);

// Whether quotedText keeps printable UTF-8 characters as written, for a
// program whose messages go to a UTF-8 terminal or log; off (every byte
// past ASCII escaped) until set.
void showLettersAsWritten(bool shown);

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG, as the C library resolves them) has UTF-8 for its characters.
bool environmentIsUtf8();

// The same for at most the first `limit` bytes of `text`.
std::string quotedStart(std::string_view text, std::size_t limit);

// A message that holds outside text somewhere in it (as a parser's does),
// with its bytes shown as quotedText shows them but no quotes added and
// quotes and backslashes left as they are.
std::string escapedText(std::string_view text);

}  // namespace sensor_layout
