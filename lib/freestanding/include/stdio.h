// The images carry no C library: the C++ headers that include this one find only what they name.
#pragma once

#define EOF (-1)

// The C++ library insists that this name exists.
int remove(const char* path);
