// The common dialogs' fitting of a label's text to its width.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The text as a label of that pixel width shows it in the common dialogs'
// font: cut at the end and closed with "..." until it fits (the dots alone
// when nothing else does), then every "&" doubled so that the label shows
// it rather than taking it as its mnemonic mark.
std::u16string ShortenTextToWidth(std::u16string_view text, int width);

}  // namespace core
