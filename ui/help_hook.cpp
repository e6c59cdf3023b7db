#include "ui/help_hook.h"

ShowHelpFn showHelpHook = nullptr;
