#pragma once
// What the fuzz targets share: a whole received text ("1=...~2=...~") or "2" frame, or several,
// cut as a connection cuts them and decoded as the station decodes them.

#include <cstddef>

// Cuts `data` into frames; each whole one is read into a generic message and decoded as the
// classes of its own message type, as the station would. With `everyClass`, also as one eighth
// of the other classes, whatever its type (which eighth follows from the frame's bytes, so every
// class meets every shape of frame over a run while an input costs a few decodes rather than
// all of them). A class that decodes it is encoded again. Its object text is read and a
// compressed body inflated.
void FuzzFrames(const char* data, std::size_t size, bool everyClass);
