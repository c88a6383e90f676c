#include "DravControlApp.h"

namespace {
CDravControlApp theApp;
}

CDravControlApp& TheDravApp() { return theApp; }

BOOL CDravControlApp::InitInstance() { return CWinApp::InitInstance(); }

int CDravControlApp::ExitInstance() { return CWinApp::ExitInstance(); }
