#pragma once

#define EOF (-1)

// The C++ library insists that this name exists.
int remove(const char* path);
