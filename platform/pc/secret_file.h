#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace durnax {

// Reads a file that holds a secret (a key): a regular file of its owner alone, of
// `minBytes` to `maxBytes` bytes. Refused, with the reason in `error` and `bytes` left
// empty, when it is missing, no regular file, too short or too large, or readable or
// writable by group or others (the reason then names the chmod that fixes it, with the file
// called `shownName`, as the user named it). The reason never holds the file's content.
bool ReadSecretFile(const std::filesystem::path& path, const std::string& shownName,
                    std::size_t minBytes, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                    std::string& error);

}  // namespace durnax
