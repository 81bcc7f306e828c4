# Writes a C++ source that carries the built relay program, so the link can write it out
# beside the program when it is missing. The bytes are pulled in by the assembler, which is
# far quicker than compiling a literal array of a few megabytes.
#   cmake -DINPUT=<relay program> -DOUTPUT=<generated .cpp> -P EmbedRelay.cmake
file(SIZE "${INPUT}" size)
file(WRITE "${OUTPUT}" "// Generated at build time: the relay program (${size} bytes).
#include <cstddef>

__asm__(\".section .rodata\\n\"
        \".global orvanel_relay_image_begin\\n\"
        \".balign 16\\n\"
        \"orvanel_relay_image_begin:\\n\"
        \".incbin \\\"${INPUT}\\\"\\n\"
        \".global orvanel_relay_image_end\\n\"
        \"orvanel_relay_image_end:\\n\"
        \".previous\\n\");

extern \"C\" const unsigned char orvanel_relay_image_begin[];
extern \"C\" const unsigned char orvanel_relay_image_end[];

namespace orvanel {

const unsigned char* RelayImageData() { return orvanel_relay_image_begin; }
std::size_t RelayImageSize() {
    return static_cast<std::size_t>(orvanel_relay_image_end - orvanel_relay_image_begin);
}

} // namespace orvanel
")
