/*
 * Defining the virtual destructor out of line gives the class's vtable one home.
 */
#include "socketlib/DataSocketUserData.h"

CDataSocketUserData::~CDataSocketUserData() = default;
