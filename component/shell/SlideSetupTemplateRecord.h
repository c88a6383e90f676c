// Settings record 27 (set only): the core's slide defaults, given to the
// application's slide setup template that new documents copy.
//
// The record's layout is shared::settings::SlideTemplateBlock.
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
