#pragma once
#include "model/FxChainBank.h"
#include "model/ProgramEdit.h"

// Rebuilds a part's control tables from its program's virtual parameter table and from the
// name blocks of its Insert, AUX 1 and AUX 2 FX chains (chain numbers as in program bytes
// 109-110, 121-122 and 133-134). A table or chain that is missing or too short empties its
// list, so no names or entries of the program loaded before stay reachable.
void rebuildPartControlTables (ObjProgramEditClass& part, ObjFXChainClass& chains,
                               int insertChain, int aux1Chain, int aux2Chain);
