// The pages that the graphical setup adds to the engine's own at setup entry, as the engine's descriptors prescribe.
#pragma once

void BuildDynamicPages();
// At shut-down: the composed opcodes are in use until then.
void FreeDynamicPages();
