// veltrane-check [--dir GAME_FOLDER] [--json] [FILE.mif ...]: checks add-ons as the game would
// load them (tools/checks/addon_check.h); forge check is the same command.
#include "addon_check.h"

int main(int argc, char** argv) { return check_command(argc, argv, "veltrane-check"); }
