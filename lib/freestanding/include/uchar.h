#pragma once

typedef struct {
  int state;
} mbstate_t;
