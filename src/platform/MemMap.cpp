/*
 * Lays a named shared block out as a four-byte size word followed by the data, and maps it for the
 * life of the object or until Release. The constructor writes the word, BlockSize reads it back
 * from the shared view, and a null view_ marks a released block.
 */
#include "platform/NativeSharedMemory.h"
#include "platform/SharedMemory.h"

#include <cstring>

namespace orvanel::platform {

namespace {
constexpr std::size_t kSizeWord = 4;
}

TMemMap::TMemMap(const std::string& name, std::uint32_t size) : name_(name), size_(size) {
    void* view = native::MapNamedBlock(name, std::size_t{size} + kSizeWord);
    if (view == nullptr)
        throw EMemMapException("Error creating memory mapping");
    view_ = static_cast<std::uint8_t*>(view);
    data_ = view_ + kSizeWord;
    // The size word is little-endian whatever the machine.
    for (std::size_t i = 0; i < kSizeWord; ++i)
        view_[i] = static_cast<std::uint8_t>(size >> (8 * i));
}

TMemMap::~TMemMap() {
    // Skipped after Release; a failed unmapping goes unreported here, whereas Release throws.
    if (view_ != nullptr)
        native::UnmapNamedBlock(view_, std::size_t{size_} + kSizeWord);
}

std::uint32_t TMemMap::BlockSize() const {
    if (view_ == nullptr)
        throw EMemMapException("Error getting mapping size");
    std::uint32_t size = 0;
    // Lowest byte first: bytes 2, 1, 0, 0 give 2 + 1 * 256 = 258.
    for (std::size_t i = 0; i < kSizeWord; ++i)
        size |= std::uint32_t{view_[i]} << (8 * i);
    return size;
}

void TMemMap::CopyIn(const void* bytes, std::size_t count) {
    // The limit is this object's own size_, not the shared word; a count equal to it still fits.
    if (count > size_)
        throw EMemMapException("Buffer 'Size' is too big!");
    // Copying into a released block would write to memory that is no longer mapped.
    if (view_ == nullptr)
        throw EMemMapException("Error getting mapping size");
    std::memcpy(data_, bytes, count);
}

void TMemMap::Release() {
    if (view_ == nullptr)
        return;
    // The members are cleared before unmapping, so if that fails and throws, neither a second
    // Release nor the destructor unmaps the view again.
    std::uint8_t* view = view_;
    view_ = nullptr;
    data_ = nullptr;
    if (!native::UnmapNamedBlock(view, std::size_t{size_} + kSizeWord))
        throw EMemMapException("Error deallocating mapped memory");
}

} // namespace orvanel::platform
