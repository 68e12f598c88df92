/*
 * Supplies the run-time class information; the behaviour is all CTreeCtrl's.
 */
#include "guilib/OrvTreeCtrl.h"

IMPLEMENT_DYNAMIC(COrvTreeCtrl, CTreeCtrl)
