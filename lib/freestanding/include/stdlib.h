// The images carry no C library: the C++ headers that include this one find only what they name.
#pragma once

#include <stddef.h>

// The C++ library's <stdlib.h> mentions these.
typedef struct {
  long quot, rem;
} ldiv_t;
typedef struct {
  long long quot, rem;
} lldiv_t;

#ifdef __cplusplus
extern "C" {
#endif
int abs(int value);
long labs(long value);
ldiv_t ldiv(long numerator, long denominator);
lldiv_t lldiv(long long numerator, long long denominator);
#ifdef __cplusplus
}
#endif
