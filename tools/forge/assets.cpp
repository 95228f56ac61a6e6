#include "forge.h"

bool forge_assets(const ForgeContext&) { return true; }
