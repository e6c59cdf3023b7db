/*
 * Keeps one help callback and forwards requests to it; setting null turns help off.
 */
#include "ui/help_hook.h"

namespace {
ShowHelpFn showHelpHook = nullptr;
}  // namespace

void setShowHelpHook(ShowHelpFn hook) { showHelpHook = hook; }

void openHelp(int helpContext) {
  if (showHelpHook) showHelpHook(helpContext);
}
