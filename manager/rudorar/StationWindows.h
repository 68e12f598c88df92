#pragma once
// The station's windows as the program puts them together: each folder adds the window kinds it
// builds and the main window's commands it serves to the central object's window registry. The
// program calls it before its application starts; tests that open windows call it on their own
// central object.

class CWindowRegistry;

void RegisterStationWindows(CWindowRegistry& registry);
