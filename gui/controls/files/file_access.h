// Files on any volume. A path is a drive letter and a colon, or a volume's name and a line feed, and then the path from
// that volume's root.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"
#include "uefi/file_system.h"

// Writes the letter of each volume that has a medium into an array of 26. Returns the number of volumes looked at, or
// EFI_INVALID_PARAMETER for a null array.
size_t ListDriveLetters(char16_t* letters);

// EFI_LOAD_ERROR for a path of neither form, EFI_NOT_FOUND without such a volume. Never shortens a file.
EFI_STATUS OpenFileByPath(const char16_t* path, uint64_t mode, EFI_FILE_PROTOCOL** file);

// The caller frees the buffer. Without `buffer` only the size is found; `size` may be null too.
EFI_STATUS ReadWholeFile(const char16_t* path, void** buffer, size_t* size);
// Creates the file or replaces its content.
EFI_STATUS WriteWholeFile(const char16_t* path, const void* buffer, size_t size);

// Closes the file, whatever happens.
EFI_STATUS LoadAndStartEfiFile(EFI_FILE_PROTOCOL* file);
// Starts the .efi files of one directory on every volume. Its path is given as one name for each level, ended by an
// empty one. Answers EFI_NOT_FOUND even when it has started some.
EFI_STATUS RunEfiFilesInPath(const char16_t* directories);
