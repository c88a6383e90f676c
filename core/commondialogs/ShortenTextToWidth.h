// The common dialogs' fitting of a label's text to its width.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The text as a label of that pixel width shows it: cut at the end and
// closed with "..." until it fits (ShortenForDisplay's end shortening in
// the display font), then every "&" doubled so that the label shows it
// rather than taking it as its mnemonic mark. The text passes through the
// system code page.
std::u16string ShortenTextToWidth(std::u16string_view text, int width);
// The same for a path: its middle folders give way to "..." first, so the
// drive and the name stay readable.
std::u16string ShortenPathToWidth(std::u16string_view path, int width);

}  // namespace core
