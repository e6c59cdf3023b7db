#include "ui/help_hook.h"

static ShowHelpFn showHelpHook = nullptr;

void setShowHelpHook(ShowHelpFn hook) { showHelpHook = hook; }

void openHelp(int helpContext) {
  if (showHelpHook) showHelpHook(helpContext);
}
