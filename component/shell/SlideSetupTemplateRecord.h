// Settings record 27 (set only): the core's slide defaults, given to the
// application's slide setup template that new documents copy.
//
// The record's layout is shared::settings::SlideTemplateBlock.
//
// The template takes every field through its own setters (a value they
// refuse leaves that setting): the display type and the input mode, the
// marker's type, size and colour, the run-animation switch, the effect's
// index (the record counts from 0), frame count and completion time, the
// white base colour, the background's kind, colour, arrangement and
// picture path, and the background gradation's four words and colours:
// the first colour of the record's array becomes the centre colour, the
// last the border colour, and those between them, with their positions,
// the transition colours.
#pragma once

class CDravControlApp;
class SettingsRecordExchange;

void ExchangeSlideSetupTemplate(CDravControlApp& app, SettingsRecordExchange& x);
