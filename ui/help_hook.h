#pragma once
// The toolkit opens help on F1 (menus, field editor) through this pointer,
// which the shell sets at start-up to its help viewer. A context of 0 shows
// nothing; while the pointer is null F1 does nothing.
using ShowHelpFn = void (*)(int helpContext);
extern ShowHelpFn showHelpHook;
