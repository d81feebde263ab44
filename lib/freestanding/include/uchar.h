// The images carry no C library: the C++ headers that include this one find only what they name.
#pragma once

typedef struct {
  int state;
} mbstate_t;
