// Which characters the setup's fonts hold. One that is left out is silently not drawn.
#pragma once

#include <filesystem>
#include <set>
#include <span>

using Repertoire = std::set<char16_t>;

// ASCII, and the degree sign of large readouts.
Repertoire HeadingCharacters();

// The alphabets that users may type or find in file names, and the symbols that pages draw.
Repertoire CommonCharacters();

// Every printable character in these UTF-8 files, also those written as \uXXXX.
Repertoire CharactersIn(std::span<const std::filesystem::path> files);
