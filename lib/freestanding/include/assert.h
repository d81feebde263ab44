// The images have nowhere to report a failed assertion, so the third-party code's assertions compile to nothing.
#pragma once

#define assert(condition) ((void)0)
