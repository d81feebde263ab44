// The variable policy protocol outside SMM. The policies themselves are with the SMM driver.
#pragma once

void NvramRtStartPolicyForwarder();
