/*
 * Lets the framework create the document from its runtime class.
 */
#include "dovefeed/DovefeedDoc.h"

IMPLEMENT_DYNCREATE(CDovefeedDoc, CDocument)
