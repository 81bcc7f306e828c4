# Writes a C++ source that carries the built relay program, so the link can write it out
# beside the program when it is missing. The bytes are pulled in by the assembler, which is
# far quicker than compiling a literal array of a few megabytes.
#   cmake -DINPUT=<relay program> -DOUTPUT=<generated .cpp> [-DWINDOWS=ON] -P EmbedRelay.cmake
file(SIZE "${INPUT}" size)
# Read-only data is ".rodata" in ELF objects and ".rdata" in Windows (COFF) objects.
# ".previous" is known to ELF only; Windows objects go back to ".text" by name.
if(WINDOWS)
  set(section ".section .rdata,\\\"dr\\\"")
  set(back ".text")
else()
  set(section ".section .rodata")
  set(back ".previous")
endif()
file(WRITE "${OUTPUT}" "// Generated at build time: the relay program (${size} bytes).
#include <cstddef>

__asm__(\"${section}\\n\"
        \".global orvanel_relay_image_begin\\n\"
        \".balign 16\\n\"
        \"orvanel_relay_image_begin:\\n\"
        \".incbin \\\"${INPUT}\\\"\\n\"
        \".global orvanel_relay_image_end\\n\"
        \"orvanel_relay_image_end:\\n\"
        \"${back}\\n\");

extern \"C\" const unsigned char orvanel_relay_image_begin[];
extern \"C\" const unsigned char orvanel_relay_image_end[];

namespace orvanel {

const unsigned char* RelayImageData() { return orvanel_relay_image_begin; }
std::size_t RelayImageSize() {
    return static_cast<std::size_t>(orvanel_relay_image_end - orvanel_relay_image_begin);
}

} // namespace orvanel
")
