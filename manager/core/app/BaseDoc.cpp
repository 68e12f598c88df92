/*
 * Lets the framework create CBaseDoc objects at run time by class.
 */
#include "manager/core/app/BaseDoc.h"

IMPLEMENT_DYNCREATE(CBaseDoc, CDocument)
