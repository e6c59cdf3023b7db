#pragma once
// The toolkit opens help on F1 (menus, field editor) through a hook that the
// shell sets at start-up to its help viewer. A context of 0 shows nothing;
// while no hook is set F1 does nothing.
using ShowHelpFn = void (*)(int helpContext);
void setShowHelpHook(ShowHelpFn hook);
void openHelp(int helpContext);
