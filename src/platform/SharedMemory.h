#pragma once
// TMemMap: a named shared-memory block seen by every process of the desktop that opens the
// same name: a 32-bit little-endian size word followed by size bytes of data.
//
// Use:
//   platform::TMemMap block("PTWString", 256);    // creates it, or opens the existing one
//   block.CopyIn(path.c_str(), path.size() + 1);  // throws when more than 256 bytes
//   ... another process reads block.Data() ...
//   block.Release();                             // or let the destructor do it
//
// Construction maps a writable view of size + 4 bytes and writes size into the size word (the
// data is left as it is). Release unmaps the view; the named block itself lives on (as a
// mapping stays open until the process ends), so a later TMemMap of the same name sees the
// same data. Failures throw EMemMapException with these messages:
//   "Error creating memory mapping"   creating or mapping the block failed
//   "Error deallocating mapped memory" unmapping failed
//   "Error getting mapping size"       BlockSize without a view
//   "Buffer 'Size' is too big!"        CopyIn of more bytes than the block holds

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvanel::platform {

class EMemMapException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMemMap {
public:
    TMemMap(const std::string& name, std::uint32_t size);
    virtual ~TMemMap();
    TMemMap(const TMemMap&) = delete;
    TMemMap& operator=(const TMemMap&) = delete;

    // The size word at the start of the block.
    std::uint32_t BlockSize() const;
    // Copies count bytes to the data; more than Size() bytes throws and copies nothing.
    void CopyIn(const void* bytes, std::size_t count);
    // Unmaps the view; Data() is null afterwards. Releasing twice does nothing.
    void Release();

    std::uint8_t* Data() const { return data_; } // the bytes after the size word
    char* Chars() const { return reinterpret_cast<char*>(data_); }
    std::uint32_t Size() const { return size_; } // the size given at construction
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::uint32_t size_;
    std::uint8_t* view_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

} // namespace orvanel::platform
