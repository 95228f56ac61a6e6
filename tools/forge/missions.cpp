#include "forge.h"

bool forge_missions(const ForgeContext&) { return true; }
