#pragma once
// Thin unbuffered file access for the style code: every read and write is one system call,
// so a record appended by the scan thread is either wholly in the file or not at all, even
// when the process ends in the middle of the scan.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvanel::styles_detail {

class RawFile {
public:
    enum class Mode { Read, Append };

    // Throws std::system_error naming the file (what) when it cannot be opened.
    RawFile(const std::filesystem::path& file, Mode mode, const std::string& what);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Size in bytes; 0 when it cannot be told (a directory, a device).
    std::int64_t Size() const;
    // Reads up to size bytes at offset; the count read, 0 at the end or on a read error.
    std::size_t ReadAt(std::int64_t offset, void* data, std::size_t size) const;
    // Appends the bytes with one write call; throws std::system_error when not all are written
    // (a partly written tail is cut off again first, so the file keeps whole records).
    void Append(const void* data, std::size_t size);
    // Cuts the file to size bytes; throws std::system_error on failure.
    void Truncate(std::int64_t size);

private:
    int fd_ = -1;
    std::string name_;
};

} // namespace orvanel::styles_detail
