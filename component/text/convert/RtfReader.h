// The RTF reader: a table-driven parser of an RTF stream that inserts what a
// text frame can hold into TextBuffers through its text sink (fonts, sizes,
// bold, italic, underline, strike-through, outline, shading and patterns,
// character borders, colours, horizontal scale, letter spacing, alignment,
// indents, space before and line spacing, tabs, paragraph and page breaks).
// Tables, pictures, objects, headers, footers, notes, annotations, lists and
// document information are parsed and dropped.
#pragma once

#include <cstdint>

#include "com/Storage.h"
#include "text/convert/TextBuffers.h"

namespace textconv {

// Parse codes.
inline constexpr int kRtfOk = 0;
inline constexpr int kRtfUnmatchedClose = 1;   // a "}" without an open group
inline constexpr int kRtfNoMemory = 2;         // no room for a group
inline constexpr int kRtfOpenGroups = 3;       // the data ended inside groups
inline constexpr int kRtfBadHex = 4;           // "\'" without two hexadecimal digits
inline constexpr int kRtfBadStructure = 5;     // no font table, unknown style, misplaced word
inline constexpr int kRtfBadText = 6;          // text in the colour table, unconvertible text
inline constexpr int kRtfBadControlWord = 12;  // a control word not starting with a-z

// Parses stream into buffers (made, empty); frameRecord: the destination
// frame's 72-byte record. On success the fonts the text uses are written
// to the fonts block. Answers a parse code.
int ParseRtf(IStream* stream, const TextBuffers& buffers, const uint8_t* frameRecord);

}  // namespace textconv
