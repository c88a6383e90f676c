#include "D11ComApp.h"

namespace {
CD11ComApp theCoreApp;
}

CD11ComApp& TheCoreApp() { return theCoreApp; }

CD11ComApp::CD11ComApp() : CWinApp(nullptr) {}

BOOL CD11ComApp::InitInstance() { return CWinApp::InitInstance(); }
