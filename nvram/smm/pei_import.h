// What the boot phase before DXE leaves for the variable services.
#pragma once

// Lists the variables that HOBs name: a 16-bit count, then for each its name's 16-bit size, its GUID and its name.
inline constexpr char16_t kPeiVariableListName[] = u"OxuPeiVarStr";

// Writes that list, and the variables of the PEI store.
void NvramImportPeiVariables();
