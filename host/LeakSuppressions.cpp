// Fontconfig's own start-up leaves blocks that LeakSanitizer finds
// unreachable at exit once the host has drawn text (the pane's status box
// and rulers label themselves); they are not ours to free. The hook must
// live in the program itself to be seen.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
