// Settings record 27 (set only): the core's slide defaults, given to the
// application's slide setup template that new documents copy.
//
// The record, in the order of the core's slide settings: 0 display type, 4
// input mode, 8 marker type, 12 marker size, 16 marker colour (i32 each);
// 20 run animations (u16); 24 background type, 28 background colour, 32
// bitmap arrangement (i32); 36 the bitmap path as an 8-byte string holder
// slot (see SettingsRecordExchange.h); 44 white base colour; 48 the
// 0-based effect index; 52 frame count; 56 completion time; 60 gradation
// type, 64 slant angle, 68 centre x, 72 centre y (u16 each in 32-bit
// slots); 76 the colour count; 84 the pointer handle of the positions and
// 104 that of the colours (32-bit entries, centre first, border last).
//
// The template takes, through its own setters, what it holds so far: the
// display type and the input mode (1 or 2; another value leaves the
// setting), the white base colour and the run-animation switch. The
// marker, effect, background, gradation and transition-colour fields wait
// for the slide setup's marker, effect and background parts.
#pragma once

class CDravControlApp;
class SettingsRecordExchange;

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x);
