#include "levels_folder.h"

namespace levels {

// Each host compiles this file with the folder it reads the level tables from.
extern const char kLevelsFolder[] = ESCAPE_HOST_LEVELS_DIR;

}  // namespace levels
